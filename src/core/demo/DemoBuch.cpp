/*
 * Fills a book with made-up securities, prices, orders, bookings and savings plans.
 * demoBuchAnlegen opens the transaction and runs one Erzeuger, whose steps build on the rows of
 * earlier ones: securities first, then prices and trades, then deposits worked out from the
 * orders. Random choices come from a single seeded generator, so they depend on the seed and on
 * the order of the calls. Prices come from a formula per security, so its orders, price history
 * and current price lie on the same curve.
 */
#include "demo/DemoBuch.h"

#include "historie/HistorieTabellen.h"
#include "historie/Kurshistorie.h"
#include "historie/Wertverlauf.h"

#include "accounts/Buchung.h"
#include "accounts/Buchungen.h"
#include "common/Clock.h"
#include "common/Formats.h"
#include "db/Database.h"
#include "db/GrosserCache.h"
#include "db/Indexes.h"
#include "db/Schema.h"
#include "depot/Kauf.h"
#include "depot/Verkauf.h"
#include "settings/Broker.h"
#include "settings/Wertpapiere.h"

#include <algorithm>
#include <cmath>
#include <QHash>
#include <QRandomGenerator>
#include <vector>

namespace ww {

namespace {

// Names that fit their type, in the order of the type list.
const char* const kNamen[][4] = {
    {"Nordlicht Energie", "Alpenblick Versicherung", "Hansekontor Logistik", "Rheintal Chemie"},
    {"Hebel Long DAX", "Turbo Short Gold", "Discount Zertifikat Euro", "Bonus Zertifikat Stahl"},
    {"Welt Aktien Index", "Europa Dividenden", "Schwellenländer Mix", "Technologie Select"},
    {"Gold Physisch", "Silber Physisch", "Rohstoff Korb", "Platin Physisch"},
    {"Zins Global Fonds", "Mischfonds Ausgewogen", "Immobilienfonds Europa", "Mittelstand Fonds"},
    {"Bitmünze", "Äthermünze", "Sonnenmünze", "Kettenglied"},
    {"Trendfolger Wikifolio", "Dividendenjäger Wikifolio", "Qualität & Wert", "Nebenwerte Deutschland"},
};

// The names serve as brokers of the positions and as account names of the bookings, and
// kontobewegungen matches the two by text. los() creates the first one with the flag set that the
// others lack.
const QStringList kBroker = {QStringLiteral("Comdirect"), QStringLiteral("Trade Republic"),
                             QStringLiteral("Scalable Capital")};

// A security together with the parameters of its price curve. Only the first three fields go into
// the book; the others live as long as the run and let kursAm work out the price of any day again.
struct DemoWertpapier {
    QString name;
    QString isin;
    QString typ;
    double startkurs = 0;
    double drift = 0; // yearly
    double schwankung = 0;
};

// The source of all random choices in a run. Values depend on how many draws came before, so an
// added, removed or moved call changes everything generated after it for the same seed.
class Zufall {
public:
    explicit Zufall(quint32 seed) : m_gen(seed) {}
    // generateDouble stays below 1, so von can occur and bis is the open end, apart from rounding.
    double zahl(double von, double bis) { return von + (bis - von) * m_gen.generateDouble(); }
    // Both ends are included: bounded excludes its argument, so ganz(1, 5) draws 0 to 4 and adds
    // 1. bis must not be less than von.
    int ganz(int von, int bis) { return von + int(m_gen.bounded(quint32(bis - von + 1))); }
    bool chance(double p) { return m_gen.generateDouble() < p; }

private:
    QRandomGenerator m_gen;
};

// Each branch makes exactly one draw, so changing the range of one type leaves the later draws
// where they were.
double startkursFuer(const QString& typ, Zufall& z) {
    if (typ == QLatin1String("Krypto"))
        return z.zahl(0.5, 40000);
    if (typ == QLatin1String("Derivat"))
        return z.zahl(1, 15);
    if (typ == QLatin1String("Wikifolio"))
        return z.zahl(100, 300);
    return z.zahl(15, 250);
}

// Two letters for the country, "000D" and the number on five digits make 11 characters; the check
// digit follows. Number 1 of type "Aktie" starts as "DE000D00001". Numbers above 99999 would make
// the text longer.
QString isinFuer(int nr, const QString& typ) {
    const QString land = typ == QLatin1String("ETF") || typ == QLatin1String("ETP") ? QStringLiteral("IE")
                         : typ == QLatin1String("Fond")                             ? QStringLiteral("LU")
                                                                                    : QStringLiteral("DE");
    const QString rumpf = land + QStringLiteral("000D%1").arg(nr, 5, 10, QLatin1Char('0'));
    return rumpf + isinPruefziffer(rumpf);
}

// The price on a day: a steady trend with a wave, so charts and results vary.
double kursAm(const DemoWertpapier& w, const QDate& start, const QDate& tag) {
    // On the start day both the exponent and the sine are 0, so the price is startkurs. Later the
    // wave moves it by at most the share schwankung around the trend, with a full swing about
    // every 1.2 years (2π / 5.3). The result is rounded to four decimals.
    const double jahre = start.daysTo(tag) / 365.25;
    const double kurs =
        w.startkurs * std::exp(w.drift * jahre) * (1.0 + w.schwankung * std::sin(jahre * 5.3));
    return std::round(kurs * 10000.0) / 10000.0;
}

// Only the date and time texts are stored; without a time zone no local-time
// lookup runs for each of the tens of thousands of orders (trading hours meet
// no change of clocks).
QDateTime handelszeit(const QDate& tag, Zufall& z) {
    return QDateTime(tag, QTime(z.ganz(9, 17), z.ganz(0, 59), z.ganz(0, 59)), Qt::UTC);
}

class Erzeuger {
public:
    // m_start is computed from m_heute, and members are initialised in the order of their
    // declaration, so m_heute must stay declared before it. Fewer than one year counts as one;
    // positionHandeln needs that span.
    Erzeuger(Database& db, const DemoParameter& p)
        : m_db(db), m_kurse(db), m_p(p), m_z(p.seed), m_heute(Clock::today()),
          m_start(m_heute.addYears(-std::max(1, p.jahre))) {}

