/*
 * Checks the way from a saved price page to stored numbers, and beside it the address a page is
 * requested from and the settings that supply the servers. kursSchneiden cuts raw texts out of a
 * page, using the source kursquelle chose for the security; kursWandeln then turns them into
 * numbers and a storable time, or says why it can't. The cutting step reports no failure itself,
 * so a missing marker shows only at the conversion. Nothing here touches the network: pages are
 * fixture files, the clock is a constant, and addresses are compared as text.
 */
#include "prices/Kursseite.h"
#include "settings/Internet.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ww;

namespace {

// Ends the whole run when a fixture can't be opened. Returning an empty page instead would let
// fehlendeMarker pass for the wrong reason, since an empty page also gives NichtGefunden.
QString seite(const QString& name) {
    QFile f(QStringLiteral(WW_FIXTURES "/kurse/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return QString::fromUtf8(f.readAll());
}

// The fixed clock handed to the Ariva cut. The rows for Ariva pages expect exactly this moment as
// the time of the price, so their result doesn't depend on when the test runs.
const QDateTime kJetzt(QDate(2024, 2, 7), QTime(10, 15, 30));

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once per row; the two slots without one run a single time.
class TestKursseite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void schneiden_data();
    void schneiden();
    void fehlendeMarker();
    void wandeln_data();
    void wandeln();
    void adressen_data();
    void adressen();
    void einstellungen();
};

// The expected values are texts as they leave the cut, still with decimal comma and sign; turning
// them into numbers is tested in wandeln.
void TestKursseite::schneiden_data() {
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("isin");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("kurs");
    QTest::addColumn<QString>("aenderung");
    QTest::addColumn<QString>("zeit");
    // kJetzt written as text, seconds included. Both must be changed together.
    const QString jetzt = QStringLiteral("07.02.2024 10:15:30");
    // Tradegate writes a blank as thousands separator; the time is cut to the minute.
    QTest::newRow("Tradegate") << "tradegate.html"
                               << "LU0290358497"
                               << "Fond"
                               << "1234,56"
                               << "+1,23"
                               << "07.02.2024 17:35";
    // The hour stays "9", without a leading zero. The conversion has to accept that and pads it
    // itself, see the row "einstellige Stunde".
    QTest::newRow("Tradegate vor zehn Uhr") << "tradegate_morgens.html"
                                            << "LU0290358497"
                                            << "Fond"
                                            << "8,7"
                                            << "-0,45"
                                            << "31.12.2023 9:05";
    // These four types lead to the same price for the same ISIN; the type also serves as the row's
    // name.
    for (const char* typ : {"Aktie", "ETF", "ETP", "Fond"})
        QTest::newRow(typ) << "ariva.html"
                           << "DE0005190003" << typ << "1234,56"
                           << "+1,50" << jetzt;
    // The same file as the four rows before, yet another price: what is cut depends on the
    // security and its type, not on the page alone.
    QTest::newRow("Krypto") << "ariva.html"
                            << "EU000A2YZK67"
                            << "Krypto"
                            << "50000,10"
                            << "-2,25" << jetzt;
    QTest::newRow("Derivat") << "ariva.html"
                             << "DE000HG1ABC2"
                             << "Derivat"
                             << "12,34"
                             << "+0,10" << jetzt;
    QTest::newRow("Wikifolio") << "ariva.html"
                               << "DE000LS9ABC1"
                               << "Wikifolio"
                               << "101,01"
                               << "-0,75" << jetzt;
    // A name stands where the other rows have an ISIN. The type is Krypto as in the row above for
    // 50000,10, so the type alone can't select the right place on the page.
    QTest::newRow("Solana vor Bitstamp") << "ariva.html"
                                         << "Solana"
                                         << "Krypto"
                                         << "150,25"
                                         << "+3,00" << jetzt;
    QTest::newRow("ohne Letzte Kurse") << "ariva_ohne_letzte_kurse.html"
                                       << "DE0005190003"
                                       << "Aktie"
                                       << "77,70"
                                       << "-1,10" << jetzt;
}

void TestKursseite::schneiden() {
    QFETCH(QString, datei);
    QFETCH(QString, isin);
    QFETCH(QString, typ);
    // The source follows from the ISIN, not from the file, so a row must pair a security with a
    // page of the source kursquelle returns for it.
    const KursTexte t = kursSchneiden(kursquelle(isin), seite(datei), isin, typ, kJetzt);
    QTEST(t.kurs, "kurs");
    QTEST(t.aenderung, "aenderung");
    QTEST(t.zeit, "zeit");
    KursWerte w;
    // The cut texts must also be convertible as they are, which ties the two steps together: times
    // with seconds ("10:15:30") and without ("9:05") both have to pass.
    QCOMPARE(kursWandeln(t, &w), KursWandlung::Ok);
}

// The cutters return only texts, so each refusal is checked by passing their result on to
// kursWandeln.
void TestKursseite::fehlendeMarker() {
    KursWerte w;
    // Pages without the markers, and nothing at all, never give a price.
    QCOMPARE(kursWandeln(tradegateSchneiden(seite("ohne_marker.html")), &w), KursWandlung::NichtGefunden);
    QCOMPARE(kursWandeln(arivaSchneiden(seite("ohne_marker.html"), "DE0005190003", "Aktie", kJetzt), &w),
             KursWandlung::NichtGefunden);
    // A page of the other source: it does hold a price, but not behind the markers the Ariva cut
    // looks for.
    QCOMPARE(kursWandeln(arivaSchneiden(seite("tradegate.html"), "DE0005190003", "Aktie", kJetzt), &w),
             KursWandlung::NichtGefunden);
    QCOMPARE(kursWandeln(tradegateSchneiden(QString()), &w), KursWandlung::NichtGefunden);
    // A venue the page does not list: the first price after "Letzte Kurse".
    const KursTexte t = arivaSchneiden(seite("ariva_ohne_letzte_kurse.html"), "X", "Krypto", kJetzt);
    // "X" gets the same 77,70 as the listed share in the row "ohne Letzte Kurse", so an unknown
    // venue falls back instead of failing.
    QCOMPARE(t.kurs, QStringLiteral("77,70"));
}

// Refused rows spoil one field and keep the others valid, so the result has a single cause. They
// expect 0.0, 0.0 and an empty time, even where the price itself could be read.
void TestKursseite::wandeln_data() {
    QTest::addColumn<QString>("kurs");
    QTest::addColumn<QString>("aenderung");
    QTest::addColumn<QString>("zeit");
    QTest::addColumn<KursWandlung>("ergebnis");
    QTest::addColumn<double>("wert");
    QTest::addColumn<double>("vortag");
    QTest::addColumn<QString>("gespeichert");
    QTest::newRow("Tradegate") << "1234,56"
                               << "+1,23"
                               << "07.02.2024 17:35" << KursWandlung::Ok << 1234.56 << 1.23
                               << "2024-02-07 17:35:00.000";
    // The price is rounded to four decimals: 0,123456 becomes 0.1235. Seconds given by the page
    // are kept.
    QTest::newRow("Ariva, fünf Stellen")
        << "0,123456"
        << "-2,5"
        << "07.02.2024 09:05:33" << KursWandlung::Ok << 0.1235 << -2.5 << "2024-02-07 09:05:33.000";
    QTest::newRow("einstellige Stunde")
        << "8,7"
        << "0"
        << "31.12.2023 9:05" << KursWandlung::Ok << 8.7 << 0.0 << "2023-12-31 09:05:00.000";
    QTest::newRow("Kurs leer") << ""
                               << "+1,23"
                               << "07.02.2024 17:35" << KursWandlung::NichtGefunden << 0.0 << 0.0 << "";
    QTest::newRow("Kurs Text") << "n/a"
                               << "+1,23"
                               << "07.02.2024 17:35" << KursWandlung::NichtGefunden << 0.0 << 0.0 << "";
    QTest::newRow("Änderung leer") << "12,5"
                                   << ""
                                   << "07.02.2024 17:35" << KursWandlung::NichtGefunden << 0.0 << 0.0 << "";
    // A lone blank counts as no time at all.
    QTest::newRow("Zeit fehlt") << "12,5"
                                << "+1"
                                << " " << KursWandlung::NichtGefunden << 0.0 << 0.0 << "";
    // Well formed, but February has no 31st day; the date must exist in the calendar, not just
    // match the pattern.
    QTest::newRow("kein Tag") << "12,5"
                              << "+1"
                              << "31.02.2024 17:35" << KursWandlung::NichtGefunden << 0.0 << 0.0 << "";
    // A page's number passes the bound of a typed price, sign or not.
    const KursWandlung aussen = KursWandlung::AusserhalbBereich;
    // The bound itself is still allowed. The next row lies one hundredth above it, a step a double
    // can still tell apart at this size.
    QTest::newRow("Kurs an der Grenze")
        << "1000000000000"
        << "+1"
        << "07.02.2024 17:35" << KursWandlung::Ok << 1e12 << 1.0 << "2024-02-07 17:35:00.000";
    QTest::newRow("Kurs über der Grenze") << "1000000000000,01"
                                          << "+1"
                                          << "07.02.2024 17:35" << aussen << 0.0 << 0.0 << "";
    // A hundred nines still fit into a double as a finite number, so this is refused for its size
    // and not as unreadable text.
    QTest::newRow("Kurs mit 100 Stellen") << QString(100, QLatin1Char('9')) << "+1"
                                          << "07.02.2024 17:35" << aussen << 0.0 << 0.0 << "";
    // The daily change has a bound too, and breaking it also discards the valid price of 12,5.
    QTest::newRow("Änderung über der Grenze") << "12,5"
                                              << "+99999999999999999999"
                                              << "07.02.2024 17:35" << aussen << 0.0 << 0.0 << "";
    // A price below zero is a page cut in the wrong place, never a price.
    QTest::newRow("Kurs negativ") << "-12,5"
                                  << "+1"
                                  << "07.02.2024 17:35" << aussen << 0.0 << 0.0 << "";
    // Unlike the price, the change may be negative, so its size is limited in both directions.
    QTest::newRow("Änderung negativ über der Grenze") << "12,5"
                                                      << "-1000000000001"
                                                      << "07.02.2024 17:35" << aussen << 0.0 << 0.0 << "";
}

void TestKursseite::wandeln() {
    QFETCH(QString, kurs);
    QFETCH(QString, aenderung);
    QFETCH(QString, zeit);
    KursWerte w;
    QTEST(kursWandeln({kurs, aenderung, zeit}, &w), "ergebnis");
    // QTest compares doubles with a relative tolerance, so an expected 0.0 is met by zero only.
    QTEST(w.kurs, "wert");
    QTEST(w.vortagp, "vortag");
    QTEST(w.kurszeit, "gespeichert");
}

void TestKursseite::adressen_data() {
    QTest::addColumn<QString>("isin");
    QTest::addColumn<QString>("url");
    QTest::newRow("Aktie") << "DE0005190003"
                           << "https://a.test/DE0005190003/kurs";
    // This ISIN goes to Tradegate even while Ariva is allowed as a source.
    QTest::newRow("immer Tradegate") << "LU0290358497"
                                     << "http://t.test:8080/orderbuch.php?isin=LU0290358497";
    QTest::newRow("Ethereum") << "EU000A2YZK75"
                              << "https://a.test/eth_eur_ethereum_euro-kurs/kurse/handelsplaetze";
    QTest::newRow("Bitcoin") << "EU000A2YZK67"
                             << "https://a.test/btc_eur_bitcoin_euro-kurs/kurse/handelsplaetze";
    QTest::newRow("Solana") << "Solana"
                            << "https://a.test/sol_eur_solana_euro-kurs/kurse/handelsplaetze";
    QTest::newRow("Fonds") << "AT0000A2B4T3"
                           << "https://a.test/fonds/globalportfolioone_i1/kurse/handelsplaetze";
    // Slash, question mark and hash are escaped along with the dots, so the text remains one path
    // segment and can't start a query or fragment.
    QTest::newRow("fremder Pfad") << "../x?y#z"
                                  << "https://a.test/%2E%2E%2Fx%3Fy%23z/kurs";
    QTest::newRow("fremder Host") << "@b.test"
                                  << "https://a.test/%40b%2Etest/kurs";
}

void TestKursseite::adressen() {
    QFETCH(QString, isin);
    QFETCH(QString, url);
    // Begins with the defaults and replaces just the two servers that the price addresses are
    // built on.
    InternetEinstellungen server = standardInternetEinstellungen();
    server.arivaUrl = "https://a.test";
    server.tradegateUrl = "http://t.test:8080";
    const QString text = kursUrl(server, kursquelle(isin), isin);
    QCOMPARE(text, url);
    // Parses the text as already encoded, so the escapes are read as they would be sent and the
    // checks below see the real host, query and fragment.
    const QUrl parsed = QUrl::fromEncoded(text.toUtf8());
    QCOMPARE(parsed.host(), kursquelle(isin) == Kursquelle::Ariva ? QStringLiteral("a.test") : "t.test");
    QVERIFY(!parsed.hasFragment());
    // Tradegate takes the ISIN in the query, Ariva in the path. A question mark inside an Ariva
    // ISIN would show up here as a query.
    QCOMPARE(parsed.hasQuery(), kursquelle(isin) == Kursquelle::Tradegate);
    // Without the Ariva box every other ISIN goes to Tradegate too.
    QCOMPARE(kursquelle(isin, false), Kursquelle::Tradegate);
}

void TestKursseite::einstellungen() {
    QTemporaryDir dir;
    const QString ini = dir.filePath("ww.ini");
    // A settings file without the group for the servers; reading it has to yield the defaults.
    const QByteArray ohne = "[Datenbank]\r\nDB_aktiv=a.db\r\nDB_Verlauf1=\r\nDB_Verlauf2=\r\n\r\n";
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(ohne);
    f.close();
    const InternetEinstellungen standard = internetEinstellungen(ini);
    QCOMPARE(standard.tradegateUrl, QStringLiteral("https://www.tradegate.de"));
    QCOMPARE(standard.arivaUrl, QStringLiteral("https://www.ariva.de"));
    QVERIFY(standard.updateUrl.startsWith("https://"));
    QVERIFY(standard.mail.contains('@'));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Reading must not write: the defaults are not stored in the file, which keeps its bytes.
    QCOMPARE(f.readAll(), ohne);
    f.close();

    QVERIFY(f.open(QIODevice::Append));
    // Only the first address ends in a slash, and it is expected back without one. kursUrl joins
    // its path to a server without a closing slash, as adressen shows.
    f.write("[Internet]\r\nTradegateURL=http://127.0.0.1:5000/\r\nArivaURL=http://localhost:6000\r\n"
            "UpdateURL=http://127.0.0.1:7000\r\nWebURL=https://example.org\r\nMail=a@example.org\r\n");
    f.close();
    const InternetEinstellungen gesetzt = internetEinstellungen(ini);
    QCOMPARE(gesetzt.tradegateUrl, QStringLiteral("http://127.0.0.1:5000"));
    QCOMPARE(gesetzt.arivaUrl, QStringLiteral("http://localhost:6000"));
    QCOMPARE(gesetzt.updateUrl, QStringLiteral("http://127.0.0.1:7000"));
    QCOMPARE(gesetzt.webUrl, QStringLiteral("https://example.org"));
    QCOMPARE(gesetzt.mail, QStringLiteral("a@example.org"));
}

// Runs on QCoreApplication, so no display is needed. The moc file is included below because the
// class is declared in a source file.
QTEST_GUILESS_MAIN(TestKursseite)
#include "tst_kursseite.moc"
