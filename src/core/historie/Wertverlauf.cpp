#include "historie/Wertverlauf.h"

#include "common/Clock.h"
#include "common/Formats.h"
#include "common/Money.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "historie/KursFolge.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace ww {

namespace {

// A day as its stored text: the first ten characters of a stored date or
// date-time, which sort like the days.
QString tagVon(const QString& gespeichert) {
    return gespeichert.left(10);
}

struct Order {
    QString tag;
    QString art;
    QString isin;
    QString wertpapier;
    QString broker;
    double stueck = 0, kurs = 0, gebuehr = 0, preis = 0, gv = 0;
};

struct Buchung {
    QString tag;
    QString konto;
    double betrag = 0;
    bool einlage = false; // deposit or withdrawal
};

std::vector<Order> ordersLesen(Database& db) {
    std::vector<Order> result;
    Statement st(db,
                 QStringLiteral("SELECT datum, IFNULL(art, ''), IFNULL(isin, ''), IFNULL(wertpapier, ''), "
                                "IFNULL(broker, ''), stueck, kurs, gebuehr, preis, gv FROM orderbuch "
                                "WHERE datum IS NOT NULL AND datum <> '' ORDER BY datum, id;"));
    while (st.step())
        result.push_back({tagVon(st.text(0)), st.text(1), st.text(2), st.text(3), st.text(4), st.real(5),
                          st.real(6), st.real(7), st.real(8), st.real(9)});
    return result;
}

std::vector<Buchung> buchungenLesen(Database& db) {
    std::vector<Buchung> result;
    Statement st(db,
                 QStringLiteral("SELECT datum, IFNULL(kontoname, ''), betrag, buchungsart = 'Einzahlung' OR "
                                "buchungsart = 'Auszahlung' FROM konto WHERE datum IS NOT NULL AND "
                                "datum <> '' ORDER BY datum, id;"));
    while (st.step())
        result.push_back({tagVon(st.text(0)), st.text(1), st.real(2), st.integer(3) != 0});
    return result;
}

// A position is its security at its broker; a security without an ISIN is
// told apart by its name, as the depot does.
QString positionSchluessel(const Order& o) {
    return (o.isin.isEmpty() ? QStringLiteral("#") + o.wertpapier : o.isin) + QLatin1Char('\x1f') + o.broker;
}

struct Bestand {
    QString isin;
    QString broker;
    double stueck = 0;
    double kaufpreis = 0;
    double orderkurs = 0; // price of its last order up to the day
    int kursPlatz = -1;   // its ISIN's place among the kept prices; -1 without an ISIN
    int brokerPlatz = 0;  // its broker's place among the day's sums
    // The market value of the last day, rounded, and what it came from: most
    // days neither the price nor the quantity changes.
    double mw = 0, mwKurs = 0, mwStueck = 0;
    bool mwDa = false;
};

// Sums that grow with the days; each is read as a four-decimal value.
struct Summen {
    double K = 0, E = 0, V = 0, A = 0;
};

QString ersterTagVon(const std::vector<Order>& orders, const std::vector<Buchung>& buchungen) {
    QString t;
    if (!orders.empty())
        t = orders.front().tag;
    if (!buchungen.empty() && (t.isEmpty() || buchungen.front().tag < t))
        t = buchungen.front().tag;
    return t;
}

class Sweep {
public:
    explicit Sweep(Database& db)
        : m_orders(ordersLesen(db)), m_buchungen(buchungenLesen(db)),
          m_kurse(db, ersterTagVon(m_orders, m_buchungen)) {}

    QString ersterTag() const { return ersterTagVon(m_orders, m_buchungen); }

