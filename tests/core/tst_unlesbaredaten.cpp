// A stored date the program cannot read: one rule says which, every figure
// leaves such a row out alike, the rebuild of the value history keeps what
// it cannot replace, and the rows are named.

#include "analyse/AnalyseDaten.h"
#include "common/Clock.h"
#include "common/GespeichertesDatum.h"
#include "common/Isin.h"
#include "csv/CsvImport.h"
#include "csv/CsvLayout.h"
#include "db/Database.h"
#include "db/UnlesbareDaten.h"
#include "historie/HistorieTabellen.h"
#include "historie/Kurshistorie.h"
#include "historie/Wertverlauf.h"
#include "rendite/DepotRendite.h"
#include "TestDb.h"

#include <QTest>

using namespace ww;
using namespace ww::test;

// Exercises how a book copes with dates that cannot be read as a day: first the rule on single
// texts, then the CSV import that must store a readable form, then the figures and the rebuild of
// the value history. The helpers write rows by plain SQL, so a test can store dates the import
// would refuse. The comparison of figures builds two equal books, adds one unreadable row to the
// second and turns the results of both into lists of text lines that must match. Tests that depend
// on today fix the clock before they compute, and the clean-up after each test function releases
// it again.
Q_DECLARE_METATYPE(ww::Datumsspalte)
Q_DECLARE_METATYPE(ww::CsvArt)

