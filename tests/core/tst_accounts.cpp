/*
 * Tests the booking rules, the account totals, the booking list and the writes to the konto table.
 * Each test that needs data creates its own TestDb, so no test depends on what another one stored.
 * Tests with a _data partner run once per row, and the names in QFETCH must match the columns
 * declared there. Several tests share the figures of Beispiel, so a change to that fixture shifts
 * their expected totals.
 */
#include "accounts/Buchung.h"
#include "accounts/Buchungen.h"
#include "accounts/Buchungsliste.h"
#include "accounts/Kontenuebersicht.h"
#include "settings/Broker.h"
#include "TestDb.h"

#include <cmath>
#include <limits>
#include <optional>
#include <QTest>

// Lets QVariant carry the type, which a test data column needs.
Q_DECLARE_METATYPE(std::optional<double>)

using namespace ww;

namespace {

// Goes through buchungEinfuegen rather than plain SQL, so the sign rule applies: a withdrawal
// passed as 1000 is stored as -1000. Returns the id of the new booking.
qint64 buchen(Database& db, const QString& datum, const QString& art, const QString& konto, double betrag,
              const QString& wp = {}, const QString& isin = {}) {
    Buchung b;
    b.datum = datum;
    b.buchungsart = art;
    b.kontoname = konto;
    b.betrag = betrag;
    b.wertpapier = wp;
    b.isin = isin;
    return buchungEinfuegen(db, b);
}

// Only the broker and the purchase price count for an account; the rest as the schema leaves it.
void position(Database& db, const QString& broker, double kaufpreis) {
    test::positionAnlegen(db, {.isin = "DE0001",
                               .wertpapier = "X",
                               .typ = {},
                               .broker = broker,
                               .kaufpreis = kaufpreis,
                               .datum = "2018-01-01"});
}

// Writes the row by SQL. The fee is passed as a positive number and the totals subtract it, so a
// result of 250 with a fee of 6 adds 244 to the account.
void order(Database& db, const QString& broker, double gv, double gebuehr) {
    db.exec(QStringLiteral("INSERT INTO orderbuch (datum, art, broker, gv, gebuehr) "
                           "VALUES ('2024-01-02 10:00', 'Verkauf', :B, :GV, :F);"),
            {{":B", broker}, {":GV", gv}, {":F", gebuehr}});
}

// Deposits of 10.000 €, one dividend of 50 €, positions bought for 6.000 €,
// orders with a result of 200 € and fees of 10 €, spread over two accounts
// and two years so every filter picks a different part.
struct Beispiel {
    // Must stay declared before db, since members are initialised in this order and db refers to
    // the database that t holds.
    test::TestDb t;
    Database& db = *t.db;
    qint64 einzahlungAlpha, dividendeAlpha, einzahlungBeta;
    Beispiel() {
        db.exec(QStringLiteral("INSERT INTO broker (name) VALUES ('Alpha'), ('Beta');"));
        einzahlungAlpha = buchen(db, "2023-03-01", "Einzahlung", "Alpha", 6000);
        dividendeAlpha = buchen(db, "2024-06-15", "Dividende", "Alpha", 50, "Xetra AG", "DE0001");
        einzahlungBeta = buchen(db, "2024-12-31", "Einzahlung", "Beta", 4000); // last day of the year
        position(db, "Alpha", 4000);
        position(db, "Beta", 2000);
        order(db, "Alpha", 250, 6);
        order(db, "Beta", -50, 4);
    }
};

// Every booking the page's grid shows for the filters, read as one window.
QList<Buchung> buchungen(Database& db, const KontoFilter& filter,
                         Sortierrichtung folge = Sortierrichtung::Absteigend) {
    // List and count must be given the same filter. The count then serves as the window's length,
    // so the window starting at row 0 takes in every match.
    const Fensterliste l = buchungFensterliste(filter, folge);
    const qint64 n = buchungAnzahl(db, filter);
    const QVector<Buchung> rows = buchungFenster(db, l, n, 0, int(n), nullptr, nullptr, nullptr);
    return QList<Buchung>(rows.begin(), rows.end());
}

// Keeps the order of the list, so comparing ids checks both which bookings are shown and how they
// are sorted.
QList<qint64> ids(const QList<Buchung>& list) {
    QList<qint64> r;
    for (const Buchung& b : list)
        r << b.id;
    return r;
}

} // namespace

