// Numbers typed and pasted into the decimal fields, driven through the buy
// dialog on a real database: what a field shows is what the dialog stores.
#include "buch/Session.h"
#include "common/Clock.h"
#include "dialogs/TForm_DepotKauf.h"
#include "German.h"
#include "GuiHelpers.h"
#include "Prompts.h"
#include "TestDb.h"
#include "widgets/DecimalEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace ww;
using test::feld;

namespace {

// Member order matters: data is built before session, which takes its path, and is destroyed after
// it, so the folder outlives the connection. The standard broker is refreshed only after
// buchAnlegen has filled the book.
struct Umgebung {
    Umgebung() : session(data.dir.path()) {
        session.connect(data.dbPath());
        test::buchAnlegen(session.db());
        session.refreshStandardBroker();
    }
    Database& db() { return session.db(); }
    test::DataFolder data;
    Session session;
};

// Puts text on the clipboard and pastes it over the field's whole text.
void einfuegen(DecimalEdit* f, const QString& text) {
    f->setFocus(Qt::MouseFocusReason);
    f->selectAll();
    QApplication::clipboard()->setText(text);
    f->paste();
}

// A buy dialog on BASF SE with 2 pieces, shown.
struct Kaufdialog {
    // The dialog works on the session of u, so u must outlive it; the tests declare u first. The 2
    // pieces entered here are the factor behind the expected prices.
    explicit Kaufdialog(Umgebung& u) : d(u.session, nullptr) {
        test::zeigen(&d);
        test::typeKeys(feld<QComboBox>(&d, "DBLookupComboBoxDepotKaufWertpapier"), "BASF SE");
        test::typeKeys(feld(&d, "FloatSpinEditExDepotKaufStueck"), "2");
    }
    TForm_DepotKauf d;
};

} // namespace

class TestZahleneingabe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        test::startGuiTest();
        // A fixed time keeps whatever the dialog derives from the clock independent of the day of
        // the run.
        Clock::set(QDateTime(QDate(2024, 3, 15), QTime(9, 5)));
    }
    void cleanup() { test::endGuiTest(); }
    void gezeigtIstGespeichert_data();
    void gezeigtIstGespeichert();
    void mehrdeutigesVorDemSpeichernGezeigt();
    void andereFormenAbgelehnt_data();
    void andereFormenAbgelehnt();
};

// The price is the rate times the 2 pieces of Kaufdialog: 1234.56 gives 2469.12. The fee rows
// leave the rate at 0, so their price is 0 as well. Rates are shown with four decimals, fees with
// two, while the stored number has a decimal point and no padding.
void TestZahleneingabe::gezeigtIstGespeichert_data() {
    QTest::addColumn<QString>("feldname");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("eingefuegt"); // pasted, else typed key by key
    QTest::addColumn<QString>("gezeigt");
    QTest::addColumn<QString>("gespeichert"); // "kurs|preis|gebuehr" of the order
    const QString kurs = "FloatSpinEditExDepotKaufKurs";
    const QString gebuehr = "FloatSpinEditExDepotKaufGebuehr";
    QTest::newRow("Kurs 100.5 getippt") << kurs << "100.5" << false << "100,5000"
                                        << "100.5|201|0";
    QTest::newRow("Kurs 12.50 getippt") << kurs << "12.50" << false << "12,5000"
                                        << "12.5|25|0";
    // The comma settles the reading: with it present, the dot can only group thousands.
    QTest::newRow("Kurs 1.234,5 getippt") << kurs << "1.234,5" << false << "1234,5000"
                                          << "1234.5|2469|0";
    // A lone dot before exactly three digits counts as grouping, so this is 1234, whereas 12.50
    // with two digits after the dot is 12.5.
    QTest::newRow("Kurs 1.234 getippt: Tausender") << kurs << "1.234" << false << "1234,0000"
                                                   << "1234|2468|0";
    QTest::newRow("Kurs 1.234,56 eingefügt") << kurs << "1.234,56" << true << "1234,5600"
                                             << "1234.56|2469.12|0";
    QTest::newRow("Kurs 1234,56 € eingefügt") << kurs << "1234,56 €" << true << "1234,5600"
                                              << "1234.56|2469.12|0";
    QTest::newRow("Kurs 12.50 eingefügt") << kurs << "12.50" << true << "12,5000"
                                          << "12.5|25|0";
    // The text carries the four decimals and the euro sign, and both must be accepted on a paste.
    QTest::newRow("Kurs aus einer Gridzelle eingefügt") << kurs << "120,0000 €" << true << "120,0000"
                                                        << "120|240|0";
    QTest::newRow("Gebühr 12.5 getippt") << gebuehr << "12.5" << false << "12,50"
                                         << "0|0|12.5";
    QTest::newRow("Gebühr 1.234,56 € eingefügt") << gebuehr << "1.234,56 €" << true << "1234,56"
                                                 << "0|0|1234.56";
}