namespace {

// The fixed present of these tests. The rebuild works out days before today, so the last day it
// can fill is 1 April 2024.
const QDateTime kJetzt(QDate(2024, 4, 2), QTime(12, 0));
// A real check digit matters here, since the import test uses the same ISIN in its order lines and
// the validity test expects it to pass.
const QString kBasf = QStringLiteral("DE000BASF111");

// The date is a QVariant so that a test can bind NULL or a number as well as text. Nothing is
// checked on the way in. The security's name is filled only together with an ISIN, as for the
// dividend.
void buchung(Database& db, const QVariant& datum, const QString& art, double betrag,
             const QString& isin = QString()) {
    db.exec(QStringLiteral("INSERT INTO konto (datum, buchungsart, kontoname, betrag, isin, wertpapier) "
                           "VALUES (:D, :A, 'Comdirect', :B, :I, :W);"),
            {{":D", datum},
             {":A", art},
             {":B", betrag},
             {":I", isin},
             {":W", isin.isEmpty() ? QString() : QStringLiteral("BASF SE")}});
}

// Stores a purchase with a fee of 1 and no gain. The total is not worked out from pieces and
// price, so callers pass a matching one: 10 pieces at 40 go in with 400.
void order(Database& db, const QVariant& datum, const QString& isin, double stueck, double kurs,
           double preis) {
    db.exec(QStringLiteral("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, "
                           "preis, gv, broker) VALUES (:D, 'Kauf', :I, 'Test', 'Aktie', :S, :K, 1, :P, 0, "
                           "'Comdirect');"),
            {{":D", datum}, {":I", isin}, {":S", stueck}, {":K", kurs}, {":P", preis}});
}

// A small book with readable dates only: two deposits, a withdrawal, two
// buys of BASF, a kept price, a dividend, and the position they made.
struct Buch {
    // Each Buch owns its own database, so two of them in one test can be changed and rebuilt
    // without touching each other.
    TestDb t;
    // The clock is set here, so creating a Buch also fixes the present for the rest of the test.
    // The position must agree with the two orders: 10 + 5 = 15 pieces, 400 + 220 = 620 paid, 1 + 1
    // = 2 in fees. Change an order and the position has to follow. The orders' dates use two
    // stored forms, minutes and milliseconds, so both are covered as readable.
    Buch() {
        Clock::set(kJetzt);
        historieAnlegen(*t.db);
        buchAnlegen(*t.db);
        Database& db = *t.db;
        buchung(db, "2024-01-02", "Einzahlung", 1000);
        buchung(db, "2024-02-20", "Einzahlung", 300);
        buchung(db, "2024-03-05", "Auszahlung", -100);
        order(db, "2024-01-03 10:00", kBasf, 10, 40, 400);
        order(db, "2024-02-10 10:00:00.000", kBasf, 5, 44, 220);
        db.exec(QStringLiteral("INSERT INTO kurshistorie (isin, datum, kurs) VALUES (:I, '2024-03-01', 45);"),
                {{":I", kBasf}});
        buchung(db, "2024-03-15", "Dividende", 12.5, kBasf);
        positionAnlegen(db, {.isin = kBasf,
                             .wertpapier = "BASF SE",
                             .stueck = 15,
                             .kaufpreis = 620,
                             .gebuehren = 2,
                             .aktuellerkurs = 46,
                             .datum = "2024-01-03"});
    }
    // The reference stays valid only as long as the Buch lives.
    Database& db() { return *t.db; }
};

// Twelve significant digits keep the comparison strict without hanging on the last bits of an
// iterated rate. A rate that cannot be computed becomes words, so losing a rate shows up as a
// difference rather than as some number.
QString renditeZeile(const Rendite& r) {
    return r.berechenbar ? QString::number(r.wert, 'g', 12) : QStringLiteral("nicht berechenbar");
}

// Every figure that reads a date, as lines to compare, after the value
// history was worked out.
QStringList figuren(Database& db) {
    // This writes to the book: the rebuild fills depotwert before the analysis reads it. Without
    // this step the lines would describe whatever history was stored before, and a wrong rebuild
    // would go unnoticed.
    wertverlaufAufbauen(db, {});
    const AnalyseDaten d = analyseLesen(db, kJetzt.date());
    QStringList z;
    for (const DepotwertPunkt& p : d.verlauf)
        z << QStringLiteral("verlauf %1 %2 %3 %4")
                 .arg(p.datum.toString(Qt::ISODate))
                 .arg(p.marktwert)
                 .arg(p.cash)
                 .arg(p.einlage);
    z << QStringLiteral("IZF ") + renditeZeile(d.depotIzf);
    // Missing data and a rate that cannot be computed give different texts, so a change from one
    // to the other fails the comparison.
    z << QStringLiteral("TTWROR ") +
             (d.ttwror.datenVorhanden ? renditeZeile(d.ttwror.gesamt) : "keine Daten");
    for (const AnalyseDaten::BrokerIzf& b : d.brokerIzf)
        z << QStringLiteral("IZF %1 %2").arg(b.broker, renditeZeile(b.izf));
    for (const PositionsRendite& p : d.positionen)
        z << QStringLiteral("Position %1 %2 %3")
                 .arg(p.isin, p.ersterKauf.toString(Qt::ISODate), renditeZeile(p.izf));
    // Only BASF has a kept price in the sample book, and the extra price row of the test is stored
    // under the same ISIN, so it would appear here if it were read.
    for (const KursPunkt& k : kursVerlauf(db, kBasf))
        z << QStringLiteral("Kurs %1 %2").arg(k.datum.toString(Qt::ISODate)).arg(k.kurs);
    return z;
}

// Puts the named rows into one comparable text, keeping the order they come in: row 1 of orderbuch
// and row 1 of konto give "orderbuch:1 konto:1", and two rows of one table give "konto:4,7". No
// unreadable rows give an empty text.
QString liste(const std::vector<UnlesbareZeilen>& zeilen) {
    QStringList teile;
    for (const UnlesbareZeilen& z : zeilen) {
        QStringList ids;
        for (qint64 id : z.ids)
            ids << QString::number(id);
        teile << z.tabelle + QLatin1Char(':') + ids.join(QLatin1Char(','));
    }
    return teile.join(QLatin1Char(' '));
}

// The extra row of each case: the table, the statement and its date.
void zeileEinfuegen(Database& db, const QString& tabelle, const QVariant& datum) {
    // The values are chosen to be noticed if the row were counted: a deposit of 500 or a price of
    // 99 against the usual 45. The order is for another ISIN than BASF on purpose, because an
    // unreadable order for BASF takes away that position's rate and the lists could no longer be
    // equal. A table name not handled here inserts nothing.
    if (tabelle == QLatin1String("konto"))
        buchung(db, datum, QStringLiteral("Einzahlung"), 500);
    else if (tabelle == QLatin1String("orderbuch"))
        order(db, datum, QStringLiteral("US0378331005"), 3, 150, 450);
    else if (tabelle == QLatin1String("kurshistorie"))
        db.exec(QStringLiteral("INSERT INTO kurshistorie (isin, datum, kurs) VALUES (:I, :D, 99);"),
                {{":I", kBasf}, {":D", datum}});
    else if (tabelle == QLatin1String("depotwert"))
        db.exec(QStringLiteral("INSERT INTO depotwert (datum, broker, marktwert, cash, einlage) "
                               "VALUES (:D, '', 1, 2, 3);"),
                {{":D", datum}});
}

} // namespace