// Qt Test finds the tests through the private slots and runs them in the order declared here. A
// slot ending in _data only supplies rows for the test of the same name.
class TestAccounts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signRule_data();
    void signRule();
    void taxesNeverNegative_data();
    void taxesNeverNegative();
    void validation_data();
    void validation();
    void dateCell_data();
    void dateCell();

    void totalsExample();
    void totalsFilters_data();
    void totalsFilters();
    void kindsWithoutLineOfTheirOwn_data();
    void kindsWithoutLineOfTheirOwn();
    void totalsRoundToFourDecimals();

    void grid_data();
    void grid();
    void gridReSortsByDate();
    void filterValuesAreData();
    void filterLists();

    void insertRoundTrip();
    void updateRoundTrip();
    void updateOfMissingBookingChangesNothing();
    void amountsBeyondRangeRefused_data();
    void amountsBeyondRangeRefused();
    void deleteBooking();
    void noteOnly();
    void dividendBooking();
};

void TestAccounts::signRule_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<double>("eingabe");
    QTest::addColumn<double>("gespeichert");
    // Withdrawals and fees end up negative whatever sign was typed, interest keeps its sign, and
    // the other kinds listed end up positive.
    const struct {
        const char* art;
        double plus, minus; // what 500 and -500 become
    } kinds[] = {
        {"Auszahlung", -500, -500},    {"Gebühren", -500, -500}, {"Zinsen", 500, -500},
        {"Einzahlung", 500, 500},      {"Dividende", 500, 500},  {"Gutschrift", 500, 500},
        {"Steuerausgleich", 500, 500}, {"", 500, 500}, // no kind chosen yet
    };
    for (const auto& k : kinds) {
        // The names hold umlauts as UTF-8 bytes, so they are decoded explicitly before they become
        // test data.
        const QString art = QString::fromUtf8(k.art);
        QTest::addRow("%s +", k.art) << art << 500.0 << k.plus;
        QTest::addRow("%s -", k.art) << art << -500.0 << k.minus;
        QTest::addRow("%s 0", k.art) << art << 0.0 << 0.0;
        QTest::addRow("%s -0", k.art) << art << -0.0 << 0.0; // a field showing "-0,00"
    }
    QTest::newRow("Zinsen -3,50") << "Zinsen" << -3.5 << -3.5;
    QTest::newRow("Gebühren -20") << "Gebühren" << -20.0 << -20.0;
}

void TestAccounts::signRule() {
    QFETCH(QString, art);
    QFETCH(double, eingabe);
    QFETCH(double, gespeichert);
    const double b = betragNachBuchungsart(art, eingabe);
    QCOMPARE(b, gespeichert);
    // QCOMPARE treats 0.0 and -0.0 as equal, so the sign bit is checked separately. The condition
    // fails for -0.0 alone; a real negative such as -500 passes because it is not zero.
    QVERIFY(!std::signbit(b) || b != 0.0); // never a negative zero
}

// Taxes are stored as an absolute value, whatever the kind of booking: -7.5 and 7.5 both give 7.5.
void TestAccounts::taxesNeverNegative_data() {
    QTest::addColumn<double>("eingabe");
    QTest::addColumn<double>("gespeichert");
    QTest::newRow("negative") << -7.5 << 7.5;
    QTest::newRow("positive") << 7.5 << 7.5;
    QTest::newRow("zero") << 0.0 << 0.0;
}

void TestAccounts::taxesNeverNegative() {
    QFETCH(double, eingabe);
    QFETCH(double, gespeichert);
    QCOMPARE(steuernBetrag(eingabe), gespeichert);
}

void TestAccounts::validation_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("wertpapier");
    QTest::addColumn<QString>("meldung");
    // The enum travels through the table as int, which Qt Test can store without registering
    // another type, and is cast back in the test.
    const int neu = int(BuchungsDialog::Neu);
    const int edit = int(BuchungsDialog::Bearbeiten);
    const QString keineArt = QStringLiteral("Bitte wählen Sie eine Buchungsart aus!");
    const QString keinWp =
        QStringLiteral("Bitte wählen Sie ein Wertpapier aus, damit die Dividendenberechnungen "
                       "korrekt durchgeführt werden können!");
    QTest::newRow("new, no kind") << neu << ""
                                  << "" << keineArt;
    // A security does not make up for the missing kind; the message is still the one about the
    // kind.
    QTest::newRow("new, no kind but a security") << neu << ""
                                                 << "Xetra AG" << keineArt;
    // Unlike a new booking, an existing one may be saved without a kind.
    QTest::newRow("edit, no kind") << edit << ""
                                   << ""
                                   << "";
    QTest::newRow("new, dividend without security") << neu << "Dividende"
                                                    << "" << keinWp;
    QTest::newRow("edit, dividend without security") << edit << "Dividende"
                                                     << "" << keinWp;
    // A name made of blanks counts as no security.
    QTest::newRow("dividend, blanks only") << neu << "Dividende"
                                           << "  " << keinWp;
    QTest::newRow("new, dividend with security") << neu << "Dividende"
                                                 << "Xetra AG"
                                                 << "";
    // A credit needs no security, so the requirement is not one for all incoming money.
    QTest::newRow("credit without security") << neu << "Gutschrift"
                                             << ""
                                             << "";
    QTest::newRow("deposit") << edit << "Einzahlung"
                             << ""
                             << "";
}

