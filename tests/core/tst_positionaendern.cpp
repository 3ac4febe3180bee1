// Split, edit and delete of a depot position.
#include "depot/Kauf.h"
#include "depot/PositionBearbeiten.h"
#include "depot/PositionLoeschen.h"
#include "depot/Split.h"
#include "DepotVorlagen.h"
#include "TestDb.h"

#include <limits>
#include <QTest>

using namespace ww;

namespace {

// Seconds and milliseconds are set on purpose: the booked orders must show 09:05:00.000, which
// proves that they are cut off.
const QDateTime kZeit(QDate(2024, 3, 15), QTime(9, 5, 42, 425));

// 10 SAP at 17,50 € with what no split or edit may touch: date, fees over two
// tranches, stop loss, a current price and the price-query flag cleared.
qint64 sap(Database& db, double stueck = 10, double kaufpreis = 175, const QString& typ = "Aktie") {
    // Returns the new position's id. The defaults give a rate of 175 / 10 = 17.5, and the expected
    // texts of the tests are built on these values.
    return test::positionAnlegen(db, {.isin = "DE0007164600",
                                      .wertpapier = "SAP SE",
                                      .typ = typ,
                                      .broker = "Comdirect",
                                      .stueck = stueck,
                                      .kaufpreis = kaufpreis,
                                      .gebuehren = 3,
                                      .aktuellerkurs = 19,
                                      .sl = 12.5,
                                      .tranchen = 2,
                                      .kursabfrage = false});
}

// The split dialog for the position with this id after "Stück neu" was left.
Split split(Database& db, qint64 id, double stueckNeu, double gebuehr = 0,
            const QString& isinNeu = QString()) {
    // The form is filled from the position as it is now, so a test that wants a stale form must
    // call this before it changes the depot.
    Split s = test::splitVorlage(db, id, kZeit, stueckNeu);
    s.gebuehr = gebuehr;
    // A null string means the box is not ticked, an empty one that it is ticked with nothing
    // typed. isEmpty() would merge the two cases.
    s.neueIsin = !isinNeu.isNull();
    s.isinNeu = isinNeu;
    return s;
}

// Builds the input for an edit. isinAlt and brokerAlt name the position as sap() stored it and
// serve to recognise it, while isin and broker are the values to write. If sap() changes its ISIN
// or broker, these two must follow.
PositionAenderung aenderung(qint64 id, const QString& wertpapier, const QString& isin, const QString& typ,
                            double stueck, double kurs, double preis, const QString& broker = "Comdirect") {
    PositionAenderung p;
    p.positionId = id;
    p.isinAlt = "DE0007164600";
    p.brokerAlt = "Comdirect";
    p.broker = broker;
    p.wertpapier = wertpapier;
    p.isin = isin;
    p.typ = typ;
    p.stueck = stueck;
    p.kaufkurs = kurs;
    p.kaufpreis = preis;
    return p;
}

// The complete text of the three tables a booking could touch. Taken before and after a call, it
// shows that a refused or failed action wrote nothing at all.
QString alles(Database& db) {
    return test::tabellenText(db, "depot") + "\n#\n" + test::tabellenText(db, "orderbuch") + "\n#\n" +
           test::tabellenText(db, "konto");
}

// The columns that both a split and an edit must leave alone. The tests read them before and after
// the call and compare the two texts.
const char* kBleibt =
    "SELECT datum, gebuehren, tranchen, sl, kursabfrage, aktuellerkurs FROM depot WHERE id = :ID;";

} // namespace

// Covers three actions on a depot position. A split rewrites the position and writes two orders,
// an edit changes the position alone, and a delete removes it without an order. All three must
// find the position by id and confirm that it is still the same security before they write. Bad
// input and stale data come back as an Eingabefehler, a failing database as a DbError exception;
// in both cases the tables must be unchanged.
class TestPositionAendern : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitZahlen_data();
    void splitZahlen();
    void splitBucht_data();
    void splitBucht();
    void neueIsinWirdZugekauft();
    void splitAbgelehnt_data();
    void splitAbgelehnt();
    void fehlerMittendrinLaesstNichtsHalbes_data();
    void fehlerMittendrinLaesstNichtsHalbes();
    void bearbeiten_data();
    void bearbeiten();
    void bearbeitenAbgelehnt_data();
    void bearbeitenAbgelehnt();
    void loeschen();
};