    // The order of the steps counts: trades need the securities, and kontobewegungen reads the
    // finished orders. With 20 open positions, 10 closed ones and 5 watchlist entries follow, 35
    // securities in all: indexes 0 to 19 stay open, 20 to 29 are sold off, and 30 to 34 are never
    // traded.
    DemoUmfang los() {
        for (int i = 0; i < kBroker.size(); ++i)
            brokerAnlegen(m_db, kBroker[i], i == 0);
        const int offen = std::max(0, m_p.positionen);
        const int geschlossen = offen / 2;
        const int nurWatchlist = 5;
        for (int i = 0; i < offen + geschlossen + nurWatchlist; ++i)
            m_wp.push_back(wertpapierErzeugen(i));
        for (const DemoWertpapier& w : m_wp)
            kursverlauf(w);
        for (int i = 0; i < offen + geschlossen; ++i)
            positionHandeln(m_wp[size_t(i)], kBroker[i % kBroker.size()], i >= offen);
        for (int i = offen + geschlossen; i < int(m_wp.size()); ++i)
            aufWatchlist(m_wp[size_t(i)]);
        kontobewegungen();
        sparplaene();
        m_umfang.wertpapiere = int(m_wp.size());
        // This is the number asked for, not a count of depot rows; the counts of orders and
        // bookings grow only with entries that were accepted.
        m_umfang.positionen = offen;
        return m_umfang;
    }

private:
    DemoWertpapier wertpapierErzeugen(int i) {
        DemoWertpapier w;
        const int typen = int(securityTypes().size());
        const int proTyp = int(std::size(kNamen[0]));
        w.typ = securityTypes()[i % typen];
        // The type changes with each security and the name after each round of seven types: index
        // 9 is the second ETF, "Europa Dividenden". After 28 securities the names repeat with a
        // number, so index 28 is "Nordlicht Energie 2".
        w.name = QString::fromUtf8(kNamen[i % typen][(i / typen) % proTyp]);
        if (i >= typen * proTyp)
            w.name += QStringLiteral(" %1").arg(i / (typen * proTyp) + 1);
        w.isin = isinFuer(i + 1, w.typ);
        w.startkurs = startkursFuer(w.typ, m_z);
        w.drift = m_z.zahl(-0.15, 0.25);
        w.schwankung = m_z.zahl(0.02, 0.2);
        wertpapierAnlegen(m_db, w.name, w.isin, w.typ, QString());
        return w;
    }