void TestAccounts::validation() {
    QFETCH(int, dialog);
    QFETCH(QString, art);
    QFETCH(QString, wertpapier);
    QFETCH(QString, meldung);
    Buchung b;
    b.buchungsart = art;
    b.wertpapier = wertpapier;
    const BuchungsFehler f = pruefeBuchung(b, BuchungsDialog(dialog));
    // An empty message in the table stands for a valid booking. The code and its text are checked
    // separately, which also proves that the code for no error has an empty text.
    QCOMPARE(f == BuchungsFehler::Keiner, meldung.isEmpty());
    QCOMPARE(buchungsFehlerText(f), meldung);
}

// A time of midnight is dropped from the display, any other time is shown with seconds, and text
// that cannot be read as a date passes through unchanged.
void TestAccounts::dateCell_data() {
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("angezeigt");
    QTest::newRow("day") << "2024-03-15"
                         << "15.03.2024";
    QTest::newRow("midnight") << "2024-03-15 00:00:00.000"
                              << "15.03.2024";
    QTest::newRow("with time") << "2024-03-15 10:30"
                               << "15.03.2024 10:30:00";
    QTest::newRow("unreadable") << "15/03/24"
                                << "15/03/24";
}

void TestAccounts::dateCell() {
    QFETCH(QString, gespeichert);
    QFETCH(QString, angezeigt);
    QCOMPARE(datumAnzeige(gespeichert), angezeigt);
}

void TestAccounts::totalsExample() {
    Beispiel b;
    const Kontenuebersicht k = kontenuebersicht(b.db, {});
    // Bookings of 6,000 + 50 + 4,000 make 10,050. Less 6,000 of capital, plus 200 from orders and
    // less 10 in fees, that leaves 4,240.
    QCOMPARE(k.kontenstand, std::optional<double>(4240.0));
    QCOMPARE(k.investiertesKapital, std::optional<double>(6000.0));
    QCOMPARE(k.einAuszahlungen, 10000.0);
    QCOMPARE(k.dividenden, 50.0);
    QCOMPARE(k.zinsen, 0.0);
}

void TestAccounts::totalsFilters_data() {
    QTest::addColumn<QString>("konto");
    QTest::addColumn<QString>("jahr");
    QTest::addColumn<double>("einAus");
    QTest::addColumn<double>("dividenden");
    QTest::addColumn<std::optional<double>>("kapital");
    QTest::addColumn<std::optional<double>>("kontenstand");
    // Capital and balance are expected to be empty as soon as a year is chosen, with or without an
    // account. Empty differs from 0.0, which is a real result.
    const std::optional<double> none;
    // Alpha: 6.050 − 4.000 + 250 − 6; Beta: 4.000 − 2.000 − 50 − 4.
    QTest::newRow("account Alpha") << "Alpha"
                                   << "" << 6000.0 << 50.0 << std::optional(4000.0) << std::optional(2294.0);
    QTest::newRow("account Beta") << "Beta"
                                  << "" << 4000.0 << 0.0 << std::optional(2000.0) << std::optional(1946.0);
    // An account name without any rows gives zeros, not empty values, because no year is set.
    QTest::newRow("account without bookings") << "Gamma"
                                              << "" << 0.0 << 0.0 << std::optional(0.0) << std::optional(0.0);
    // The 4,000 were paid in on 31 December, so this row fails if the last day of the year is left
    // out.
    QTest::newRow("year 2024") << ""
                               << "2024" << 4000.0 << 50.0 << none << none;
    QTest::newRow("year 2023") << ""
                               << "2023" << 6000.0 << 0.0 << none << none;
    QTest::newRow("year without bookings") << ""
                                           << "2019" << 0.0 << 0.0 << none << none;
    // Alpha's deposit dates from 2023, so only the dividend of 2024 is left.
    QTest::newRow("Alpha in 2024") << "Alpha"
                                   << "2024" << 0.0 << 50.0 << none << none;
    QTest::newRow("Beta in 2024") << "Beta"
                                  << "2024" << 4000.0 << 0.0 << none << none;
    QTest::newRow("Beta in 2023") << "Beta"
                                  << "2023" << 0.0 << 0.0 << none << none;
}

