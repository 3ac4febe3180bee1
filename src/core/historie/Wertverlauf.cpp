#include "historie/Wertverlauf.h"

#include "common/Clock.h"
#include "common/Formats.h"
#include "common/GespeichertesDatum.h"
#include "common/Money.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "db/UnlesbareDaten.h"
#include "historie/KursFolge.h"
#include "historie/KursSplits.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <vector>

namespace ww {

namespace {

// A day as its stored text: the first ten characters of a readable stored
// date or date-time, which sort like the days; empty for an unreadable one.
QString tagVon(QByteArrayView gespeichert) {
    return lesbarerTag(gespeichert).isValid() ? QString::fromLatin1(gespeichert.first(10)) : QString();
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

// The orders and bookings with a readable date, in date order; the others
// go to `unlesbar`.
std::vector<Order> ordersLesen(Database& db, UnlesbareSammlung& unlesbar) {
    std::vector<Order> result;
    Statement st(db,
                 QStringLiteral("SELECT id, %1, IFNULL(art, ''), IFNULL(isin, ''), IFNULL(wertpapier, ''), "
                                "IFNULL(broker, ''), stueck, kurs, gebuehr, preis, gv FROM orderbuch "
                                "ORDER BY datum, id;")
                     .arg(datumSpalteSql(QStringLiteral("datum"))));
    while (st.step()) {
        QString tag = tagVon(st.utf8(1));
        if (tag.isEmpty()) {
            unlesbar.merken(QStringLiteral("orderbuch"), st.integer(0));
            continue;
        }
        result.push_back({std::move(tag), st.text(2), st.text(3), st.text(4), st.text(5), st.real(6),
                          st.real(7), st.real(8), st.real(9), st.real(10)});
    }
    return result;
}

std::vector<Buchung> buchungenLesen(Database& db, UnlesbareSammlung& unlesbar) {
    std::vector<Buchung> result;
    Statement st(db,
                 QStringLiteral("SELECT id, %1, IFNULL(kontoname, ''), betrag, buchungsart = 'Einzahlung' "
                                "OR buchungsart = 'Auszahlung' FROM konto ORDER BY datum, id;")
                     .arg(datumSpalteSql(QStringLiteral("datum"))));
    while (st.step()) {
        QString tag = tagVon(st.utf8(1));
        if (tag.isEmpty()) {
            unlesbar.merken(QStringLiteral("konto"), st.integer(0));
            continue;
        }
        result.push_back({std::move(tag), st.text(2), st.real(3), st.integer(4) != 0});
    }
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
    Sweep(Database& db, UnlesbareSammlung& unlesbar)
        : m_orders(ordersLesen(db, unlesbar)), m_buchungen(buchungenLesen(db, unlesbar)),
          m_kurse(db, ersterTagVon(m_orders, m_buchungen), &unlesbar) {
        for (const auto& [isin, splits] : kursSplits(db)) {
            const size_t platz = size_t(m_kurse.platz(isin));
            if (m_splits.size() <= platz)
                m_splits.resize(platz + 1);
            for (const KursSplit& k : splits)
                m_splits[platz].push_back({tagZahl(storedDate(k.tag)), k.faktor});
        }
    }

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
        m_heute = tagZahl(tag);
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
            const double kurs = bekannt ? gesplittet(b.kursPlatz) : b.orderkurs;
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
            return Werte{money4(m), kontenstand(s.K, p, s.V, s.A), money4(s.E)};
        };
        for (const QString& broker : m_broker) {
            const auto s = m_summen.find(broker);
            const auto platz = m_brokerPlatz.find(broker);
            const bool da = platz != m_brokerPlatz.end();
            Werte w = figur(da ? m_M[size_t(platz->second)] : 0.0, da ? m_P[size_t(platz->second)] : 0.0,
                            s != m_summen.end() ? s->second : Summen{});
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

    // The kept price of that place read in the ratio of today's pieces:
    // times the factor of every split after its day up to today.
    double gesplittet(int platz) const {
        const double kurs = m_kurse.kurs(platz);
        if (size_t(platz) >= m_splits.size())
            return kurs;
        const int kursTag = m_kurse.tag(platz);
        double faktor = 1;
        for (const auto& [tag, f] : m_splits[size_t(platz)])
            if (tag > kursTag && tag <= m_heute)
                faktor *= f;
        return kursImSplitVerhaeltnis(kurs, faktor);
    }

    static int tagZahl(const QString& tag) {
        const QByteArray text = tag.toLatin1();
        return tagAlsZahl(text.constData(), text.size());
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
    std::vector<std::vector<std::pair<int, double>>> m_splits; // per place: day (yyyymmdd) and factor
    int m_heute = 0;                                           // the day of the last bis()
    size_t m_o = 0, m_b = 0;
    std::map<QString, Bestand> m_bestand;
    std::map<QString, Summen> m_summen;   // per broker or account name
    std::set<QString> m_broker;           // named brokers seen so far
    std::map<QString, int> m_brokerPlatz; // broker of a position → place in m_M, m_P
    std::vector<double> m_M, m_P;         // the day's market value and cost per place
};

} // namespace

namespace {

struct Zeile {
    QString tag, broker;
    Sweep::Werte w;
};

// What tells a change of the book: this connection's changed rows and the
// commits of any other.
std::pair<qint64, qint64> stand(Database& db) {
    return {sqlite3_total_changes64(db.handle()),
            db.value(QStringLiteral("PRAGMA data_version;")).toLongLong()};
}

} // namespace

struct WertverlaufRechnung::Zustand {
    bool ohneTabellen = false;
    WertverlaufErgebnis ergebnis;
    std::set<QString> bewertet; // days the valuation wrote: never touched
    std::optional<Sweep> sweep;
    QDate von;
    int gesamt = 0, fertig = 0;
    std::vector<Zeile> zeilen; // worked out first, then put in place of the earlier run's rows
    std::pair<qint64, qint64> stand;
};

WertverlaufRechnung::WertverlaufRechnung(Database& db) : m_z(std::make_unique<Zustand>()) {
    Zustand& z = *m_z;
    if (!tabelleVorhanden(db, QStringLiteral("depotwert")) ||
        !tabelleVorhanden(db, QStringLiteral("kurshistorie"))) {
        z.ohneTabellen = true;
        return;
    }
    Transaction tx(db); // one snapshot for every read
    UnlesbareSammlung unlesbar;
    {
        Statement st(db, QStringLiteral("SELECT id, %1 FROM depotwert WHERE nachgerechnet = 0;")
                             .arg(datumSpalteSql(QStringLiteral("datum"))));
        while (st.step()) {
            const QString tag = tagVon(st.utf8(1));
            if (tag.isEmpty())
                unlesbar.merken(QStringLiteral("depotwert"), st.integer(0));
            else
                z.bewertet.insert(tag);
        }
    }
    z.sweep.emplace(db, unlesbar);
    z.stand = stand(db);
    tx.commit();

    z.ergebnis.uebersprungen = unlesbar.zeilen();
    const QString erster = z.sweep->ersterTag();
    if (erster.isEmpty()) {
        // Orders or bookings, none of them with a day: nothing to work out,
        // and the rows of an earlier run stay.
        for (const UnlesbareZeilen& u : z.ergebnis.uebersprungen)
            if (u.tabelle == QLatin1String("orderbuch") || u.tabelle == QLatin1String("konto"))
                z.ergebnis.nichtsLesbar = true;
        if (z.ergebnis.nichtsLesbar)
            return;
    }
    const QDate gestern = Clock::today().addDays(-1);
    z.von = lesbarerTag(erster);
    z.ergebnis.ersterTag = z.von;
    z.gesamt = z.von.isValid() && z.von <= gestern ? int(z.von.daysTo(gestern)) + 1 : 0;
}

WertverlaufRechnung::~WertverlaufRechnung() = default;

int WertverlaufRechnung::gesamt() const {
    return m_z->gesamt;
}

int WertverlaufRechnung::fertig() const {
    return m_z->fertig;
}

void WertverlaufRechnung::rechnen(int tage) {
    Zustand& z = *m_z;
    for (int n = 0; n < tage && z.fertig < z.gesamt; ++n, ++z.fertig) {
        const QString tag = storedDate(z.von.addDays(z.fertig));
        z.sweep->bis(tag);
        if (z.bewertet.contains(tag))
            continue;
        for (const auto& [broker, w] : z.sweep->werte())
            z.zeilen.push_back({tag, broker.isNull() ? QStringLiteral("") : broker, w});
        ++z.ergebnis.tage;
    }
}

WertverlaufErgebnis WertverlaufRechnung::abgebrochen() const {
    WertverlaufErgebnis e = m_z->ergebnis;
    e.abgebrochen = true;
    e.tage = 0;
    return e;
}

WertverlaufErgebnis WertverlaufRechnung::schreiben(Database& db) {
    const Zustand& z = *m_z;
    WertverlaufErgebnis ergebnis = z.ergebnis;
    if (z.ohneTabellen || ergebnis.nichtsLesbar)
        return ergebnis;
    Q_ASSERT(fertigGerechnet());
    Transaction tx(db);
    if (stand(db) != z.stand) {
        ergebnis.geaendert = true;
        ergebnis.tage = 0;
        return ergebnis;
    }
    db.exec(QStringLiteral("DELETE FROM depotwert WHERE nachgerechnet <> 0;"));
    Statement schreiben(
        db, QStringLiteral("INSERT INTO depotwert (datum, broker, marktwert, cash, einlage, "
                           "nachgerechnet) VALUES (:Datum, :Broker, :Marktwert, :Cash, :Einlage, 1);"));
    const int iDatum = schreiben.parameterIndex(QStringLiteral(":Datum"));
    const int iBroker = schreiben.parameterIndex(QStringLiteral(":Broker"));
    const int iMarktwert = schreiben.parameterIndex(QStringLiteral(":Marktwert"));
    const int iCash = schreiben.parameterIndex(QStringLiteral(":Cash"));
    const int iEinlage = schreiben.parameterIndex(QStringLiteral(":Einlage"));
    for (const Zeile& zeile : z.zeilen) {
        schreiben.reset();
        schreiben.bindText(iDatum, zeile.tag);
        schreiben.bindText(iBroker, zeile.broker);
        schreiben.bindReal(iMarktwert, zeile.w.marktwert);
        schreiben.bindReal(iCash, zeile.w.cash);
        schreiben.bindReal(iEinlage, zeile.w.einlage);
        schreiben.step();
    }
    tx.commit();
    return ergebnis;
}

WertverlaufErgebnis wertverlaufAufbauen(Database& db, const std::function<bool(int, int)>& fortschritt) {
    WertverlaufRechnung rechnung(db);
    while (!rechnung.fertigGerechnet()) {
        rechnung.rechnen(1);
        if (fortschritt && !fortschritt(rechnung.fertig(), rechnung.gesamt()))
            return rechnung.abgebrochen(); // nothing was changed
    }
    return rechnung.schreiben(db);
}

QString wertverlaufMeldung(const WertverlaufErgebnis& e) {
    if (e.geaendert)
        return QStringLiteral(
            "Der Wertverlauf wurde nicht nachgerechnet: Das Buch wurde während der Rechnung geändert. "
            "Der bisherige Wertverlauf bleibt, wie er war; bitte noch einmal nachrechnen.");
    if (e.nichtsLesbar)
        return QStringLiteral(
            "Der Wertverlauf wurde nicht nachgerechnet: Keine Order und keine Buchung hat ein "
            "lesbares Datum. Der bisherige Wertverlauf bleibt, wie er war.");
    if (e.tage > 0 || e.abgebrochen || !e.ersterTag.isValid())
        return {};
    if (e.ersterTag >= Clock::today())
        return QStringLiteral(
                   "Kein Tag nachzurechnen: Die erste Order oder Buchung ist vom %1, nicht vor heute.")
            .arg(formatDate(e.ersterTag));
    return QStringLiteral(
               "Kein Tag nachzurechnen: Jeder Tag vom %1 bis gestern hat schon die Werte der Bewertung.")
        .arg(formatDate(e.ersterTag));
}

} // namespace ww