void TestPositionAendern::splitZahlen_data() {
    QTest::addColumn<double>("eingabe");
    QTest::addColumn<double>("stueck");
    QTest::addColumn<double>("kaufkurs");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<double>("stueckNeu");
    QTest::addColumn<double>("kaufkursNeu");
    QTest::addColumn<double>("preisNeu");
    // The purchase price stays and the rate follows from it: 10 × 17.5 = 175, and 175 / 30 =
    // 5.8333 at 4 decimals.
    QTest::newRow("1:3 split") << 30.0 << 10.0 << 17.5 << "Aktie" << 30.0 << 5.8333 << 175.0;
    // Fewer shares raise the rate: 100 × 2 = 200, and 200 / 10 = 20.
    QTest::newRow("10:1 reverse split") << 10.0 << 100.0 << 2.0 << "Aktie" << 10.0 << 20.0 << 200.0;
    QTest::newRow("negative quantity taken as positive")
        << -30.0 << 10.0 << 17.5 << "Aktie" << 30.0 << 5.8333 << 175.0;
    // A quantity of 0 must not divide. All three results are 0, and refusing the input is left to
    // positionSplitten.
    QTest::newRow("0 gives rate and price 0") << 0.0 << 10.0 << 17.5 << "Aktie" << 0.0 << 0.0 << 0.0;
    // The old figures are rounded first, to 2 and 1.0001. Their product 2.0002 gives the new rate,
    // while the price is that product at 2 decimals, 2.00. Deriving the rate from the rounded
    // price would give 2.0000 instead.
    QTest::newRow("old figures as displayed")
        << 1.0 << 2.000004 << 1.00005 << "Aktie" << 1.0 << 2.0002 << 2.0;
    // The new quantity is rounded to 0.12345679 before the division, so 0.5 × 30000 = 15000 gives
    // a rate of 121500.0001.
    QTest::newRow("Krypto keeps 8 decimals")
        << 0.123456789 << 0.5 << 30000.0 << "Krypto" << 0.12345679 << 121500.0001 << 15000.0;
}

void TestPositionAendern::splitZahlen() {
    QFETCH(double, eingabe);
    QFETCH(double, stueck);
    QFETCH(double, kaufkurs);
    QFETCH(QString, typ);
    const SplitZahlen z = splitRechnen(eingabe, stueck, kaufkurs, typ);
    // QTEST compares with the column of the current data row that has this name.
    QTEST(z.stueckNeu, "stueckNeu");
    QTEST(z.kaufkursNeu, "kaufkursNeu");
    QTEST(z.preisNeu, "preisNeu");
}

void TestPositionAendern::splitBucht_data() {
    QTest::addColumn<QString>("isinNeu"); // null: "Neue ISIN?" not ticked
    QTest::addColumn<QString>("isinDanach");
    QTest::newRow("same ISIN") << QString() << "DE0007164600";
    QTest::newRow("new ISIN") << "DE000A2TSL71"
                              << "DE000A2TSL71";
    // A ticked box with an empty field clears the ISIN; the old one is not kept as a fallback.
    QTest::newRow("box ticked, field empty") << ""
                                             << "";
}

void TestPositionAendern::splitBucht() {
    QFETCH(QString, isinNeu);
    QFETCH(QString, isinDanach);
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = sap(db);
    const QString bleibt = test::rowText(db, kBleibt, {{":ID", id}});

    // The fee of 1.5 is passed here so that the checks below can tell where it ends up.
    QCOMPARE(positionSplitten(db, split(db, id, 30, 1.5, isinNeu)).fehler, Eingabefehler::Keiner);

    // The position keeps its id and its price of 175. That price is carried over and not
    // multiplied out again, since 30 × 5.8333 would be 174.999.
    QCOMPARE(test::rowText(db,
                           "SELECT isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, broker FROM depot "
                           "WHERE id = :ID;",
                           {{":ID", id}}),
             QStringLiteral("%1|SAP SE|Aktie|30|5.8333|175|Comdirect").arg(isinDanach));
    QCOMPARE(test::rowText(db, kBleibt, {{":ID", id}}), bleibt); // the fee is not added to the position's
    // The existing row is changed in place; a split does not add a second position.
    QCOMPARE(db.value("SELECT count(*) FROM depot;").toInt(), 1);

    // One order takes the old stock out and one brings the new stock in.
    QCOMPARE(db.value("SELECT count(*) FROM orderbuch;").toInt(), 2);
    const QString spalten = "SELECT datum, isin, wertpapier, typ, stueck, kurs, gebuehr, preis, steuern, gv, "
                            "gvp, broker FROM orderbuch WHERE art = :Art;";
    // The minute of the date and time, as a picker shows it; no seconds.
    QCOMPARE(
        test::rowText(db, spalten, {{":Art", "Ausbuchung"}}),
        QStringLiteral("2024-03-15 09:05:00.000|DE0007164600|SAP SE|Aktie|10|17.5|0|175|0|0|0|Comdirect"));
    // The new ISIN and the fee appear only on this order. Both orders carry the price 175 and gain
    // 0, so a split realises neither profit nor loss.
    QCOMPARE(test::rowText(db, spalten, {{":Art", "Einbuchung"}}),
             QStringLiteral("2024-03-15 09:05:00.000|%1|SAP SE|Aktie|30|5.8333|1.5|175|0|0|0|Comdirect")
                 .arg(isinDanach));
}

