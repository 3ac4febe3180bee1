// The kept counts and sums of the bookings and orders: every answer the
// bookings page and the order book take from them equals the one summed over
// the rows, after any mix of writes, odd stored values, undo and redo.
#include "accounts/Buchungen.h"
#include "accounts/Buchungsliste.h"
#include "accounts/Kontenuebersicht.h"
#include "buch/BuchOeffnen.h"
#include "buch/Nachpruefung.h"
#include "buch/Session.h"
#include "db/Indexes.h"
#include "db/KeptSums.h"
#include "db/Konsistenz.h"
#include "db/Schema.h"
#include "depot/Valuation.h"
#include "historie/HistorieTabellen.h"
#include "orders/Orderbuch.h"
#include "stats/Monatssummen.h"
#include "undo/Aenderung.h"
#include "undo/Rueckgaengig.h"
#include "undo/Verlauf.h"

#include "TestDb.h"

#include <functional>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace ww;

namespace {

// The same book twice: one keeps the sums, the other is summed over its rows.
struct Paar {
    test::TestDb mit, ohne;
    Paar() {
        for (Database* db : {mit.db.get(), ohne.db.get()}) {
            historieAnlegen(*db);
            verlaufAnlegen(*db);
        }
        ensureIndexes(*mit.db);
    }
    void beide(const std::function<void(Database&)>& schritt) {
        schritt(*mit.db);
        schritt(*ohne.db);
    }
    void sql(const QString& s, const Params& p = {}) {
        beide([&](Database& db) { db.exec(s, p); });
    }
};

QString text(const Kontenuebersicht& k) {
    const auto zahl = [](std::optional<double> v) { return v ? QString::number(*v, 'g', 17) : QString("-"); };
    return QStringList{zahl(k.einAuszahlungen), zahl(k.dividenden), zahl(k.zinsen),
                       zahl(k.investiertesKapital), zahl(k.kontenstand)}
        .join(QLatin1Char('|'));
}

// Every filter the page offers (and a few it does not) answers alike.
void vergleichen(Paar& p, const QString& schritt) {
    QVERIFY2(kontoQuelle(*p.mit.db).gefuehrt && orderQuelle(*p.mit.db).gefuehrt, qPrintable(schritt));
    QVERIFY(!kontoQuelle(*p.ohne.db).gefuehrt);
    QVERIFY2(keptSumsAbweichend(*p.mit.db).isEmpty(), qPrintable(schritt));
    for (const QString konto : {"", "Bank A", "bank a", "Bank B", "Fremd"})
        for (const QString jahr : {"", "2023", "2024", "2025", "1999", "ABCD"}) {
            const KontoFilter f{konto, jahr};
            const QString wo = schritt + " / " + konto + " / " + jahr;
            QCOMPARE_EQ(buchungAnzahl(*p.mit.db, f), buchungAnzahl(*p.ohne.db, f));
            const QString a = text(kontenuebersicht(*p.mit.db, f));
            const QString b = text(kontenuebersicht(*p.ohne.db, f));
            QVERIFY2(a == b, qPrintable(wo + ": " + a + " != " + b));
        }
    QCOMPARE_EQ(orderAnzahl(*p.mit.db), orderAnzahl(*p.ohne.db));
    // The check's unknown account and broker names.
    QCOMPARE(regelnPruefen(*p.mit.db), regelnPruefen(*p.ohne.db));
    // The monthly statistics, odd months included.
    const auto monate = [](Database& db) {
        QList<QList<double>> l;
        for (const Monatssummen& m : monatssummen(db, {2023, 1}, {2025, 12}))
            l << QList<double>{m.kapital, m.div, m.ausgleich, m.zinsen, m.gebuehrKonto, m.gv, m.gebuehrOrder};
        return l;
    };
    QCOMPARE(monate(*p.mit.db), monate(*p.ohne.db));
    // The depot's panels and the day's values per broker.
    const QDate heute(2025, 6, 30);
    const DepotUebersicht a = depotBewerten(*p.mit.db, false, heute);
    const DepotUebersicht b = depotBewerten(*p.ohne.db, false, heute);
    const auto panel = [](const DepotUebersicht& u) {
        return QList<double>{u.kapitaleinlage, u.steuern,    u.gebuehren,     u.zinsen,  u.investiert,
                             u.gewinnVerlust,  u.dividenden, u.gvGesamt,      u.rendite, u.kontenstand,
                             u.marktwert,      u.cashquote,  u.depotUndKonten};
    };
    QCOMPARE(panel(a), panel(b));
    QCOMPARE(test::tabellenText(*p.mit.db, "depotwert"), test::tabellenText(*p.ohne.db, "depotwert"));
}

const Params buchungParams(const QVariant& datum, const QVariant& art, const QVariant& konto,
                           const QVariant& betrag) {
    return {{":D", datum}, {":A", art}, {":K", konto}, {":B", betrag}};
}

const QString kBuchung =
    QStringLiteral("INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES (:D, :A, :K, :B);");
const QString kOrder = QStringLiteral("INSERT INTO orderbuch (datum, art, broker, gv, gebuehr) "
                                      "VALUES ('2024-03-01 10:00', 'Kauf', :K, :G, :F);");

} // namespace