void TestAccounts::totalsFilters() {
    QFETCH(QString, konto);
    QFETCH(QString, jahr);
    QFETCH(double, einAus);
    QFETCH(double, dividenden);
    QFETCH(std::optional<double>, kapital);
    QFETCH(std::optional<double>, kontenstand);
    Beispiel b;
    // An empty account or year means no restriction, so the rows can leave either one blank.
    const Kontenuebersicht k = kontenuebersicht(b.db, {konto, jahr});
    QCOMPARE(k.einAuszahlungen, einAus);
    QCOMPARE(k.dividenden, dividenden);
    QCOMPARE(k.investiertesKapital, kapital);
    QCOMPARE(k.kontenstand, kontenstand);
}

// Each row gives the amount as typed and the change it should cause in the balance, the interest
// and the deposits. A fee of 5 lowers only the balance, while a withdrawal of 1,000 lowers the
// balance and the deposits alike.
void TestAccounts::kindsWithoutLineOfTheirOwn_data() {
    QTest::addColumn<QString>("art");
    QTest::addColumn<double>("eingabe");
    QTest::addColumn<double>("kontenstandDelta");
    QTest::addColumn<double>("zinsenDelta");
    QTest::addColumn<double>("einAusDelta");
    QTest::newRow("Gebühren") << "Gebühren" << 5.0 << -5.0 << 0.0 << 0.0;
    QTest::newRow("Gutschrift") << "Gutschrift" << 20.0 << 20.0 << 0.0 << 0.0;
    QTest::newRow("Steuerausgleich") << "Steuerausgleich" << 7.5 << 7.5 << 0.0 << 0.0;
    QTest::newRow("negative Zinsen") << "Zinsen" << -3.5 << -3.5 << -3.5 << 0.0;
    QTest::newRow("Auszahlung") << "Auszahlung" << 1000.0 << -1000.0 << 0.0 << -1000.0;
}

void TestAccounts::kindsWithoutLineOfTheirOwn() {
    QFETCH(QString, art);
    QFETCH(double, eingabe);
    QFETCH(double, kontenstandDelta);
    QFETCH(double, zinsenDelta);
    QFETCH(double, einAusDelta);
    Beispiel b;
    // Comparing before and after keeps the table free of the fixture's own totals. No year is set
    // in either call, so the balance and the capital hold a value and may be dereferenced.
    const Kontenuebersicht vorher = kontenuebersicht(b.db, {});
    buchen(b.db, "2024-07-01", art, "Alpha", eingabe);
    const Kontenuebersicht nachher = kontenuebersicht(b.db, {});
    QCOMPARE(*nachher.kontenstand, *vorher.kontenstand + kontenstandDelta);
    QCOMPARE(nachher.zinsen, vorher.zinsen + zinsenDelta);
    QCOMPARE(nachher.einAuszahlungen, vorher.einAuszahlungen + einAusDelta);
    QCOMPARE(nachher.dividenden, vorher.dividenden);
    QCOMPARE(nachher.investiertesKapital, vorher.investiertesKapital);
    // The other account does not see it.
    QCOMPARE(kontenuebersicht(b.db, {"Beta", ""}).kontenstand, std::optional(1946.0));
}

// QCOMPARE accepts tiny relative differences between doubles, so the sums are compared with == and
// printed with 17 digits on failure.
void TestAccounts::totalsRoundToFourDecimals() {
    test::TestDb t;
    Database& db = *t.db;
    // Two deposits of 0.33333 add up to 0.66666, rounded to 0.6667. Rounding each one first would
    // give only 0.6666, so the inserts must keep the extra decimals.
    buchen(db, "2024-01-01", "Einzahlung", "A", 0.33333);
    buchen(db, "2024-01-02", "Einzahlung", "A", 0.33333);
    // Each amount alone would round to zero; the sum of 0.00008 rounds to 0.0001.
    buchen(db, "2024-01-03", "Zinsen", "A", 0.00004);
    buchen(db, "2024-01-04", "Zinsen", "A", 0.00004);
    // Rounded to 0.0001 before it is subtracted. Rounding only the final difference, 0.66674 -
    // 0.00006 = 0.66668, would give 0.6667 instead of the 0.6666 expected below.
    position(db, "A", 0.00006);
    const Kontenuebersicht k = kontenuebersicht(db, {});
    // Exact comparisons: a sum left unrounded differs in the last digits.
    QVERIFY2(k.einAuszahlungen == 0.6667, qPrintable(QString::number(k.einAuszahlungen, 'g', 17)));
    QVERIFY2(k.zinsen == 0.0001, qPrintable(QString::number(k.zinsen, 'g', 17)));
    QVERIFY(*k.investiertesKapital == 0.0001);
    // All bookings 0,66674 → 0,6667, less the capital 0,0001: each part is
    // rounded before the difference, as the panel shows them.
    QVERIFY2(*k.kontenstand == 0.6666, qPrintable(QString::number(*k.kontenstand, 'g', 17)));
}