void TestPositionAendern::neueIsinWirdZugekauft() {
    test::TestDb t;
    Database& db = *t.db;
    // 100 shares for 200 are 2 each; the split to 10 shares makes that 20 each.
    const qint64 id = sap(db, 100, 200);
    QCOMPARE(positionSplitten(db, split(db, id, 10, 0, "DE000A2TSL71")).fehler, Eingabefehler::Keiner);
    QCOMPARE(test::rowText(db, "SELECT stueck, kaufkurs, kaufpreis FROM depot;"),
             QStringLiteral("10|20|200"));

    // A later buy of the new ISIN at the same broker extends this position.
    Kauf k;
    k.datum = kZeit;
    k.broker = "Comdirect";
    k.wertpapier = "SAP SE";
    k.isin = "DE000A2TSL71";
    k.typ = "Aktie";
    k.stueck = 10;
    k.kurs = 22;
    k.preis = 220;
    // The purchase must return the id of the split position, which shows that it is found under
    // its new ISIN and broker.
    QCOMPARE(DepotKaufBuchen(db, k).positionId, id);
    // 10 + 10 shares for 200 + 220 = 420 give a rate of 21. The two tranches from sap() become
    // three, so the split itself did not count as one.
    QCOMPARE(test::rowText(db, "SELECT count(*), stueck, kaufpreis, kaufkurs, tranchen FROM depot;"),
             QStringLiteral("1|20|420|21|3"));
}

void TestPositionAendern::splitAbgelehnt_data() {
    QTest::addColumn<QString>("fall");
    QTest::addColumn<int>("fehler");
    QTest::newRow("new quantity 0") << "null" << int(Eingabefehler::StueckNichtPositiv);
    // NaN is neither above nor below 0, so it needs the range error and not the one for a quantity
    // that is not positive.
    QTest::newRow("new quantity not finite") << "nan" << int(Eingabefehler::StueckAusserhalb);
    QTest::newRow("fee out of range") << "gebuehr" << int(Eingabefehler::GebuehrAusserhalb);
    QTest::newRow("bought meanwhile") << "zukauf" << int(Eingabefehler::BestandGeaendert);
    QTest::newRow("price edited meanwhile") << "preis" << int(Eingabefehler::BestandGeaendert);
    QTest::newRow("sold meanwhile") << "weg" << int(Eingabefehler::PositionFehlt);
    QTest::newRow("id taken by another security") << "andere" << int(Eingabefehler::PositionFehlt);
}

