// The save flow every data dialog shares: the core call guarded, a result
// without refusal closes the dialog, a refusal goes to the dialog's answer,
// a database failure is shown and keeps the dialog open.
#include "common/Eingabefehler.h"
#include "db/DbError.h"
#include "dialogs/Speichern.h"
#include "GuiHelpers.h"
#include "Prompts.h"
#include "savings/SparFehler.h"

#include <QDialog>
#include <QTest>

#include <functional>
#include <optional>

using namespace ww;

namespace zwei {

// A result with two refusals, like a plan execution and the buy it books.
struct Ergebnis {
    SparFehler fehler = SparFehler::Keiner;
    Eingabefehler zweiter = Eingabefehler::Keiner;
};
bool abgelehnt(const Ergebnis& e) {
    return e.fehler != SparFehler::Keiner || e.zweiter != Eingabefehler::Keiner;
}

} // namespace zwei

class TestSpeichern final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void ergebnisEntscheidet_data();
    void ergebnisEntscheidet();
    void datenbankfehlerHaeltOffen();
};

namespace {

// What one save did: whether the dialog was accepted, and the refusal the
// dialog's answer received (as its number), if any.
struct Ausgang {
    bool angenommen = false;
    std::optional<int> antwort;
};

template <typename Aufruf> Ausgang speichere(Aufruf aufruf) {
    QDialog d;
    Ausgang a;
    speichernUndSchliessen(&d, aufruf, [&](const auto& ergebnis) {
        using E = std::decay_t<decltype(ergebnis)>;
        if constexpr (std::is_enum_v<E>)
            a.antwort = int(ergebnis);
        else if constexpr (std::is_same_v<E, zwei::Ergebnis>)
            a.antwort =
                ergebnis.fehler != SparFehler::Keiner ? int(ergebnis.fehler) : 100 + int(ergebnis.zweiter);
        else
            a.antwort = int(ergebnis.fehler);
    });
    a.angenommen = d.result() == QDialog::Accepted;
    return a;
}

struct KaufArtig {
    Eingabefehler fehler = Eingabefehler::Keiner;
    double preis = 0;
};

} // namespace

Q_DECLARE_METATYPE(std::function<Ausgang()>)

void TestSpeichern::ergebnisEntscheidet_data() {
    QTest::addColumn<std::function<Ausgang()>>("lauf");
    QTest::addColumn<bool>("angenommen");
    QTest::addColumn<int>("antwort"); // -1: the answer did not run
    using F = std::function<Ausgang()>;
    QTest::newRow("Eingabefehler keiner")
        << F([] { return speichere([] { return Eingabefehler::Keiner; }); }) << true << -1;
    QTest::newRow("Eingabefehler") << F([] {
        return speichere([] { return Eingabefehler::KursAusserhalb; });
    }) << false << int(Eingabefehler::KursAusserhalb);
    QTest::newRow("SparFehler keiner")
        << F([] { return speichere([] { return SparFehler::Keiner; }); }) << true << -1;
    QTest::newRow("SparFehler") << F([] { return speichere([] { return SparFehler::PlanFehlt; }); }) << false
                                << int(SparFehler::PlanFehlt);
    QTest::newRow("Ergebnis mit fehler") << F([] {
        return speichere([] { return KaufArtig{Eingabefehler::PositionFehlt, 5}; });
    }) << false << int(Eingabefehler::PositionFehlt);
    QTest::newRow("Ergebnis ohne fehler")
        << F([] { return speichere([] { return KaufArtig{}; }); }) << true << -1;
    // The second refusal counts as well, through the result's own overload.
    QTest::newRow("zweite Ablehnung") << F([] {
        return speichere([] { return zwei::Ergebnis{SparFehler::Keiner, Eingabefehler::PreisAusserhalb}; });
    }) << false << 100 + int(Eingabefehler::PreisAusserhalb);
    QTest::newRow("beide leer") << F([] { return speichere([] { return zwei::Ergebnis{}; }); }) << true << -1;
    QTest::newRow("ohne Ablehnung") << F([] {
        QDialog d;
        bool gelaufen = false;
        speichernUndSchliessen(&d, [&] { gelaufen = true; });
        return Ausgang{gelaufen && d.result() == QDialog::Accepted, std::nullopt};
    }) << true << -1;
}

void TestSpeichern::ergebnisEntscheidet() {
    QFETCH(std::function<Ausgang()>, lauf);
    QFETCH(bool, angenommen);
    QFETCH(int, antwort);
    const Ausgang a = lauf();
    QCOMPARE(a.angenommen, angenommen);
    QCOMPARE(a.antwort.value_or(-1), antwort);
    QVERIFY(Prompts::shown().isEmpty()); // the answer is the dialog's own
}

void TestSpeichern::datenbankfehlerHaeltOffen() {
    const auto wirft = [] {
        throw DbError(QStringLiteral("disk I/O error"), 10);
        return Eingabefehler::Keiner;
    };
    const auto wirftOhneErgebnis = [] { throw DbError(QStringLiteral("database or disk is full"), 13); };
    QDialog d;
    bool beantwortet = false;
    speichernUndSchliessen(&d, wirft, [&](Eingabefehler) { beantwortet = true; });
    QVERIFY(!beantwortet);
    QVERIFY(d.result() != QDialog::Accepted);
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown().last().kind, QStringLiteral("error"));
    speichernUndSchliessen(&d, wirftOhneErgebnis);
    QVERIFY(d.result() != QDialog::Accepted);
    QCOMPARE(Prompts::shown().size(), 2);
}

QTEST_MAIN(TestSpeichern)
#include "tst_speichern.moc"