void TestAccounts::grid_data() {
    QTest::addColumn<QString>("konto");
    QTest::addColumn<QString>("jahr");
    QTest::addColumn<QStringList>("daten"); // newest first
    QTest::newRow("all") << ""
                         << ""
                         << QStringList{"2025-01-01", "2024-12-31", "2024-06-15", "2024-01-01", "2023-12-31"};
    // The bookings of 31 December 2023 and 1 January 2025 lie one day outside the year, so an
    // error of one day at either end shows up here.
    QTest::newRow("year, both ends") << ""
                                     << "2024" << QStringList{"2024-12-31", "2024-06-15", "2024-01-01"};
    QTest::newRow("account") << "Alpha"
                             << "" << QStringList{"2025-01-01", "2024-06-15", "2023-12-31"};
    QTest::newRow("account and year") << "Alpha"
                                      << "2024" << QStringList{"2024-06-15"};
    // Beta has bookings, but none in 2023, so both conditions must hold at once.
    QTest::newRow("no match") << "Beta"
                              << "2023" << QStringList{};
    QTest::newRow("year outside the list") << ""
                                           << "2031" << QStringList{};
}

void TestAccounts::grid() {
    QFETCH(QString, konto);
    QFETCH(QString, jahr);
    QFETCH(QStringList, daten);
    test::TestDb t;
    Database& db = *t.db;
    // Inserted out of date order, so the order must come from the query.
    buchen(db, "2024-06-15", "Einzahlung", "Alpha", 1);
    buchen(db, "2023-12-31", "Einzahlung", "Alpha", 2);
    buchen(db, "2025-01-01", "Einzahlung", "Alpha", 3);
    buchen(db, "2024-12-31", "Einzahlung", "Beta", 4);
    buchen(db, "2024-01-01", "Einzahlung", "Beta", 5);
    QStringList actual;
    // The dates are compared as a list, so a wrong order fails just like a missing booking.
    for (const Buchung& b : buchungen(db, {konto, jahr}))
        actual << b.datum;
    QCOMPARE(actual, daten);
}

void TestAccounts::gridReSortsByDate() {
    Beispiel b;
    // Newest first: 2024-12-31, 2024-06-15, 2023-03-01. The ascending list is this one reversed,
    // and the default order must equal the descending one.
    const QList<qint64> neueste{b.einzahlungBeta, b.dividendeAlpha, b.einzahlungAlpha};
    QCOMPARE(ids(buchungen(b.db, {})), neueste);
    QList<qint64> aelteste(neueste.rbegin(), neueste.rend());
    QCOMPARE(ids(buchungen(b.db, {}, Sortierrichtung::Aufsteigend)), aelteste);
    QCOMPARE(ids(buchungen(b.db, {}, Sortierrichtung::Absteigend)), neueste);
    // The re-sort keeps the filters.
    QCOMPARE(ids(buchungen(b.db, {"Alpha", ""}, Sortierrichtung::Aufsteigend)),
             (QList<qint64>{b.einzahlungAlpha, b.dividendeAlpha}));

    // Bookings of the same day keep one order on every fill.
    const qint64 spaeter = buchen(b.db, "2024-06-15", "Zinsen", "Alpha", 1);
    const QList<Buchung> list = buchungen(b.db, {"", "2024"});
    QCOMPARE(ids(list), (QList<qint64>{b.einzahlungBeta, spaeter, b.dividendeAlpha}));
}

void TestAccounts::filterValuesAreData() {
    test::TestDb t;
    Database& db = *t.db;
    // Contains both kinds of quote and an SQL statement. It works as an account name only if the
    // value is bound or escaped and never pasted into the query as it is.
    const QString name = QStringLiteral("O'Neil \"Bank\"); DROP TABLE konto; --");
    const qint64 id = buchen(db, "2024-05-05", "Einzahlung", name, 100);
    // These two names are beginnings of the long one, so a filter that cut the name at a quote
    // would pick up the wrong booking.
    buchen(db, "2024-05-06", "Einzahlung", "O", 1);
    buchen(db, "2024-05-07", "Einzahlung", "O'Neil", 2);
    position(db, name, 30);
    order(db, name, 5, 1);

    QCOMPARE(ids(buchungen(db, {name, ""})), QList<qint64>{id});
    QCOMPARE(ids(buchungen(db, {name, "2024"})), QList<qint64>{id});
    const Kontenuebersicht k = kontenuebersicht(db, {name, ""});
    QCOMPARE(k.einAuszahlungen, 100.0);
    QCOMPARE(k.kontenstand, std::optional(100.0 - 30 + 5 - 1));
    // A year text that is no year matches nothing and breaks nothing.
    QVERIFY(buchungen(db, {"", "2024' OR '1'='1"}).isEmpty());
    QCOMPARE(kontenuebersicht(db, {"", "2024' OR '1'='1"}).einAuszahlungen, 0.0);
    // Three bookings went in; finding them all shows that neither the name nor the year text ran
    // as SQL.
    QCOMPARE(db.value("SELECT count(*) FROM konto;").toInt(), 3);
}