void TestPositionAendern::splitAbgelehnt() {
    QFETCH(QString, fall);
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = sap(db);
    // An order that exists beforehand gives the snapshot something to lose, so a deleted or
    // altered order would be noticed too.
    db.exec("INSERT INTO orderbuch (datum, art) VALUES ('2023-01-10 10:00', 'Kauf');");
    // The form has to be filled before the depot is changed below. That is what makes it stale: it
    // still holds 10 shares for 175.
    Split s = split(db, id, 30, 1);
    if (fall == "null")
        s = split(db, id, 0);
    else if (fall == "nan")
        s.stueckNeu = std::numeric_limits<double>::quiet_NaN();
    else if (fall == "gebuehr")
        s.gebuehr = 1e300;
    else if (fall == "zukauf")
        db.exec("UPDATE depot SET stueck = 20, kaufkurs = 17.5, kaufpreis = 350;");
    else if (fall == "preis")
        db.exec("UPDATE depot SET kaufpreis = 174.99;");
    else if (fall == "weg")
        db.exec("DELETE FROM depot;");
    else if (fall == "andere") {
        db.exec("DELETE FROM depot;");
        // Same quantity and price as the old position, so comparing figures alone would not notice
        // the swap; the security has to be checked as well.
        test::positionAnlegen(
            db, {.isin = "US0378331005", .wertpapier = "Apple", .stueck = 10, .kaufpreis = 175});
    }
    // Taken after the simulated outside change, so that only what positionSplitten writes could
    // make a difference.
    const QString vorher = alles(db);

    const SplitErgebnis r = positionSplitten(db, s);
    QTEST(int(r.fehler), "fehler");
    QCOMPARE(alles(db), vorher);
    if (fall == "zukauf") {
        // What the position holds now, for the dialog to show.
        QCOMPARE(r.stueck, 20.0);
        QCOMPARE(r.kaufpreis, 350.0);
    }
}

void TestPositionAendern::fehlerMittendrinLaesstNichtsHalbes_data() {
    QTest::addColumn<QString>("trigger");
    // The triggers make one chosen statement fail. WHEN lets the Ausbuchung order through and
    // stops only the Einbuchung, so a split fails with part of its work already possible.
    QTest::newRow("second order fails") << "BEFORE INSERT ON orderbuch WHEN NEW.art = 'Einbuchung'";
    QTest::newRow("position update fails") << "BEFORE UPDATE OF stueck ON depot";
}

void TestPositionAendern::fehlerMittendrinLaesstNichtsHalbes() {
    QFETCH(QString, trigger);
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = sap(db);
    db.exec("INSERT INTO orderbuch (datum, art) VALUES ('2023-01-10 10:00', 'Kauf');");
    const QString vorher = alles(db);
    // The form is filled before the trigger exists and is used again at the end, which works only
    // because the failures leave the position as it was.
    const Split s = split(db, id, 30, 1, "DE000A2TSL71");

    // RAISE(ABORT) undoes only the statement that failed and leaves an open transaction open.
    // Earlier writes of the same split disappear only if positionSplitten rolls back.
    db.exec(QStringLiteral("CREATE TRIGGER boom %1 BEGIN SELECT RAISE(ABORT, 'boom'); END;").arg(trigger));
    QVERIFY_THROWS_EXCEPTION(DbError, positionSplitten(db, s));
    QCOMPARE(alles(db), vorher);
    // Edit and delete are one statement each: a failure writes nothing either.
    if (trigger.contains("depot")) {
        QVERIFY_THROWS_EXCEPTION(
            DbError, positionBearbeiten(db, aenderung(id, "SAP SE", "DE0007164600", "Aktie", 30, 5, 150)));
        QCOMPARE(alles(db), vorher);
    }
    // The name is used again for the delete trigger, so the first one has to go before the second
    // is created.
    db.exec("DROP TRIGGER boom;");
    db.exec("CREATE TRIGGER boom BEFORE DELETE ON depot BEGIN SELECT RAISE(ABORT, 'boom'); END;");
    QVERIFY_THROWS_EXCEPTION(DbError, positionLoeschen(db, id, "DE0007164600", "Comdirect"));
    QCOMPARE(alles(db), vorher);
    db.exec("DROP TRIGGER boom;");

    // The connection is usable afterwards: no transaction left open.
    QCOMPARE(positionSplitten(db, s).fehler, Eingabefehler::Keiner);
    QCOMPARE(db.value("SELECT count(*) FROM orderbuch;").toInt(), 3);
    QCOMPARE(db.value("SELECT isin FROM depot;").toString(), QStringLiteral("DE000A2TSL71"));
}