// Qt Test finds the private slots through the meta-object. A slot ending in _data fills the table
// of cases, and the slot without the ending then runs once for each row.
class TstUnlesbareDaten : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function and each data row, also after a failed one, so a fixed time
    // does not leak into the next case.
    void cleanup() { Clock::set({}); }
    void lesbarerTag_data();
    void lesbarerTag();
    void datumAusDatei_data();
    void datumAusDatei();
    void isinGueltig_data();
    void isinGueltig();
    void importSpeichertDieGespeicherteForm_data();
    void importSpeichertDieGespeicherteForm();
    void jedeZahlLaesstDieZeileAus_data();
    void jedeZahlLaesstDieZeileAus();
    void positionMitUnlesbarerOrderOhneRate();
    void nachrechnenOhneLesbareDatenBehaeltAlles();
    void nachrechnenOhneTagSagtWarum_data();
    void nachrechnenOhneTagSagtWarum();
};

// An invalid QDate stands for "not readable". The cases sit close to the edges of the rule: 1980
// to 2099 are the accepted years, the month needs two digits, and a valid day with something
// before or after it is refused as a whole instead of being cut to its first ten characters.
void TstUnlesbareDaten::lesbarerTag_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("tag");
    const QDate d(2024, 3, 15);
    QTest::newRow("day") << "2024-03-15" << d;
    QTest::newRow("minutes") << "2024-03-15 10:30" << d;
    QTest::newRow("minutes after T") << "2024-03-15T10:30" << d;
    QTest::newRow("seconds") << "2024-03-15 10:30:15" << d;
    QTest::newRow("milliseconds") << "2024-03-15 23:59:59.999" << d;
    QTest::newRow("first day") << "1980-01-01" << QDate(1980, 1, 1);
    QTest::newRow("last day") << "2099-12-31" << QDate(2099, 12, 31);
    QTest::newRow("before the years") << "1979-12-31" << QDate();
    QTest::newRow("after the years") << "2100-01-01" << QDate();
    QTest::newRow("German") << "15.03.2024" << QDate();
    QTest::newRow("five-digit year") << "10000-01-01" << QDate();
    QTest::newRow("negative year") << "-0500-01-01" << QDate();
    QTest::newRow("no such day") << "2024-02-30" << QDate();
    QTest::newRow("no such month") << "2024-13-01" << QDate();
    QTest::newRow("no such hour") << "2024-03-15 24:00" << QDate();
    QTest::newRow("two-digit milliseconds") << "2024-03-15 10:30:15.25" << QDate();
    QTest::newRow("something after") << "2024-03-15x" << QDate();
    QTest::newRow("blank before") << " 2024-03-15" << QDate();
    QTest::newRow("blank after") << "2024-03-15 " << QDate();
    QTest::newRow("one-digit month") << "2024-3-15" << QDate();
    // Full-width digits count as digits in Unicode, so a check that asks only for a digit
    // character would let them through.
    QTest::newRow("other digits") << QString::fromUtf8("２０２４-03-15") << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TstUnlesbareDaten::lesbarerTag() {
    QFETCH(QString, text);
    QFETCH(QDate, tag);
    // The ww:: is needed because the test slot of the same name hides the function inside the
    // class. The same holds for datumAusDatei and isinGueltig below.
    QCOMPARE(ww::lesbarerTag(text), tag);
    // The overload for UTF-8 bytes must give the same day as the one for QString, refused texts
    // included.
    QCOMPARE(ww::lesbarerTag(QByteArrayView(text.toUtf8())), tag);
    // The indexes of rows without a readable day hold every row whose date
    // SQL does not call readable for sure: that is never a date the rule
    // refuses, and it is never unknown (NULL), which NOT (…) would leave out.
    Database db(QStringLiteral(":memory:"), Database::OpenMode::CreateIfMissing);
    // The SQL condition reads a column named datum, so the inner SELECT gives the bound text that
    // name and no table is needed.
    const QVariant sicher =
        db.value(QStringLiteral("SELECT %1 FROM (SELECT :D AS datum);").arg(kSicherLesbarerTag),
                 {{QStringLiteral(":D"), text}});
    QVERIFY(sicher.isValid() && !sicher.isNull());
    // The check goes one way only: what SQL calls readable must be readable for the program. The
    // reverse may fail, as SQL is allowed to be unsure about a date the program accepts.
    if (sicher.toInt() == 1)
        QVERIFY(tag.isValid());
    // The forms the program writes are all readable for sure.
    if (tag.isValid() && !text.contains(u'T'))
        QCOMPARE(sicher.toInt(), 1);
}