    // A price a week along the security's own path, and today's, as a
    // price update would have kept them; the orders add the prices they paid.
    void kursverlauf(const DemoWertpapier& w) {
        std::vector<KursPunkt> punkte;
        // The loop stops before today, so today's price is added exactly once even when the weekly
        // steps would land on it. A span of 365 days gives 53 weekly points and today's.
        for (QDate tag = m_start; tag < m_heute; tag = tag.addDays(7))
            punkte.push_back({tag, kursAm(w, m_start, tag)});
        punkte.push_back({m_heute, kursAm(w, m_start, m_heute)});
        m_kurse.verlaufMerken(w.isin, punkte);
    }

    void kaufen(const DemoWertpapier& w, const QString& broker, const QDate& tag, double betrag) {
        Kauf k;
        k.datum = handelszeit(tag, m_z);
        k.broker = broker;
        k.wertpapier = w.name;
        k.isin = w.isin;
        k.typ = w.typ;
        k.kurs = kursFeld(kursAm(w, m_start, tag));
        k.stueck = stueckFeld(betrag / k.kurs, w.typ);
        // An amount too small for the price can leave no quantity after stueckFeld; such a buy is
        // dropped before the fee is drawn.
        if (k.stueck <= 0)
            return;
        k.preis = kaufPreis(k.stueck, k.kurs, w.typ);
        k.gebuehr = betragFeld(m_z.chance(0.3) ? 0.0 : m_z.zahl(1, 12));
        if (DepotKaufBuchen(m_db, k).fehler == Eingabefehler::Keiner)
            ++m_umfang.orders;
    }

    void verkaufen(const DemoWertpapier& w, const QString& broker, const QDate& tag, double anteil) {
        Statement q(m_db,
                    QStringLiteral(
                        "SELECT id, stueck, kaufkurs FROM depot WHERE isin = :ISIN AND broker = :Broker;"));
        q.bind(QStringLiteral(":ISIN"), w.isin);
        q.bind(QStringLiteral(":Broker"), broker);
        // Without a position of this security at this broker there is nothing to sell. The row
        // also supplies the quantity and purchase price for the result.
        if (!q.step())
            return;
        Verkauf v;
        v.positionId = q.integer(0);
        v.verfuegbar = q.real(1);
        v.kaufkurs = q.real(2);
        v.datum = handelszeit(tag, m_z);
        v.broker = broker;
        v.wertpapier = w.name;
        v.isin = w.isin;
        v.typ = w.typ;
        // A full sale takes the stored quantity as it is instead of passing it through stueckFeld,
        // so no remainder from rounding stays behind.
        v.stueck = anteil >= 1.0 ? v.verfuegbar : stueckFeld(v.verfuegbar * anteil, w.typ);
        v.kurs = kursFeld(kursAm(w, m_start, tag));
        // Tax falls on a gain only: 10 pieces bought at 50 and sold at 60 gain 100, of which
        // 26.375 goes into betragFeld; a loss gives 0.
        const double roh = v.kurs * v.stueck - v.kaufkurs * v.stueck;
        v.steuern = betragFeld(roh > 0 ? roh * 0.26375 : 0.0);
        const VerkaufZahlen zahlen = verkaufRechnen(v.stueck, v.kurs, v.kaufkurs, v.steuern, w.typ);
        v.preis = zahlen.preis;
        v.gv = zahlen.gv;
        v.gvp = zahlen.gvp.value_or(0.0);
        v.gebuehr = betragFeld(m_z.zahl(0, 10));
        if (DepotVerkaufBuchen(m_db, v).fehler == Eingabefehler::Keiner)
            ++m_umfang.orders;
    }