void TestPositionAendern::bearbeiten_data() {
    QTest::addColumn<QString>("wertpapier");
    QTest::addColumn<QString>("isin");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("broker");
    QTest::addColumn<double>("stueck");
    QTest::addColumn<double>("kurs");
    QTest::addColumn<double>("preis");
    QTest::addColumn<QString>("gespeichert");
    QTest::newRow("unchanged, stored as displayed")
        << "SAP SE"
        << "DE0007164600"
        << "Aktie"
        << "Comdirect" << 10.0 << 17.5 << 175.0 << "DE0007164600|SAP SE|Aktie|10|17.5|175|Comdirect";
    // Even the security, its type and the broker may be changed. The new type Krypto sets the
    // rounding, so the quantity keeps 8 decimals although the position was stored as an Aktie.
    QTest::newRow("every field corrected")
        << "Bitcoin"
        << "XF000BTC0017"
        << "Krypto"
        << "Trade Republic" << 0.123456789 << 30000.12345 << 3703.72
        << "XF000BTC0017|Bitcoin|Krypto|0.12345679|30000.1235|3703.72|Trade Republic";
    // Quantity, rate and price are rounded to 5, 4 and 2 decimals: 1.234567 becomes 1.23457,
    // 2.34565 becomes 2.3457 and 2.899 becomes 2.9.
    QTest::newRow("rounded to the fields' decimals")
        << "SAP SE"
        << "DE0007164600"
        << "Aktie"
        << "Comdirect" << 1.234567 << 2.34565 << 2.899
        << "DE0007164600|SAP SE|Aktie|1.23457|2.3457|2.9|Comdirect";
}

void TestPositionAendern::bearbeiten() {
    QFETCH(QString, wertpapier);
    QFETCH(QString, isin);
    QFETCH(QString, typ);
    QFETCH(QString, broker);
    QFETCH(double, stueck);
    QFETCH(double, kurs);
    QFETCH(double, preis);
    test::TestDb t;
    Database& db = *t.db;
    // Stored with more digits than a field displays. In the first data row the user changes
    // nothing, yet 10.000001 and 175.004 must become 10 and 175.
    const qint64 id = sap(db, 10.000001, 175.004);
    // Market figures that fit the old purchase: 10 × 19 = 190, a gain of 190 − 175 = 15 and 15 /
    // 175 = 8.57 per cent. An edit must leave them as they are, even when quantity and price
    // change.
    db.exec("UPDATE depot SET marktwert = 190, gv = 15, gvp = 8.57, gschwelle = 180 WHERE id = :ID;",
            {{":ID", id}});
    // The same security at another broker. An update that looked for the ISIN and not the id would
    // change this row as well.
    const qint64 andere = test::positionAnlegen(db, {.isin = "DE0007164600",
                                                     .wertpapier = "SAP SE",
                                                     .broker = "Trade Republic",
                                                     .stueck = 5,
                                                     .kaufpreis = 90});
    db.exec("INSERT INTO orderbuch (datum, art) VALUES ('2023-01-10 10:00', 'Kauf');");
    const QString bleibt = test::rowText(db, kBleibt, {{":ID", id}});
    const QString orders = test::tabellenText(db, "orderbuch");
    // The second position was added last, so its row is taken from the last line of the depot
    // text.
    const QString andereVorher = test::tabellenText(db, "depot").split('\n').last();

    QCOMPARE(positionBearbeiten(db, aenderung(id, wertpapier, isin, typ, stueck, kurs, preis, broker)),
             Eingabefehler::Keiner);
    // The expected text depends on the data row, so QTEST reads it from the "gespeichert" column.
    QTEST(test::rowText(db,
                        "SELECT isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, broker FROM depot "
                        "WHERE id = :ID;",
                        {{":ID", id}}),
          "gespeichert");
    QCOMPARE(test::rowText(db, kBleibt, {{":ID", id}}), bleibt);
    QCOMPARE(
        test::rowText(db, "SELECT marktwert, gv, gvp, gschwelle FROM depot WHERE id = :ID;", {{":ID", id}}),
        QStringLiteral("190|15|8.57|180"));
    QCOMPARE(test::tabellenText(db, "orderbuch"), orders); // no order written or changed
    QCOMPARE(test::tabellenText(db, "depot").split('\n').last(), andereVorher);
    // The second position has the next id after the edited one, which fits taking its row from the
    // end of the text.
    QCOMPARE(andere, id + 1);
}