class TestSummen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wieUeberDieZeilen();
    void zufaelligeSchritte();
    void rueckgaengigUndWiederholen();
    void neuGefuelltOhneTrigger();
    void summeOhneRundungsdrift();
    void fremdeHaendeErkannt_data();
    void fremdeHaendeErkannt();
    void beimStartVerglichen();
};

// Stored values the program never writes itself but a book may hold: the
// year of a date is the one the page's year filter selects it by, or none.
void TestSummen::wieUeberDieZeilen() {
    Paar p;
    const QVariant null;
    struct Zeile {
        QVariant datum, art, konto, betrag;
    };
    const QList<Zeile> zeilen = {
        {"2024-01-01", "Einzahlung", "Bank A", 1000.0},
        {"2024-12-31", "Auszahlung", "Bank A", -250.5},
        {"2024-12-31 23:59", "Dividende", "Bank A", 12.34}, // after the year's last text
        {"2024-13-01", "Zinsen", "Bank B", 0.07},
        {"2024", "Einzahlung", "Bank B", 5.0},
        {20240101, "Einzahlung", "Bank B", 7.0}, // a number, not a date text
        {null, "Dividende", "Bank A", 3.0},
        {"", "Zinsen", null, 1.0},
        {"2023-06-30", null, "bank a", 2.5},
        {"2023-06-30", "einzahlung", "Bank A", 4.0},
        {"2025-02-02", "Dividende", "", null},
        {"2025-02-02", "Zinsen", "Bank B", "12,5"}, // a text where a number belongs
        {"ABCD-05-05", "Einzahlung", "Bank A", 9.0},
        {"2023-01-01", "Gebühr", "Bank A", -4.9},
        {"2024-02-31", "Dividende", "Bank A", 1.5},     // a month's "-31" bound
        {"2024-03-31 12:00", "Zinsen", "Bank B", 0.5},  // after it: in no month
        {"2024-04-00", "Einzahlung", "Bank A", 8.0},    // before "-01"
        {"2024-05", "Steuerausgleich", "Bank B", 3.25}, // no day at all
        {"20ü4-01-05", "Einzahlung", "Bank A", 6.0},    // characters, not bytes, count
        {"2024-0ä-03", "Zinsen", 17, 0.5},              // and a number as the account
    };
    for (const Zeile& z : zeilen)
        p.sql(kBuchung, buchungParams(z.datum, z.art, z.konto, z.betrag));
    for (const QVariant& broker : {QVariant("Bank A"), QVariant("bank a"), null})
        p.sql(kOrder, {{":K", broker}, {":G", 10.5}, {":F", 4.9}});
    p.sql(kOrder, {{":K", "Bank B"}, {":G", null}, {":F", "x"}});
    p.sql("INSERT INTO depot (isin, broker, kaufpreis) VALUES ('DE1', 'Bank A', 1500.25);");
    p.sql("UPDATE konto SET steuern = 0.25 * id WHERE id % 2 = 0;");
    p.sql("UPDATE orderbuch SET steuern = 1.5 WHERE id % 2 = 1;");
    vergleichen(p, "angelegt");

    // Every watched column moves a row to another group; the id changes nothing.
    p.sql("UPDATE konto SET datum = '2025-07-07' WHERE datum = '2024';");
    p.sql("UPDATE konto SET kontoname = 'Bank B' WHERE kontoname IS NULL;");
    p.sql("UPDATE konto SET buchungsart = 'Dividende' WHERE buchungsart = 'einzahlung';");
    p.sql("UPDATE konto SET betrag = betrag * 3 WHERE kontoname = 'Bank A';");
    p.sql("UPDATE konto SET id = id + 1000 WHERE datum = '2024-01-01';");
    p.sql("UPDATE konto SET notiz = 'nur eine Notiz';");
    p.sql("UPDATE orderbuch SET broker = 'Bank B', gv = -3 WHERE broker IS NULL;");
    p.sql("UPDATE orderbuch SET datum = '2023-07-31 09:00' WHERE id % 2 = 0;"); // in no month
    p.sql("UPDATE orderbuch SET datum = '2025-01-15' WHERE id = 1;");
    vergleichen(p, "geändert");

    p.sql("DELETE FROM konto WHERE buchungsart = 'Zinsen';");
    p.sql("DELETE FROM orderbuch WHERE broker = 'bank a';");
    vergleichen(p, "gelöscht");
    p.sql("DELETE FROM konto;");
    p.sql("DELETE FROM orderbuch;");
    vergleichen(p, "leer");
    QCOMPARE(p.mit.db->value("SELECT count(*) FROM konto_summe;").toInt(), 0);
}