    // Buys, add-buys, a dividend a year for paying types, partial sales, and a
    // full sale at the end for a closed position.
    void positionHandeln(const DemoWertpapier& w, const QString& broker, bool schliessen) {
        const int tage = int(m_start.daysTo(m_heute));
        // The first buy falls into the first half of the span and a closing sale into its last 10
        // to 120 days. With the minimum of 365 days that is day 182 at the latest against day 245
        // at the earliest, so the sale comes after the buy.
        QDate tag = m_start.addDays(m_z.ganz(0, tage / 2));
        kaufen(w, broker, tag, m_z.zahl(1000, 6000));
        const bool zahltDividende = w.typ == QLatin1String("Aktie") || w.typ == QLatin1String("ETF") ||
                                    w.typ == QLatin1String("Fond");
        QDate naechsteDividende = tag.addMonths(m_z.ganz(2, 11));
        const QDate ende = schliessen ? m_heute.addDays(-m_z.ganz(10, 120)) : m_heute.addDays(-1);
        for (;;) {
            tag = tag.addDays(m_z.ganz(20, 120));
            if (tag >= ende)
                break;
            // Dividends due up to this day are booked before its trade, because dividende reads
            // the quantity currently in depot. After the trade they would be paid on pieces bought
            // later. The loop catches up when several have fallen due.
            while (zahltDividende && naechsteDividende <= tag) {
                dividende(w, broker, naechsteDividende);
                naechsteDividende = naechsteDividende.addYears(1);
            }
            if (m_z.chance(0.12))
                verkaufen(w, broker, tag, m_z.zahl(0.2, 0.5));
            else
                kaufen(w, broker, tag, m_z.zahl(300, 2500));
        }
        if (schliessen) {
            verkaufen(w, broker, ende, 1.0);
            return;
        }
        const double kurs = kursAm(w, m_start, m_heute);
        const double vortag = kursAm(w, m_start, m_heute.addDays(-1));
        Statement u(m_db, QStringLiteral(
                              "UPDATE depot SET aktuellerkurs = :Kurs, vortagp = :Vortag, kurszeit = :Zeit, "
                              "sl = :SL WHERE isin = :ISIN AND broker = :Broker;"));
        u.bind(QStringLiteral(":Kurs"), kurs);
        // The change from yesterday in percent with two decimals: 103 after 100 gives 3.00. A
        // previous price of 0 gives 0 instead of a division by zero.
        u.bind(QStringLiteral(":Vortag"), vortag > 0 ? std::round((kurs / vortag - 1) * 10000) / 100 : 0.0);
        u.bind(QStringLiteral(":Zeit"), storedDateTimeLong(QDateTime(m_heute, QTime(17, 35))));
        // About one position in five gets 90 percent of the current price here, rounded to cents,
        // and the others 0.
        u.bind(QStringLiteral(":SL"), m_z.chance(0.2) ? std::round(kurs * 0.9 * 100) / 100 : 0.0);
        u.bind(QStringLiteral(":ISIN"), w.isin);
        u.bind(QStringLiteral(":Broker"), broker);
        u.step();
    }

    void dividende(const DemoWertpapier& w, const QString& broker, const QDate& tag) {
        Statement q(m_db,
                    QStringLiteral("SELECT stueck FROM depot WHERE isin = :ISIN AND broker = :Broker;"));
        q.bind(QStringLiteral(":ISIN"), w.isin);
        q.bind(QStringLiteral(":Broker"), broker);
        if (!q.step())
            return;
        Buchung b;
        b.setzeDatum(tag);
        b.buchungsart = kDividende;
        b.kontoname = broker;
        // The quantity held times the day's price times 1 to 4 percent, rounded to cents: 100
        // pieces at 100 with 2 percent pay 200.00, and the tax on that is 52.75. An amount that
        // rounds to 0 is not booked.
        b.betrag = std::round(q.real(0) * kursAm(w, m_start, tag) * m_z.zahl(0.01, 0.04) * 100) / 100;
        b.steuern = std::round(b.betrag * 0.26375 * 100) / 100;
        b.isin = w.isin;
        b.wertpapier = w.name;
        if (b.betrag > 0 && buchungEinfuegen(m_db, b) != 0)
            ++m_umfang.buchungen;
    }