void TestPositionAendern::bearbeitenAbgelehnt_data() {
    QTest::addColumn<QString>("broker");
    QTest::addColumn<QString>("wertpapier");
    QTest::addColumn<double>("stueck");
    QTest::addColumn<QString>("fall");
    QTest::addColumn<int>("fehler");
    // A missing broker is reported with the same error as a missing security.
    QTest::newRow("no broker") << ""
                               << "SAP SE" << 10.0 << "" << int(Eingabefehler::KeinWertpapier);
    QTest::newRow("no security") << "Comdirect"
                                 << "" << 10.0 << "" << int(Eingabefehler::KeinWertpapier);
    QTest::newRow("quantity 0") << "Comdirect"
                                << "SAP SE" << 0.0 << "" << int(Eingabefehler::StueckNichtPositiv);
    // 0.000004 is above 0 but rounds to 0.00000, and the check applies to the rounded quantity.
    QTest::newRow("quantity below what 5 decimals show")
        << "Comdirect"
        << "SAP SE" << 0.000004 << "" << int(Eingabefehler::StueckNichtPositiv);
    QTest::newRow("negative quantity") << "Comdirect"
                                       << "SAP SE" << -1.0 << "" << int(Eingabefehler::StueckNichtPositiv);
    QTest::newRow("rate out of range") << "Comdirect"
                                       << "SAP SE" << 10.0 << "kurs" << int(Eingabefehler::KursAusserhalb);
    QTest::newRow("deleted meanwhile") << "Comdirect"
                                       << "SAP SE" << 10.0 << "weg" << int(Eingabefehler::PositionFehlt);
    QTest::newRow("id taken by another security")
        << "Comdirect"
        << "SAP SE" << 10.0 << "andere" << int(Eingabefehler::PositionFehlt);
}

void TestPositionAendern::bearbeitenAbgelehnt() {
    QFETCH(QString, broker);
    QFETCH(QString, wertpapier);
    QFETCH(double, stueck);
    QFETCH(QString, fall);
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = sap(db);
    // Valid apart from the values the data row supplies, so the expected error can come only from
    // those or from the case set up below.
    PositionAenderung p = aenderung(id, wertpapier, "DE0007164600", "Aktie", stueck, 20, 200, broker);
    if (fall == "kurs")
        p.kaufkurs = std::numeric_limits<double>::infinity();
    // Both cases remove the position after the edit was prepared; "andere" then puts another
    // security in the table. Either way the position meant by the edit is gone, and the error is
    // the same.
    if (fall == "weg" || fall == "andere")
        db.exec("DELETE FROM depot;");
    if (fall == "andere")
        test::positionAnlegen(
            db, {.isin = "US0378331005", .wertpapier = "Apple", .stueck = 10, .kaufpreis = 175});
    const QString vorher = alles(db);
    QTEST(int(positionBearbeiten(db, p)), "fehler");
    QCOMPARE(alles(db), vorher);
}

void TestPositionAendern::loeschen() {
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = sap(db);
    const qint64 andere = test::positionAnlegen(
        db, {.isin = "US0378331005", .wertpapier = "Apple", .stueck = 10, .kaufpreis = 1500});
    // An order and a dividend booking for the same ISIN as the position, to show that deleting the
    // position does not take its history along.
    db.exec("INSERT INTO orderbuch (datum, art, isin, broker) VALUES ('2023-01-10 10:00', 'Kauf', "
            "'DE0007164600', 'Comdirect');");
    db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag, isin) VALUES ('2023-06-01', "
            "'Dividende', 'Comdirect', 12, 'DE0007164600');");
    const QString orders = test::tabellenText(db, "orderbuch");
    const QString konto = test::tabellenText(db, "konto");

    // A stale grid row whose id now names another security deletes nothing.
    QCOMPARE(positionLoeschen(db, andere, "DE0007164600", "Comdirect"), Eingabefehler::PositionFehlt);
    QCOMPARE(db.value("SELECT count(*) FROM depot;").toInt(), 2);

    QCOMPARE(positionLoeschen(db, id, "DE0007164600", "Comdirect"), Eingabefehler::Keiner);
    // With one row left, group_concat gives just its id, which checks the number of positions and
    // the right survivor at once.
    QCOMPARE(test::rowText(db, "SELECT group_concat(id) FROM depot;"), QString::number(andere));
    // No "Verkauf", no gain or loss: orders and bookings stay as they were.
    QCOMPARE(test::tabellenText(db, "orderbuch"), orders);
    QCOMPARE(test::tabellenText(db, "konto"), konto);
    // A second delete finds nothing and reports that as an error, not as success.
    QCOMPARE(positionLoeschen(db, id, "DE0007164600", "Comdirect"), Eingabefehler::PositionFehlt);
}

// Runs the tests without a GUI; the dialogs are represented only by the data they would hand over.
QTEST_GUILESS_MAIN(TestPositionAendern)
#include "tst_positionaendern.moc"