void TestSummen::zufaelligeSchritte() {
    Paar p;
    QRandomGenerator r(4711);
    const QVariantList daten = {"2023-02-03", "2023-11-30", "2024-05-05",
                                "2024-12-31", "2025-01-01", QVariant()};
    const QVariantList arten = {"Einzahlung", "Auszahlung", "Dividende", "Zinsen", "Gebühr"};
    const QVariantList konten = {"Bank A", "Bank B", "bank a"};
    const auto aus = [&](const QVariantList& l) { return l[r.bounded(l.size())]; };
    const auto betrag = [&] { return r.bounded(2000000) / 100.0 - 5000.0; };
    for (int i = 1; i <= 600; ++i) {
        const qint64 id = 1 + r.bounded(i);
        switch (r.bounded(6)) {
        case 0:
        case 1:
            p.sql(kBuchung, buchungParams(aus(daten), aus(arten), aus(konten), betrag()));
            break;
        case 2:
            p.sql("UPDATE konto SET betrag = :B, kontoname = :K, steuern = :T WHERE id = :ID;",
                  {{":B", betrag()}, {":K", aus(konten)}, {":T", r.bounded(500) / 100.0}, {":ID", id}});
            break;
        case 3:
            p.sql("UPDATE konto SET datum = :D, buchungsart = :A WHERE id = :ID;",
                  {{":D", aus(daten)}, {":A", aus(arten)}, {":ID", id}});
            p.sql("UPDATE orderbuch SET datum = :D WHERE id = :ID;", {{":D", aus(daten)}, {":ID", id / 2}});
            break;
        case 4:
            p.sql("DELETE FROM konto WHERE id = :ID;", {{":ID", id}});
            p.sql("DELETE FROM orderbuch WHERE id = :ID;", {{":ID", id / 3}});
            break;
        default:
            p.sql(kOrder, {{":K", aus(konten)}, {":G", betrag()}, {":F", r.bounded(1000) / 100.0}});
        }
        if (i % 100 == 0)
            vergleichen(p, QStringLiteral("Schritt %1").arg(i));
    }
}

// Undo applies the recorded change to the rows: the triggers follow it.
void TestSummen::rueckgaengigUndWiederholen() {
    Paar p;
    Buchung b;
    b.setzeDatum(QDate(2024, 4, 1));
    b.buchungsart = QStringLiteral("Einzahlung");
    b.kontoname = QStringLiteral("Bank A");
    b.betrag = 500;
    qint64 id = 0;
    // As the dialogs do: each booking one undoable change.
    p.beide([&](Database& db) {
        Aenderung a(db, QStringLiteral("Einzahlung"));
        id = buchungEinfuegen(db, b);
        a.commit();
    });
    b.id = id;
    b.betrag = 750;
    b.kontoname = QStringLiteral("Bank B");
    p.beide([&](Database& db) {
        Aenderung a(db, QStringLiteral("Buchung ändern"));
        QVERIFY(buchungAendern(db, b));
        a.commit();
    });
    vergleichen(p, "geändert");
    p.beide([](Database& db) { QCOMPARE(rueckgaengigMachen(db).status, UndoStatus::Erledigt); });
    vergleichen(p, "Änderung zurück");
    p.beide([](Database& db) { QCOMPARE(rueckgaengigMachen(db).status, UndoStatus::Erledigt); });
    vergleichen(p, "Buchung zurück");
    QCOMPARE(buchungAnzahl(*p.mit.db, {}), 0);
    p.beide([](Database& db) { QCOMPARE(wiederholen(db).status, UndoStatus::Erledigt); });
    vergleichen(p, "wiederholt");
    QCOMPARE(buchungAnzahl(*p.mit.db, {QStringLiteral("Bank A"), QStringLiteral("2024")}), 1);
}