    void buchen(const QDate& tag, const QString& art, const QString& konto, double betrag,
                const QString& notiz) {
        // In the current month, days such as the 28th may still lie ahead. The caller has drawn
        // the amount by then, so a skipped booking does not shift the random sequence.
        if (tag > m_heute)
            return; // the book ends today
        Buchung b;
        b.setzeDatum(tag);
        b.buchungsart = art;
        b.kontoname = konto;
        // Callers pass positive amounts; betragNachBuchungsart turns them into the amount stored
        // for the kind of booking.
        b.betrag = betragNachBuchungsart(art, betrag);
        b.notiz = notiz;
        if (buchungEinfuegen(m_db, b) != 0)
            ++m_umfang.buchungen;
    }

    // What the orders of each account and month took from it (buys and fees
    // less what sales brought), so the deposits can cover it.
    QHash<QString, double> abfluesse() {
        // Keys join account and month, such as "Comdirect|2024-03"; the month is the first seven
        // characters of the stored date. A buy of 1000 with a fee of 5 and a sale of 400 with a
        // fee of 3 and tax of 10 give 1005 - 387 = 618. The value is negative when sales brought
        // in more.
        QHash<QString, double> netto;
        Statement q(
            m_db, QStringLiteral(
                      "SELECT broker, substr(datum, 1, 7), total(CASE WHEN art = 'Kauf' THEN preis + gebuehr "
                      "ELSE gebuehr + steuern - preis END) FROM orderbuch GROUP BY 1, 2;"));
        while (q.step())
            netto.insert(q.text(0) + QLatin1Char('|') + q.text(1), q.real(2));
        return netto;
    }

    // A deposit to every account each month that covers its buys, interest
    // each quarter, an account fee each year and now and then a withdrawal.
    void kontobewegungen() {
        const QHash<QString, double> netto = abfluesse();
        // Starts on the first of the starting month, possibly before m_start, so that a buy in
        // that month already has its deposit.
        for (QDate monat(m_start.year(), m_start.month(), 1); monat <= m_heute; monat = monat.addMonths(1)) {
            for (const QString& konto : kBroker) {
                const double bedarf =
                    netto.value(konto + QLatin1Char('|') + monat.toString(QStringLiteral("yyyy-MM")));
                // The need is rounded up to full hundreds and 100 to 500 is added: 618 gives 700
                // and a deposit of 800 to 1200. A month without orders, or with more sales than
                // buys, counts as 0 and still gets 100 to 500.
                const double rate = 100.0 * (std::ceil(std::max(0.0, bedarf) / 100.0) + m_z.ganz(1, 5));
                buchen(monat, kEinzahlung, konto, rate, QStringLiteral("Sparrate"));
                // Months 3, 6, 9 and 12 carry interest, booked on the 28th.
                if (monat.month() % 3 == 0)
                    buchen(monat.addDays(27), kZinsen, konto, m_z.zahl(0.5, 25), QString());
                if (monat.month() == 12)
                    buchen(monat.addDays(14), kGebuehren, konto, m_z.zahl(5, 30),
                           QStringLiteral("Kontoführung"));
                if (m_z.chance(0.04))
                    buchen(monat.addDays(9), kAuszahlung, konto, 100 * m_z.ganz(5, 30),
                           QStringLiteral("Urlaub"));
            }
        }
    }

    void aufWatchlist(const DemoWertpapier& w) {
        Statement u(
            m_db,
            QStringLiteral(
                "UPDATE wertpapiere SET watchlist = 1, kurs = :Kurs, zielkurs = :Ziel, kurszeit = :Zeit "
                "WHERE isin = :ISIN;"));
        // Watchlist securities have no orders, so their current price is written into wertpapiere
        // itself. The target lies between 85 and 110 percent of it, and so may be below or above.
        const double kurs = kursAm(w, m_start, m_heute);
        u.bind(QStringLiteral(":Kurs"), kurs);
        u.bind(QStringLiteral(":Ziel"), std::round(kurs * m_z.zahl(0.85, 1.1) * 100) / 100);
        u.bind(QStringLiteral(":Zeit"), storedDateTimeLong(QDateTime(m_heute, QTime(17, 35))));
        u.bind(QStringLiteral(":ISIN"), w.isin);
        u.step();
    }