void TestAccounts::filterLists() {
    test::TestDb t;
    Database& db = *t.db;
    QVERIFY(brokerNamen(db).isEmpty());
    QVERIFY(!hatBuchungen(db));
    db.exec("INSERT INTO broker (name) VALUES ('comdirect'), ('Zeta'), ('Alpha');");
    // The order ignores case. A plain comparison by character code would put "comdirect" after
    // "Zeta".
    QCOMPARE(brokerNamen(db), (QStringList{"Alpha", "comdirect", "Zeta"}));

    // For a date in 2026 the list runs from 2018 to 2030 inclusive, which makes 13 years.
    const QStringList jahre = jahreFilterListe(QDate(2026, 12, 15));
    QCOMPARE(jahre.size(), 13);
    QCOMPARE(jahre.first(), QStringLiteral("2018"));
    QCOMPARE(jahre.last(), QStringLiteral("2030"));
    // After 2030 the filter keeps offering the current year, as the year box does.
    QCOMPARE(jahreFilterListe(QDate(2033, 1, 1)).last(), QStringLiteral("2033"));

    buchen(db, "2024-05-05", "Einzahlung", "Alpha", 1);
    QVERIFY(hatBuchungen(db));
}

void TestAccounts::insertRoundTrip() {
    test::TestDb t;
    Database& db = *t.db;
    Buchung b;
    b.setzeDatum(QDate(2024, 3, 15));
    b.buchungsart = "Auszahlung";
    b.kontoname = "Alpha";
    b.betrag = 500; // the sign rule holds for every write
    b.steuern = -7.5;
    b.isin = "DE000A1EWWW0";
    b.wertpapier = "Xetra AG";
    b.notiz = "Miete 'März'";
    const qint64 id = buchungEinfuegen(db, b);
    QVERIFY(id > 0);

    // Reads the row by SQL, so a mistake made alike in saving and loading cannot hide. The stored
    // values show the sign rules at work: 500 became -500 and taxes of -7.5 became 7.5. The window
    // count covers the rows left by the WHERE clause, hence the 1 at the end.
    QCOMPARE(test::rowText(db,
                           "SELECT datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, notiz, "
                           "count(*) OVER () FROM konto WHERE id = :ID;",
                           {{":ID", id}}),
             QStringLiteral("2024-03-15|Auszahlung|Alpha|-500|7.5|DE000A1EWWW0|Xetra AG|Miete 'März'|1"));

    const auto geladen = buchungLaden(db, id);
    QVERIFY(geladen.has_value());
    QCOMPARE(geladen->id, id);
    QCOMPARE(geladen->datumAlsDatum(), QDate(2024, 3, 15));
    QCOMPARE(geladen->betrag, -500.0);
    QCOMPARE(geladen->notiz, b.notiz);
    // An id that does not exist gives an empty result, so callers must check before they
    // dereference it.
    QVERIFY(!buchungLaden(db, id + 1).has_value());

    // A booking without account or security is stored as it is.
    Buchung leer;
    leer.setzeDatum(QDate(2024, 1, 1));
    leer.buchungsart = "Gutschrift";
    const auto zurueck = buchungLaden(db, buchungEinfuegen(db, leer));
    QVERIFY(zurueck && zurueck->kontoname.isEmpty() && zurueck->wertpapier.isEmpty() &&
            zurueck->betrag == 0.0);
}