void TstUnlesbareDaten::datumAusDatei_data() {
    QTest::addColumn<QString>("feld");
    // A custom type can be a test column only because it is declared as a metatype at the top.
    QTest::addColumn<Datumsspalte>("spalte");
    QTest::addColumn<QString>("gespeichert");
    using enum Datumsspalte;
    QTest::newRow("German day") << "15.03.2024" << Tag << "2024-03-15";
    QTest::newRow("blanks around") << " 15.03.2024 " << Tag << "2024-03-15";
    QTest::newRow("day column drops the time") << "15.03.2024 10:30" << Tag << "2024-03-15";
    QTest::newRow("stored day") << "2024-03-15" << Tag << "2024-03-15";
    QTest::newRow("no time: midnight") << "2024-03-15" << TagZeit << "2024-03-15 00:00";
    QTest::newRow("German with minutes") << "15.03.2024 10:30" << TagZeit << "2024-03-15 10:30";
    QTest::newRow("seconds: long form") << "2024-03-15 10:30:15" << TagZeit << "2024-03-15 10:30:15.000";
    // In Central European time the clocks go from 02:00 to 03:00 on that day, so 02:30 does not
    // exist as a local time. The text must still come back unchanged, which a conversion through
    // local time could not promise.
    QTest::newRow("hour a clock change skips") << "31.03.2024 02:30" << TagZeit << "2024-03-31 02:30";
    QTest::newRow("ISO with T") << "2024-03-15T10:30:15.250" << TagZeit << "2024-03-15 10:30:15.250";
    // An empty result means refused. The date exists in the calendar but lies beyond the readable
    // years, so storing it would create a row the readers leave out.
    QTest::newRow("year 9999") << "31.12.9999" << Tag << "";
    QTest::newRow("before the years") << "31.12.1979" << Tag << "";
    QTest::newRow("one-digit day") << "5.03.2024" << Tag << "";
    QTest::newRow("no such day") << "30.02.2024" << Tag << "";
    QTest::newRow("German with T") << "15.03.2024T10:30" << TagZeit << "";
    QTest::newRow("no such time") << "2024-03-15 10:61" << TagZeit << "";
    QTest::newRow("American") << "03/15/2024" << Tag << "";
    QTest::newRow("word") << "heute" << Tag << "";
    QTest::newRow("empty") << "" << TagZeit << "";
}

void TstUnlesbareDaten::datumAusDatei() {
    QFETCH(QString, feld);
    QFETCH(Datumsspalte, spalte);
    QFETCH(QString, gespeichert);
    QCOMPARE(ww::datumAusDatei(feld, spalte), gespeichert);
}

void TstUnlesbareDaten::isinGueltig_data() {
    QTest::addColumn<QString>("isin");
    QTest::addColumn<bool>("gueltig");
    // With letters counted as numbers from A = 10, the doubled and plain digits before the last
    // place add up to 29, so the check digit is 1 and makes the sum 30. With the 2 of the "wrong
    // check digit" case it would be 31, no multiple of ten.
    QTest::newRow("BASF") << "DE000BASF111" << true;
    QTest::newRow("Apple") << "US0378331005" << true;
    QTest::newRow("letters in the body") << "XF000BTC0017" << true;
    QTest::newRow("wrong check digit") << "DE000BASF112" << false;
    QTest::newRow("lower case") << "de000basf111" << false;
    QTest::newRow("eleven characters") << "DE000BASF11" << false;
    QTest::newRow("thirteen characters") << "DE000BASF1111" << false;
    QTest::newRow("blank around") << " DE000BASF111" << false;
    QTest::newRow("digit first") << "1E000BASF111" << false;
    // The text is still twelve characters long, 5 + 1 + 6, so the length alone does not refuse it.
    // The umlaut case below has twelve characters too.
    QTest::newRow("NUL inside") << QStringLiteral("DE000") + QChar(0) + QStringLiteral("ASF111") << false;
    QTest::newRow("umlaut") << QString::fromUtf8("DE000BÄSF111") << false;
}