    // One plan in each state, and an active one that is due.
    void sparplaene() {
        if (m_wp.empty())
            return;
        struct Plan {
            int status;
            const char* intervall;
            QDate naechster;
        };
        const Plan plaene[] = {
            {0, "monatlich", m_heute.addDays(-3)},
            {0, "vierteljährlich", m_heute.addMonths(2)},
            {1, "monatlich", QDate(1980, 1, 1)},
            {2, "jährlich", QDate(1980, 1, 1)},
        };
        Statement ins(m_db, QStringLiteral("INSERT INTO sparplan (wp, typ, isin, intervall, tag, betrag, "
                                           "datum_neu, datum_alt, betrag_gesamt, "
                                           "datum_erste, status, broker) VALUES (:WP, :Typ, :ISIN, "
                                           ":Intervall, :Tag, :Betrag, :Neu, :Alt, "
                                           ":Gesamt, :Erste, :Status, :Broker);"));
        int i = 0;
        for (const Plan& p : plaene) {
            // Plans take the securities from the front of the list and, with the same counter, the
            // brokers in turn as los() does, so a plan names the broker at which its security is
            // traded, if it is.
            const DemoWertpapier& w = m_wp[size_t(i) % m_wp.size()];
            const double betrag = 25.0 * m_z.ganz(1, 12);
            ins.bind(QStringLiteral(":WP"), w.name);
            ins.bind(QStringLiteral(":Typ"), w.typ);
            ins.bind(QStringLiteral(":ISIN"), w.isin);
            ins.bind(QStringLiteral(":Intervall"), QString::fromUtf8(p.intervall));
            // The text has the form of the column's default ' 01.': day 7 becomes " 07.", and days
            // after the 25th become " 01.".
            ins.bind(QStringLiteral(":Tag"),
                     QStringLiteral(" %1.").arg(p.naechster.day() > 25 ? 1 : p.naechster.day(), 2, 10,
                                                QLatin1Char('0')));
            ins.bind(QStringLiteral(":Betrag"), betrag);
            ins.bind(QStringLiteral(":Neu"), storedDate(p.naechster));
            ins.bind(QStringLiteral(":Alt"), storedDate(m_heute.addMonths(-1)));
            ins.bind(QStringLiteral(":Gesamt"), betrag * 12);
            ins.bind(QStringLiteral(":Erste"), storedDate(m_start.addMonths(6)));
            ins.bind(QStringLiteral(":Status"), p.status);
            ins.bind(QStringLiteral(":Broker"), kBroker[i % kBroker.size()]);
            ins.step();
            // The one prepared statement serves all plans and must be reset before the next round
            // binds to it.
            ins.reset();
            ++i;
        }
        m_umfang.sparplaene = i;
    }

    // A reference: the connection must outlive the run.
    Database& m_db;
    Kursmerker m_kurse;
    DemoParameter m_p;
    Zufall m_z;
    QDate m_heute;
    QDate m_start;
    std::vector<DemoWertpapier> m_wp;
    DemoUmfang m_umfang;
};

} // namespace

// Declaration order sets how things end: tx goes first, then the recording is switched back, then
// the cache. The generator is a temporary that is destroyed with its own statement, before
// wertverlaufAufbauen reads what it wrote. Nothing is committed until the value history is
// complete.
DemoUmfang demoBuchAnlegen(Database& db, const DemoParameter& p) {
    // Hundreds of thousands of kept prices go in, and the value history
    // reads them back in date order: with the default cache that sort spilled
    // to temporary files.
    const GrosserCache cache(db); // outlives the transaction
    // The example is made, not changed: nothing of it is to be taken back.
    const Unaufgezeichnet gemacht(db);
    Transaction tx(db);
    historieAnlegen(db);
    // Every buy, sale and dividend looks up its position; the book is not
    // opened (which creates the indexes) before it is filled.
    ensurePositionIndex(db);
    const DemoUmfang umfang = Erzeuger(db, p).los();
    // The book's value over the past days, so the page "Analyse" shows it.
    wertverlaufAufbauen(db, {});
    tx.commit();
    return umfang;
}

} // namespace ww