// A table rebuilt without its triggers (as a migration may) is not trusted:
// the rows answer until the next opening fills the sums anew.
void TestSummen::neuGefuelltOhneTrigger() {
    Paar p;
    p.sql(kBuchung, buchungParams("2024-02-02", "Einzahlung", "Bank A", 100.0));
    p.mit.db->exec("DROP TRIGGER konto_summe_neu;");
    QVERIFY(!kontoQuelle(*p.mit.db).gefuehrt);
    p.sql(kBuchung, buchungParams("2024-02-03", "Einzahlung", "Bank A", 50.0));
    QCOMPARE(kontenuebersicht(*p.mit.db, {}).einAuszahlungen, 150.0);
    QCOMPARE(buchungAnzahl(*p.mit.db, {}), 2);
    ensureKeptSums(*p.mit.db);
    vergleichen(p, "neu gefüllt");
    QCOMPARE(p.mit.db->value("SELECT anzahl FROM konto_summe;").toInt(), 2);
}

// Thousands of amounts added and most taken away again, in another order:
// plain adding would leave a trace of every rounding in the sum.
void TestSummen::summeOhneRundungsdrift() {
    test::TestDb t;
    ensureIndexes(*t.db);
    Database& db = *t.db;
    QRandomGenerator r(1);
    Transaction tx(db);
    for (int i = 0; i < 3000; ++i)
        db.exec(kBuchung,
                buchungParams("2024-01-02", "Einzahlung", "Bank A", r.bounded(2000000) / 100.0 - 5000.0));
    db.exec("DELETE FROM konto WHERE id IN (SELECT id FROM konto ORDER BY (id * 7919) % 3001 LIMIT 2990);");
    tx.commit();
    const double rest = db.value("SELECT total(betrag) FROM konto;").toDouble();
    const double kept = db.value("SELECT betrag + betrag_k FROM konto_summe;").toDouble();
    QVERIFY2(qAbs(kept - rest) < 1e-9, qPrintable(QString::number(kept - rest, 'g', 17)));
}

// What another SQLite tool or an older program leaves: sums that no longer
// hold what the rows add up to. The comparison names them, the check reports
// them and the next opening for writing fills them anew.
void TestSummen::fremdeHaendeErkannt_data() {
    QTest::addColumn<QStringList>("schritte"); // on both books; {WEG}/{ZURUECK}: the triggers of konto
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<bool>("gefuehrt"); // the readers still take the kept sums
    QTest::newRow("INSERT OR REPLACE of a booking")
        << QStringList{"INSERT OR REPLACE INTO konto (id, datum, buchungsart, kontoname, betrag) "
                       "SELECT id, datum, buchungsart, kontoname, 10 FROM konto;"}
        << "konto_summe" << true;
    QTest::newRow("INSERT OR REPLACE of an order")
        << QStringList{"INSERT OR REPLACE INTO orderbuch (id, datum, art, broker, gv, gebuehr) "
                       "SELECT id, datum, art, broker, 99, 0 FROM orderbuch;"}
        << "orderbuch_summe" << true;
    QTest::newRow("a sum edited by hand")
        << QStringList{"UPDATE konto_summe SET betrag = betrag + 1;"} << "konto_summe" << true;
    QTest::newRow("sum rows deleted")
        << QStringList{"DELETE FROM konto_summe WHERE kontoname = 'Bank B';"} << "konto_summe" << true;
    QTest::newRow("a count edited by hand")
        << QStringList{"UPDATE orderbuch_summe SET anzahl = anzahl + 1;"} << "orderbuch_summe" << true;
    QTest::newRow("triggers put back after writes without them")
        << QStringList{"{WEG}",
                       "INSERT INTO konto (datum, buchungsart, kontoname, betrag) "
                       "VALUES ('2024-05-05', 'Einzahlung', 'Bank A', 500);",
                       "DELETE FROM konto WHERE kontoname = 'Bank B';", "{ZURUECK}"}
        << "konto_summe" << true;
    QTest::newRow("a same-named trigger that does nothing")
        << QStringList{"DROP TRIGGER konto_summe_neu;",
                       "CREATE TRIGGER konto_summe_neu AFTER INSERT ON konto BEGIN SELECT 1; END;",
                       "INSERT INTO konto (datum, buchungsart, kontoname, betrag) "
                       "VALUES ('2024-05-05', 'Einzahlung', 'Bank A', 500);"}
        << "konto_summe" << false;
}