void TstUnlesbareDaten::isinGueltig() {
    QFETCH(QString, isin);
    QFETCH(bool, gueltig);
    QCOMPARE(ww::isinGueltig(isin), gueltig);
}

void TstUnlesbareDaten::importSpeichertDieGespeicherteForm_data() {
    QTest::addColumn<CsvArt>("art");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("gespeichert"); // empty: the line is refused
    QTest::newRow("booking, German") << CsvArt::Konten << "15.03.2024"
                                     << "2024-03-15";
    QTest::newRow("booking, stored form") << CsvArt::Konten << "2024-03-15"
                                          << "2024-03-15";
    QTest::newRow("booking with a time") << CsvArt::Konten << "15.03.2024 10:30"
                                         << "2024-03-15";
    QTest::newRow("order, German") << CsvArt::Orders << "15.03.2024 10:30"
                                   << "2024-03-15 10:30";
    QTest::newRow("order, as exported") << CsvArt::Orders << "2024-03-15 10:30"
                                        << "2024-03-15 10:30";
    QTest::newRow("order with seconds") << CsvArt::Orders << "2024-03-15 10:30:15.250"
                                        << "2024-03-15 10:30:15.250";
    QTest::newRow("order, day only") << CsvArt::Orders << "15.03.2024"
                                     << "2024-03-15 00:00";
    QTest::newRow("booking, year 10000") << CsvArt::Konten << "10000-01-01"
                                         << "";
    QTest::newRow("booking, year -500") << CsvArt::Konten << "-0500-01-01"
                                        << "";
    QTest::newRow("booking, year 9999") << CsvArt::Konten << "31.12.9999"
                                        << "";
    QTest::newRow("booking, no such day") << CsvArt::Konten << "30.02.2024"
                                          << "";
    QTest::newRow("booking, empty") << CsvArt::Konten << ""
                                    << "";
    QTest::newRow("order, no such hour") << CsvArt::Orders << "2024-03-15 25:00"
                                         << "";
    QTest::newRow("order, words") << CsvArt::Orders << "gestern"
                                  << "";
}

// The imports of bookings and orders store a date they recognise in the
// form their column holds, which every reader reads, and refuse any other
// with its line and column; nothing of a refused file stays.
void TstUnlesbareDaten::importSpeichertDieGespeicherteForm() {
    QFETCH(CsvArt, art);
    QFETCH(QString, datum);
    QFETCH(QString, gespeichert);
    TestDb t;
    // The columns after the date. They are valid, so the date is the only reason a line can be
    // refused.
    const QByteArray rest = art == CsvArt::Konten
                                ? ";Einzahlung;Comdirect;100;0;;;"
                                : ";Kauf;DE000BASF111;BASF SE;Aktie;1;40;1;0;40;0;0;Comdirect";
    const QByteArray datei = csvKopfzeile(art).toUtf8() + "\r\n2024-01-02" +
                             (art == CsvArt::Orders ? " 09:00" : "") + rest + "\r\n" + datum.toUtf8() + rest +
                             "\r\n";
    const ImportErgebnis e = csvImportieren(*t.db, art, datei);
    const QString tabelle = QString::fromLatin1(csvLayout(art).tabelle);
    if (gespeichert.isEmpty()) {
        QCOMPARE(e.status, ImportErgebnis::Status::Fehler);
        QCOMPARE(e.zeile, 3);
        QVERIFY2(
            importMeldung(e).contains(QStringLiteral("Zeile 3: Spalte 1: \"%1\" ist kein Datum").arg(datum)),
            qPrintable(importMeldung(e)));
        QCOMPARE(t.db->value(QStringLiteral("SELECT count(*) FROM %1;").arg(tabelle)).toInt(), 0);
        return;
    }
    QCOMPARE(e.status, ImportErgebnis::Status::Fertig);
    // The line under test is the last of the file, so its row is looked up by the highest id.
    QCOMPARE(
        t.db->value(QStringLiteral("SELECT datum FROM %1 ORDER BY id DESC LIMIT 1;").arg(tabelle)).toString(),
        gespeichert);
}