void TestAccounts::updateRoundTrip() {
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = buchen(db, "2024-03-15", "Einzahlung", "Alpha", 100);
    const qint64 other = buchen(db, "2024-03-16", "Einzahlung", "Alpha", 200);
    // Written by SQL to plant more decimals than loading returns, which makes the rounding visible
    // below.
    db.exec("UPDATE konto SET betrag = 12.345678 WHERE id = :ID;", {{":ID", other}});

    Buchung b = *buchungLaden(db, id);
    b.setzeDatum(QDate(2023, 12, 1));
    b.buchungsart = "Gebühren";
    b.kontoname = "Beta";
    // Entered as a positive number; since the kind is now a fee, it must come back as -9.99. The
    // update applies the same sign rule as the insert.
    b.betrag = 9.99;
    b.steuern = 1.5;
    b.isin = "DE0001";
    b.wertpapier = "Y";
    b.notiz = "Depotgebühr";
    QVERIFY(buchungAendern(db, b));

    const Buchung n = *buchungLaden(db, id);
    QCOMPARE(n.datum, QStringLiteral("2023-12-01"));
    QCOMPARE(n.buchungsart, QStringLiteral("Gebühren"));
    QCOMPARE(n.kontoname, QStringLiteral("Beta"));
    QCOMPARE(n.betrag, -9.99);
    QCOMPARE(n.steuern, 1.5);
    QCOMPARE(n.isin, QStringLiteral("DE0001"));
    QCOMPARE(n.wertpapier, QStringLiteral("Y"));
    QCOMPARE(n.notiz, QStringLiteral("Depotgebühr"));
    // The other booking is untouched; the dialog is prefilled with four decimals.
    QCOMPARE(db.value("SELECT betrag FROM konto WHERE id = :ID;", {{":ID", other}}).toDouble(), 12.345678);
    QCOMPARE(buchungLaden(db, other)->betrag, 12.3457);

    // An imported booking with a time keeps only its day when saved again.
    db.exec("UPDATE konto SET datum = '2024-05-05 10:30' WHERE id = :ID;", {{":ID", other}});
    QVERIFY(buchungAendern(db, *buchungLaden(db, other)));
    QCOMPARE(buchungLaden(db, other)->datum, QStringLiteral("2024-05-05"));
}

void TestAccounts::updateOfMissingBookingChangesNothing() {
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = buchen(db, "2024-03-15", "Einzahlung", "Alpha", 100);
    Buchung b = *buchungLaden(db, id);
    // The table holds a single booking, so the next id is sure to be unused.
    b.id = id + 1;
    b.betrag = 1;
    // Both writes report false when no row has the id. Neither may fall back to inserting one,
    // which the count at the end confirms.
    QVERIFY(!buchungAendern(db, b));
    QVERIFY(!notizAendern(db, id + 1, "x"));
    QCOMPARE(buchungLaden(db, id)->betrag, 100.0);
    QCOMPARE(db.value("SELECT count(*) FROM konto;").toInt(), 1);
}

void TestAccounts::amountsBeyondRangeRefused_data() {
    QTest::addColumn<double>("betrag");
    QTest::addColumn<double>("steuern");
    QTest::addColumn<int>("fehler");
    // Infinity, NaN and finite numbers beyond the limit are all refused. NaN needs its own row
    // because every ordered comparison with it is false, so a test for "greater than the limit"
    // alone would let it through.
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("amount 1e200") << 1e200 << 0.0 << int(BuchungsFehler::BetragAusserhalb);
    QTest::newRow("amount -inf") << -inf << 0.0 << int(BuchungsFehler::BetragAusserhalb);
    QTest::newRow("amount NaN") << std::nan("") << 0.0 << int(BuchungsFehler::BetragAusserhalb);
    // The amount is valid here, so the message has to name the taxes.
    QTest::newRow("taxes above 10^13") << 5.0 << 1.1e13 << int(BuchungsFehler::SteuernAusserhalb);
    // The limit itself is still allowed, and it applies to negative amounts as well.
    QTest::newRow("amount at 10^13") << -1e13 << 0.0 << int(BuchungsFehler::Keiner);
}

void TestAccounts::amountsBeyondRangeRefused() {
    QFETCH(double, betrag);
    QFETCH(double, steuern);
    QFETCH(int, fehler);
    test::TestDb t;
    Database& db = *t.db;
    const qint64 id = buchen(db, "2024-03-15", "Einzahlung", "Alpha", 100);
    Buchung b = *buchungLaden(db, id);
    b.betrag = betrag;
    b.steuern = steuern;
    QCOMPARE(pruefeBuchung(b, BuchungsDialog::Bearbeiten), BuchungsFehler(fehler));
    const bool refused = BuchungsFehler(fehler) != BuchungsFehler::Keiner;
    if (refused)
        QVERIFY(
            buchungsFehlerText(BuchungsFehler(fehler)).endsWith("liegt außerhalb des zulässigen Bereichs!"));
    // The writes refuse them whatever the caller checked.
    QCOMPARE(buchungAendern(db, b), !refused);
    QCOMPARE(buchungEinfuegen(db, b) == 0, refused);
    // In the accepted case the insert adds a second row although b already carries an id, so the
    // count is 2. In a refused case only the first booking remains.
    QCOMPARE(db.value("SELECT count(*) FROM konto;").toInt(), refused ? 1 : 2);
    if (refused)
        QCOMPARE(buchungLaden(db, id)->betrag, 100.0);
}