// A paste shows its value at once, typing when the field is left; saving
// stores exactly that.
void TestZahleneingabe::gezeigtIstGespeichert() {
    QFETCH(QString, feldname);
    QFETCH(QString, eingabe);
    QFETCH(bool, eingefuegt);
    QFETCH(QString, gezeigt);
    QFETCH(QString, gespeichert);
    Umgebung u;
    Kaufdialog k(u);
    auto* f = feld(&k.d, feldname);
    if (eingefuegt) {
        einfuegen(f, eingabe);
        // Checked before Tab, because a paste has to be rewritten while the field still has the
        // focus; the comparison after the branches then shows that leaving it changes nothing
        // more.
        QCOMPARE(f->text(), gezeigt);
        QTest::keyClick(f, Qt::Key_Tab);
    } else {
        // No Tab follows here: the finished form is expected as soon as typeKeys returns.
        test::typeKeys(f, eingabe);
    }
    QCOMPARE(f->text(), gezeigt);
    QTest::mouseClick(feld<QPushButton>(&k.d, "BitBtnDepotKaufSpeichern"), Qt::LeftButton);
    QCOMPARE(k.d.result(), int(QDialog::Accepted));
    // The book starts without orders, so the query needs no WHERE to find the one just saved.
    QCOMPARE(test::rowText(u.db(), "SELECT kurs, preis, gebuehr FROM orderbuch;"), gespeichert);
}

// Enter in a field holding "1.234" (1234 or 1,234?) first shows the reading
// and leaves the dialog open; a second Enter acts as always (closes it).
void TestZahleneingabe::mehrdeutigesVorDemSpeichernGezeigt() {
    Umgebung u;
    Kaufdialog k(u);
    auto* kurs = feld(&k.d, "FloatSpinEditExDepotKaufKurs");
    // Uses keyClicks and not typeKeys, so the raw "1.234" stays in the field until the first
    // Return.
    kurs->setFocus();
    kurs->selectAll();
    QTest::keyClicks(kurs, "1.234");
    QCOMPARE(kurs->text(), QStringLiteral("1.234"));
    QTest::keyClick(kurs, Qt::Key_Return);
    QVERIFY(k.d.isVisible());
    QCOMPARE(kurs->text(), QStringLiteral("1234,0000"));
    QVERIFY(kurs->hasFocus());
    QTest::keyClick(kurs, Qt::Key_Return);
    QVERIFY(!k.d.isVisible());
    // Closing the dialog by Return is no saving: no order may have been written.
    QCOMPARE(u.db().value("SELECT COUNT(*) FROM orderbuch;").toInt(), 0);
}

// "bleibt" is the text left in the field. A refused paste leaves the old 0,0000 in place, while
// typing loses just the key that does not fit: "1.23.4" drops the second dot and leaves 1.234,
// "1.5,3" drops the comma and leaves 1.53.
void TestZahleneingabe::andereFormenAbgelehnt_data() {
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("eingefuegt");
    QTest::addColumn<QString>("bleibt");
    QTest::newRow("englische Gruppierung eingefügt") << "1,234.56" << true << "0,0000";
    QTest::newRow("Prozent eingefügt") << "12,5 %" << true << "0,0000";
    QTest::newRow("Text eingefügt") << "zwölf" << true << "0,0000";
    QTest::newRow("Punkt nach Dezimalpunkt getippt") << "1.23.4" << false << "1.234";
    QTest::newRow("Komma nach Dezimalpunkt getippt") << "1.5,3" << false << "1.53";
}

// What no German reading fits is refused whole (a paste) or key by key.
void TestZahleneingabe::andereFormenAbgelehnt() {
    QFETCH(QString, eingabe);
    QFETCH(bool, eingefuegt);
    QFETCH(QString, bleibt);
    Umgebung u;
    Kaufdialog k(u);
    auto* kurs = feld(&k.d, "FloatSpinEditExDepotKaufKurs");
    if (eingefuegt) {
        einfuegen(kurs, eingabe);
    } else {
        kurs->setFocus();
        kurs->selectAll();
        QTest::keyClicks(kurs, eingabe);
    }
    // The typed text is compared while the field still has the focus, so "1.234" is not yet
    // rewritten as 1234,0000.
    QCOMPARE(kurs->text(), bleibt);
}

// The German setup comes before any dialog exists, as the expected texts use the decimal comma.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGerman(app);
    TestZahleneingabe t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_zahleneingabe.moc"