void TstUnlesbareDaten::jedeZahlLaesstDieZeileAus_data() {
    QTest::addColumn<QString>("tabelle");
    // A QVariant column, as the cases include NULL and a number besides texts.
    QTest::addColumn<QVariant>("datum");
    QTest::newRow("deposit, German date") << "konto" << QVariant("15.03.2024");
    QTest::newRow("deposit, year 10000") << "konto" << QVariant("10000-01-01");
    QTest::newRow("deposit, year -500") << "konto" << QVariant("-0500-01-01");
    QTest::newRow("deposit, no such day") << "konto" << QVariant("2024-02-30");
    // Begins with a valid day. A reader that looked only at the first ten characters would count
    // this row.
    QTest::newRow("deposit, text after the day") << "konto" << QVariant("2024-03-10 und mehr");
    QTest::newRow("deposit, blank before") << "konto" << QVariant(" 2024-03-10");
    QTest::newRow("deposit, before the years") << "konto" << QVariant("1979-12-31");
    QTest::newRow("deposit, no date") << "konto" << QVariant();
    QTest::newRow("deposit, a number") << "konto" << QVariant(20240310);
    QTest::newRow("order, German date") << "orderbuch" << QVariant("10.03.2024 10:00");
    QTest::newRow("order, year 10000") << "orderbuch" << QVariant("10000-01-01 10:00");
    QTest::newRow("price, German date") << "kurshistorie" << QVariant("10.03.2024");
    QTest::newRow("price, no such day") << "kurshistorie" << QVariant("2024-03-32");
    QTest::newRow("valuation day, no such month") << "depotwert" << QVariant("2024-13-01");
    QTest::newRow("valuation day, German") << "depotwert" << QVariant("10.03.2024");
}

// The book with the extra row gives every figure the book without it gives:
// the value history, the depot's and each broker's IZF (the row's cash,
// which the valuation still counts, left out of the end value too), the
// TTWROR, the positions' rates and the kept prices. The row is named.
void TstUnlesbareDaten::jedeZahlLaesstDieZeileAus() {
    QFETCH(QString, tabelle);
    QFETCH(QVariant, datum);
    Buch ohne, mit;
    zeileEinfuegen(mit.db(), tabelle, datum);
    // Must be read before figuren runs, because the rebuild inserts rows of its own and would move
    // the last id on.
    const qint64 id = mit.db().lastInsertId();
    const QStringList soll = figuren(ohne.db());
    // From 2 January to 1 April 2024 there are 30 + 29 + 31 + 1 = 91 days. The lower bound keeps
    // two nearly empty lists from passing as equal.
    QVERIFY(soll.size() > 60); // every day from 2 January
    QCOMPARE(figuren(mit.db()), soll);

    const QString genannt = tabelle + QLatin1Char(':') + QString::number(id);
    QCOMPARE(liste(unlesbareDaten(mit.db())), genannt);
    QCOMPARE(liste(unlesbareDaten(ohne.db())), QString());
    // The rebuild names what it left out.
    QCOMPARE(liste(wertverlaufAufbauen(mit.db(), {}).uebersprungen), genannt);
    const QStringList befunde = unlesbareDatenBefunde(mit.db());
    QCOMPARE(befunde.size(), 1);
    QVERIFY2(befunde[0].contains(QStringLiteral("(%1, id %2)").arg(tabelle).arg(id)), qPrintable(befunde[0]));
}

// An order the rate cannot place in time leaves its position without a rate
// rather than with one from part of its payments.
void TstUnlesbareDaten::positionMitUnlesbarerOrderOhneRate() {
    Buch b;
    Database& db = b.db();
    // Reads the book anew on each call, so the same expression gives the rate before and after the
    // extra order. The book holds a single position, hence index 0.
    const auto rate = [&db] { return analyseLesen(db, kJetzt.date()).positionen.at(0).izf; };
    // Shows that the rate exists beforehand; otherwise the last check would pass without the new
    // order having any effect.
    QVERIFY(rate().berechenbar);
    // The same ISIN as the position, unlike the extra order in the comparison of figures, which
    // therefore keeps its rates.
    order(db, "20.02.2024 10:00", kBasf, 5, 40, 200);
    QVERIFY(!rate().berechenbar);
}