    // Takes in everything up to and including the day.
    void bis(const QString& tag) {
        for (; m_o < m_orders.size() && m_orders[m_o].tag <= tag; ++m_o)
            order(m_orders[m_o]);
        for (; m_b < m_buchungen.size() && m_buchungen[m_b].tag <= tag; ++m_b) {
            const Buchung& b = m_buchungen[m_b];
            Summen& s = m_summen[b.konto];
            s.K += b.betrag;
            if (b.einlage)
                s.E += b.betrag;
            if (!b.konto.isEmpty())
                m_broker.insert(b.konto);
        }
        m_kurse.bis(tag);
    }

    struct Werte {
        double marktwert = 0, cash = 0, einlage = 0;
    };

    // The day's figures per broker, and under '' for all together. Runs for
    // every position on every day, so prices and brokers are found by their
    // places, not by their texts; the sums add the same values in the same
    // order as by text.
    std::map<QString, Werte> werte() {
        std::fill(m_M.begin(), m_M.end(), 0.0);
        std::fill(m_P.begin(), m_P.end(), 0.0);
        for (auto& [schluessel, b] : m_bestand) {
            const bool bekannt = b.kursPlatz >= 0 && m_kurse.da(b.kursPlatz);
            const double kurs = bekannt ? m_kurse.kurs(b.kursPlatz) : b.orderkurs;
            if (!b.mwDa || kurs != b.mwKurs || b.stueck != b.mwStueck) {
                b.mw = money4(kurs * b.stueck);
                b.mwKurs = kurs;
                b.mwStueck = b.stueck;
                b.mwDa = true;
            }
            const double mw = b.mw;
            m_M[size_t(b.brokerPlatz)] += mw;
            m_P[size_t(b.brokerPlatz)] += b.kaufpreis;
        }
        std::map<QString, Werte> result;
        Summen gesamt;
        double mGesamt = 0, pGesamt = 0;
        for (const auto& [broker, s] : m_summen) {
            gesamt.K += s.K;
            gesamt.E += s.E;
            gesamt.V += s.V;
            gesamt.A += s.A;
        }
        // By broker name, as a map by text adds them; a broker without
        // positions today adds 0.
        for (const auto& [broker, platz] : m_brokerPlatz) {
            mGesamt += m_M[size_t(platz)];
            pGesamt += m_P[size_t(platz)];
        }
        const auto figur = [](double m, double p, const Summen& s) {
            return Werte{money4(m), money4(s.K) - money4(p) + money4(s.V) - money4(s.A), money4(s.E)};
        };
        for (const QString& broker : m_broker) {
            const auto s = m_summen.find(broker);
            const auto platz = m_brokerPlatz.find(broker);
            const bool da = platz != m_brokerPlatz.end();
            Werte w = figur(da ? m_M[size_t(platz->second)] : 0.0, da ? m_P[size_t(platz->second)] : 0.0,
                            s != m_summen.end() ? s->second : Summen{});
            w.cash = money4(w.cash);
            result[broker] = w;
        }
        result[QString()] = figur(mGesamt, pGesamt, gesamt);
        return result;
    }

private:
    void order(const Order& o) {
        Summen& s = m_summen[o.broker];
        s.V += o.gv;
        s.A += o.gebuehr;
        if (!o.broker.isEmpty())
            m_broker.insert(o.broker);
        const QString schluessel = positionSchluessel(o);
        if (o.art == QLatin1String("Kauf") || o.art == QLatin1String("Einbuchung")) {
            Bestand& b = m_bestand[schluessel];
            b.isin = o.isin;
            b.broker = o.broker;
            b.kursPlatz = o.isin.isEmpty() ? -1 : m_kurse.platz(o.isin);
            b.brokerPlatz = brokerPlatz(o.broker);
            b.stueck += o.stueck;
            b.kaufpreis += o.preis;
            b.orderkurs = o.kurs;
        } else if (o.art == QLatin1String("Verkauf") || o.art == QLatin1String("Ausbuchung")) {
            const auto it = m_bestand.find(schluessel);
            if (it == m_bestand.end())
                return;
            Bestand& b = it->second;
            // A sale leaves the rest at the average purchase rate; a split's
            // removal takes the whole cost with it.
            const double rest = b.stueck - o.stueck;
            if (rest <= 1e-9) {
                m_bestand.erase(it);
                return;
            }
            if (o.art == QLatin1String("Verkauf")) {
                b.kaufpreis -= o.stueck * (b.kaufpreis / b.stueck);
                b.orderkurs = o.kurs;
            } else {
                b.kaufpreis -= o.preis;
            }
            b.stueck = rest;
        }
    }

