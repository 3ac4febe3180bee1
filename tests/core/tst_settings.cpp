/*
 * Checks the colour conversions, the list of colour schemes and the database functions for brokers
 * and securities. The colour tests work on plain values, while the two database tests open a
 * TestDb of their own, so no row passes from one to the other. Within a database test the steps
 * build on each other: ids returned by an insert are used by later calls, and the expected
 * standard broker depends on the calls before it.
 */
#include "settings/Broker.h"
#include "settings/Farben.h"
#include "settings/Wertpapiere.h"
#include "TestDb.h"

#include <QTest>

using namespace ww;

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void colourText_data();
    void colourText();
    void everyStandardNameRoundTrips();
    void unreadableColourTexts();
    void schemesInOrder();
    void brokerStandardInvariant();
    void securitiesRoundTrip();
};

void TestSettings::colourText_data() {
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    // The low byte is red and the high byte blue, so 0x0000FF is pure red and 0x0080FF is red with
    // half green. A value without a name is written as $ and eight upper-case hex digits.
    QTest::newRow("red has a name") << quint32(0x0000FF) << "clRed";
    QTest::newRow("orange has none") << quint32(0x0080FF) << "$000080FF";
    QTest::newRow("cream") << quint32(0xF0FBFF) << "clCream";
    QTest::newRow("upper-case hex") << quint32(0xABCDEF) << "$00ABCDEF";
}

void TestSettings::colourText() {
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(farbText(value), text);
    QCOMPARE(farbWert(text).value(), value);
}

void TestSettings::everyStandardNameRoundTrips() {
    QCOMPARE(standardFarben().size(), 20);
    for (const StandardFarbe& f : standardFarben()) {
        // Checking both directions also catches two names that share a value: farbText could
        // return just one of them, and the other would fail here.
        QCOMPARE(farbText(f.wert), QString::fromLatin1(f.name));
        QCOMPARE(farbWert(QString::fromLatin1(f.name)).value(), f.wert);
    }
    // The default of a new database and plain decimal numbers read too.
    QCOMPARE(farbWert("$000000").value(), 0u);
    QCOMPARE(farbWert("255").value(), 0xFFu);
}

void TestSettings::unreadableColourTexts() {
    // "clRedish" begins with a known name and must still fail, so a name has to match as a whole.
    for (const char* text : {"Rot", "", "$XYZ", "clRedish", "-5"})
        QVERIFY2(!farbWert(QString::fromLatin1(text)).has_value(), text);
}

void TestSettings::schemesInOrder() {
    QStringList names;
    for (const Farbschema& s : farbschemata())
        names << s.name;
    QCOMPARE(names, (QStringList{"Standard", "Minze", "Dunkelgrau", "Erdbeer"}));
    QCOMPARE(farbschema("Erdbeer")->kopf, 0xB7B7FFu);
    // The lookup is case-sensitive, and an unknown name gives an empty optional instead of a
    // default scheme.
    QVERIFY(!farbschema("erdbeer").has_value());
}

void TestSettings::brokerStandardInvariant() {
    test::TestDb t;
    Database& db = *t.db;
    const qint64 first = brokerAnlegen(db, "Comdirect", false);
    QCOMPARE(standardBroker(db), QStringLiteral("Comdirect")); // the first is the standard unasked
    const qint64 second = brokerAnlegen(db, "Bank", true);
    QCOMPARE(standardBroker(db), QStringLiteral("Bank"));
    QCOMPARE(db.value("SELECT count(*) FROM broker WHERE standard = 1;").toInt(), 1);
    brokerAnlegen(db, "Consors", false);
    QCOMPARE(standardBroker(db), QStringLiteral("Bank"));

    brokerStandardSetzen(db, second, false); // clearing is refused
    QCOMPARE(standardBroker(db), QStringLiteral("Bank"));
    // The standard moves by setting it on another broker, which takes it from the old one in the
    // same call; the count below proves that one row holds it.
    brokerStandardSetzen(db, first, true);
    QCOMPARE(standardBroker(db), QStringLiteral("Comdirect"));
    QCOMPARE(db.value("SELECT count(*) FROM broker WHERE standard = 1;").toInt(), 1);

    brokerLoeschen(db, first);
    // Deleting the standard broker promotes nobody. The name is empty until another broker is set,
    // although two brokers remain.
    QCOMPARE(standardBroker(db), QString());
    QCOMPARE(brokerNamen(db), (QStringList{"Bank", "Consors"}));
}

void TestSettings::securitiesRoundTrip() {
    test::TestDb t;
    Database& db = *t.db;
    // The quotes in the note show that text reaches the table unaltered and does not end an SQL
    // literal.
    const qint64 id = wertpapierAnlegen(db, "zeta AG", "DE0001", "Aktie", "Notiz mit 'Quote'");
    wertpapierAnlegen(db, "Alpha ETF", "IE0002", "ETF", "");
    QCOMPARE(wertpapierListe(db).first().name, QStringLiteral("Alpha ETF"));
    QCOMPARE(wertpapierListe(db).last().notiz, QStringLiteral("Notiz mit 'Quote'"));
    QVERIFY(!wertpapierListe(db).last().watchlist);
    watchlistSetzen(db, id, true);
    wertpapierAendern(db, {id, "", "DE0009", "ETP", "neu", true});
    const Wertpapier changed = wertpapierListe(db).first(); // an empty name sorts first
    QCOMPARE(changed.id, id);
    QCOMPARE(changed.isin, QStringLiteral("DE0009"));
    QCOMPARE(changed.typ, QStringLiteral("ETP"));
    QVERIFY(changed.watchlist);
    wertpapierLoeschen(db, id);
    QCOMPARE(wertpapierAnzahl(db), 1);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