// A book whose orders and bookings have no readable date: the rebuild
// deletes nothing, writes nothing and says so.
void TstUnlesbareDaten::nachrechnenOhneLesbareDatenBehaeltAlles() {
    TestDb t;
    Database& db = *t.db;
    Clock::set(kJetzt);
    historieAnlegen(db);
    buchung(db, "15.03.2024", "Einzahlung", 1000);
    order(db, "15.03.2024 10:00", kBasf, 1, 40, 40);
    // Marked as nachgerechnet, these are rows the rebuild made itself and would normally replace.
    // Their survival shows that it stops before deleting.
    db.exec("INSERT INTO depotwert (datum, broker, marktwert, cash, einlage, nachgerechnet) VALUES "
            "('2024-03-14', '', 1, 2, 3, 1), ('2024-03-15', '', 4, 5, 6, 1);");
    const QString vorher = tabellenText(db, QStringLiteral("depotwert"));
    const WertverlaufErgebnis e = wertverlaufAufbauen(db, {});
    QCOMPARE(tabellenText(db, QStringLiteral("depotwert")), vorher);
    QVERIFY(e.nichtsLesbar);
    QCOMPARE(e.tage, 0);
    QCOMPARE(liste(e.uebersprungen), QStringLiteral("orderbuch:1 konto:1"));
    QVERIFY2(wertverlaufMeldung(e).contains(
                 QStringLiteral("Keine Order und keine Buchung hat ein lesbares Datum")),
             qPrintable(wertverlaufMeldung(e)));

    // A book without orders and bookings has nothing to work out: its own
    // rows go, and that is no failure.
    db.exec("DELETE FROM konto;");
    db.exec("DELETE FROM orderbuch;");
    // The same stored rows as before, but now there are no orders or bookings at all, so they are
    // removed. The difference lies between dates that cannot be read and nothing there to read.
    const WertverlaufErgebnis leer = wertverlaufAufbauen(db, {});
    QVERIFY(!leer.nichtsLesbar);
    QVERIFY(wertverlaufMeldung(leer).isEmpty());
    QCOMPARE(db.value("SELECT count(*) FROM depotwert;").toInt(), 0);
}

void TstUnlesbareDaten::nachrechnenOhneTagSagtWarum_data() {
    QTest::addColumn<QString>("buchungstag");
    // When true, the test stores valuation rows for 30 March to 1 April, which fits only a first
    // booking on 30 March 2024.
    QTest::addColumn<bool>("bewertet"); // every day since has the valuation's row
    QTest::addColumn<QString>("meldung");
    QTest::newRow("first booking today") << "2024-04-02" << false
                                         << "Kein Tag nachzurechnen: Die erste Order oder Buchung ist vom "
                                            "02.04.2024, nicht vor heute.";
    QTest::newRow("first booking in the future")
        << "2030-01-01" << false
        << "Kein Tag nachzurechnen: Die erste Order oder Buchung ist "
           "vom 01.01.2030, nicht vor heute.";
    QTest::newRow("every day valued") << "2024-03-30" << true
                                      << "Kein Tag nachzurechnen: Jeder Tag vom 30.03.2024 bis gestern hat "
                                         "schon die Werte der Bewertung.";
    QTest::newRow("days worked out") << "2024-03-30" << false << "";
}

// A run of a book with bookings that works out no day says why instead of
// "0 Tag(e)"; none of these is a failure.
void TstUnlesbareDaten::nachrechnenOhneTagSagtWarum() {
    QFETCH(QString, buchungstag);
    QFETCH(bool, bewertet);
    QFETCH(QString, meldung);
    TestDb t;
    Database& db = *t.db;
    Clock::set(kJetzt);
    historieAnlegen(db);
    buchung(db, buchungstag, "Einzahlung", 1000);
    // The rows leave out nachgerechnet, so they count as the valuation's own and the rebuild must
    // keep them. They cover each day from the booking to yesterday, which leaves no day to work
    // out.
    if (bewertet)
        db.exec("INSERT INTO depotwert (datum, broker, marktwert, cash, einlage) VALUES "
                "('2024-03-30', '', 0, 1000, 1000), ('2024-03-31', '', 0, 1000, 1000), "
                "('2024-04-01', '', 0, 1000, 1000);");
    const WertverlaufErgebnis e = wertverlaufAufbauen(db, {});
    QVERIFY(!e.nichtsLesbar);
    // An empty message belongs to the one case with work to do: 30 March, 31 March and 1 April
    // make three days, as today, 2 April, is not included.
    QCOMPARE(e.tage, meldung.isEmpty() ? 3 : 0);
    QCOMPARE(wertverlaufMeldung(e), meldung);
}

// Runs the tests without a GUI application. The moc file is included after it because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstUnlesbareDaten)
#include "tst_unlesbaredaten.moc"