void TestSummen::fremdeHaendeErkannt() {
    QFETCH(QStringList, schritte);
    QFETCH(QString, tabelle);
    QFETCH(bool, gefuehrt);
    Paar p;
    p.sql(kBuchung, buchungParams("2024-01-02", "Einzahlung", "Bank A", 1000.0));
    p.sql(kBuchung, buchungParams("2024-02-03", "Dividende", "Bank B", 12.5));
    p.sql(kOrder, {{":K", "Bank A"}, {":G", 10.5}, {":F", 4.9}});
    QStringList trigger;
    for (const Row& r : p.mit.db->rows("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND "
                                       "tbl_name = 'konto' ORDER BY name;"))
        trigger << r.value(0).toString();
    for (const QString& schritt : schritte) {
        if (schritt == "{WEG}")
            for (const char* name : {"konto_summe_neu", "konto_summe_weg", "konto_summe_anders"})
                p.mit.db->exec(QStringLiteral("DROP TRIGGER %1;").arg(name));
        else if (schritt == "{ZURUECK}")
            for (const QString& sql : trigger)
                p.mit.db->exec(sql + ";");
        else if (schritt.contains("_summe"))
            p.mit.db->exec(schritt);
        else
            p.sql(schritt);
    }
    QCOMPARE(kontoQuelle(*p.mit.db).gefuehrt && orderQuelle(*p.mit.db).gefuehrt, gefuehrt);
    if (gefuehrt) {
        // What the pages would show: not the rows' figures.
        const bool gleich = buchungAnzahl(*p.mit.db, {}) == buchungAnzahl(*p.ohne.db, {}) &&
                            text(kontenuebersicht(*p.mit.db, {})) == text(kontenuebersicht(*p.ohne.db, {})) &&
                            orderAnzahl(*p.mit.db) == orderAnzahl(*p.ohne.db);
        QVERIFY(!gleich);
    }
    QCOMPARE(keptSumsAbweichend(*p.mit.db), QStringList{tabelle});
    const QStringList befunde = regelnPruefen(*p.mit.db);
    // The one finding more than the book summed over its rows has.
    QVERIFY(!befunde.isEmpty());
    QVERIFY2(befunde.first().startsWith("Die geführten Summen der ") && befunde.first().contains(tabelle),
             qPrintable(befunde.first()));
    QCOMPARE(befunde.mid(1), regelnPruefen(*p.ohne.db));

    schreibbarMachen(*p.mit.db);
    vergleichen(p, "neu gefüllt");
}

// The window's start compares behind the window, on the check's own
// connection, and fills the sums anew when writing opens.
void TestSummen::beimStartVerglichen() {
    QTemporaryDir dir;
    const QString datei = dir.filePath("b.db");
    createDatabaseFile(datei);
    {
        Database db(datei);
        ensureIndexes(db);
        db.exec(kBuchung, buchungParams("2024-01-02", "Einzahlung", "Bank A", 1000.0));
        db.exec("INSERT OR REPLACE INTO konto (id, datum, buchungsart, kontoname, betrag) "
                "SELECT id, datum, buchungsart, kontoname, 20 FROM konto;");
    }
    Session session(dir.path());
    session.adopt(
        buchOeffnen(datei, {.backupDir = session.backupDir(), .pruefung = Dateipruefung::NachDemFenster}));
    QVERIFY(session.pruefungAusstehend);
    const Nachpruefung n = buchNachpruefen(datei, session.backupDir());
    QCOMPARE(n.summenAbweichend, QStringList{"konto_summe"});
    QCOMPARE(nachpruefungUebernehmen(session, n, [](int) {}), QString());
    QVERIFY(!session.db().readOnly());
    QCOMPARE(buchungAnzahl(session.db(), {}), 1);
    QCOMPARE(kontenuebersicht(session.db(), {}).einAuszahlungen, 20.0);
    QVERIFY(keptSumsAbweichend(session.db()).isEmpty());
}

QTEST_GUILESS_MAIN(TestSummen)
#include "tst_summen.moc"