    int brokerPlatz(const QString& broker) {
        const auto [it, neu] = m_brokerPlatz.try_emplace(broker, int(m_M.size()));
        if (neu) {
            m_M.push_back(0.0);
            m_P.push_back(0.0);
        }
        return it->second;
    }

    std::vector<Order> m_orders;
    std::vector<Buchung> m_buchungen;
    KursFolge m_kurse; // after the orders and bookings: starts at their first day
    size_t m_o = 0, m_b = 0;
    std::map<QString, Bestand> m_bestand;
    std::map<QString, Summen> m_summen;   // per broker or account name
    std::set<QString> m_broker;           // named brokers seen so far
    std::map<QString, int> m_brokerPlatz; // broker of a position → place in m_M, m_P
    std::vector<double> m_M, m_P;         // the day's market value and cost per place
};

} // namespace

WertverlaufErgebnis wertverlaufAufbauen(Database& db, const std::function<bool(int, int)>& fortschritt) {
    WertverlaufErgebnis ergebnis;
    if (!tabelleVorhanden(db, QStringLiteral("depotwert")) ||
        !tabelleVorhanden(db, QStringLiteral("kurshistorie")))
        return ergebnis;
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM depotwert WHERE nachgerechnet <> 0;"));
    std::set<QString> bewertet; // days the valuation wrote: never touched
    {
        Statement st(db, QStringLiteral("SELECT DISTINCT datum FROM depotwert;"));
        while (st.step())
            bewertet.insert(tagVon(st.text(0)));
    }

    Sweep sweep(db);
    const QString erster = sweep.ersterTag();
    const QDate gestern = Clock::today().addDays(-1);
    const QDate von = QDate::fromString(erster, Qt::ISODate);
    const int gesamt = von.isValid() && von <= gestern ? int(von.daysTo(gestern)) + 1 : 0;

    Statement schreiben(
        db, QStringLiteral("INSERT INTO depotwert (datum, broker, marktwert, cash, einlage, "
                           "nachgerechnet) VALUES (:Datum, :Broker, :Marktwert, :Cash, :Einlage, 1);"));
    const int iDatum = schreiben.parameterIndex(QStringLiteral(":Datum"));
    const int iBroker = schreiben.parameterIndex(QStringLiteral(":Broker"));
    const int iMarktwert = schreiben.parameterIndex(QStringLiteral(":Marktwert"));
    const int iCash = schreiben.parameterIndex(QStringLiteral(":Cash"));
    const int iEinlage = schreiben.parameterIndex(QStringLiteral(":Einlage"));
    for (int i = 0; i < gesamt; ++i) {
        const QString tag = storedDate(von.addDays(i));
        sweep.bis(tag);
        if (!bewertet.contains(tag)) {
            for (const auto& [broker, w] : sweep.werte()) {
                schreiben.reset();
                schreiben.bindText(iDatum, tag);
                schreiben.bindText(iBroker, broker.isNull() ? QStringLiteral("") : broker);
                schreiben.bindReal(iMarktwert, w.marktwert);
                schreiben.bindReal(iCash, w.cash);
                schreiben.bindReal(iEinlage, w.einlage);
                schreiben.step();
            }
            ++ergebnis.tage;
        }
        if (fortschritt && !fortschritt(i + 1, gesamt)) {
            ergebnis.abgebrochen = true;
            ergebnis.tage = 0;
            return ergebnis; // the transaction rolls back
        }
    }
    tx.commit();
    return ergebnis;
}

} // namespace ww