void TestAccounts::deleteBooking() {
    Beispiel b;
    QVERIFY(buchungLoeschen(b.db, b.dividendeAlpha));
    QVERIFY(!buchungLaden(b.db, b.dividendeAlpha).has_value());
    QCOMPARE(ids(buchungen(b.db, {})), (QList<qint64>{b.einzahlungBeta, b.einzahlungAlpha}));
    // 4,240 less the deleted dividend of 50.
    QCOMPARE(kontenuebersicht(b.db, {}).kontenstand, std::optional(4190.0));
    // No selected booking (e.g. a filter left the grid empty): nothing is removed.
    QVERIFY(!buchungLoeschen(b.db, 0));
    // Deleting the same booking a second time finds no row and reports false.
    QVERIFY(!buchungLoeschen(b.db, b.dividendeAlpha));
    QCOMPARE(b.db.value("SELECT count(*) FROM konto;").toInt(), 2);
}

void TestAccounts::noteOnly() {
    Beispiel b;
    const Buchung vorher = *buchungLaden(b.db, b.dividendeAlpha);
    // The quote would end a string pasted into SQL, and the rest would empty the table. The note
    // has to come back character for character.
    const QString notiz = QStringLiteral("Sonderdividende'; DELETE FROM konto; --");
    QVERIFY(notizAendern(b.db, b.dividendeAlpha, notiz));
    const Buchung nachher = *buchungLaden(b.db, b.dividendeAlpha);
    QCOMPARE(nachher.notiz, notiz);
    // Changing the note must leave the other fields of the booking alone, and the notes of other
    // bookings too.
    QCOMPARE(nachher.datum, vorher.datum);
    QCOMPARE(nachher.betrag, vorher.betrag);
    QCOMPARE(nachher.wertpapier, vorher.wertpapier);
    QCOMPARE(buchungLaden(b.db, b.einzahlungAlpha)->notiz, QString());
    // An empty text clears the note and still counts as a successful change.
    QVERIFY(notizAendern(b.db, b.dividendeAlpha, QString()));
    QCOMPARE(buchungLaden(b.db, b.dividendeAlpha)->notiz, QString());
    QCOMPARE(b.db.value("SELECT count(*) FROM konto;").toInt(), 3);
}

void TestAccounts::dividendBooking() {
    Beispiel b;
    Buchung d;
    d.setzeDatum(QDate(2024, 3, 15));
    d.buchungsart = "Einzahlung"; // the dialog's kind is fixed
    d.kontoname = "Beta";
    d.betrag = 12.34;
    d.steuern = 3.21;
    d.isin = "US0378331005";
    d.wertpapier = "Apple";
    // dividendeBuchen replaces the kind set above with "Dividende", applies the absolute value to
    // amount and taxes, and returns the new id.
    const qint64 id = dividendeBuchen(b.db, d);
    const Buchung n = *buchungLaden(b.db, id);
    QCOMPARE(n.datum, QStringLiteral("2024-03-15"));
    QCOMPARE(n.buchungsart, QStringLiteral("Dividende"));
    QCOMPARE(n.kontoname, QStringLiteral("Beta"));
    QCOMPARE(n.betrag, 12.34);
    QCOMPARE(n.steuern, 3.21);
    QCOMPARE(n.isin, QStringLiteral("US0378331005"));
    QCOMPARE(n.wertpapier, QStringLiteral("Apple"));
    QCOMPARE(n.notiz, QString());
    // Beta had no dividends in the fixture, so the total is this booking alone.
    QCOMPARE(kontenuebersicht(b.db, {"Beta", ""}).dividenden, 12.34);

    // Zero is stored like any other booking; a negative entry is still money in.
    d.betrag = 0;
    d.steuern = 0;
    QVERIFY(buchungLaden(b.db, dividendeBuchen(b.db, d)).has_value());
    d.betrag = -5;
    d.steuern = -1;
    const Buchung neg = *buchungLaden(b.db, dividendeBuchen(b.db, d));
    QCOMPARE(neg.betrag, 5.0);
    QCOMPARE(neg.steuern, 1.0);
    // 12.34 + 0 + 5 = 17.34, so the entry typed as -5 raises the total.
    QCOMPARE(kontenuebersicht(b.db, {"Beta", ""}).dividenden, 17.34);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAccounts)
#include "tst_accounts.moc"
