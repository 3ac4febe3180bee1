#include "rendite/PositionsRendite.h"

#include "common/GespeichertesDatum.h"
#include "db/Database.h"

#include <algorithm>
#include <cmath>
#include <QHash>
#include <QSet>

namespace ww {

namespace {

// Below this a quantity counts as none (quantities carry at most 8 decimals).
constexpr double kKeinBestand = 5e-9;

// The control character between the parts keeps pairs such as "AB" + "C" and "A" + "BC" apart. The
// same key form also serves with a date text in place of the ISIN.
QString schluessel(const QString& isin, const QString& broker) {
    return isin + QChar(0x1f) + broker;
}

// The time a position held one ISIN: dividends of [von, bis) count for it; bis invalid = still held.
struct Abschnitt {
    QString isin;
    QDate von, bis;
};

// One position's current life as the order book shows it.
struct Leben {
    bool ohneTag = false; // an order of it has an unreadable date: its payments are not whole
    double stueck = 0;
    QDate start;
    std::vector<Zahlung> zahlungen;
    std::vector<Abschnitt> abschnitte;
};

struct DepotZeile {
    qint64 id = 0;
    QString wertpapier, isin, typ, broker;
    double stueck = 0, kurs = 0, kaufpreis = 0, gebuehren = 0;
    QDate datum;
    bool kursDa = false; // a price was stored (a price time), even one of 0
};

struct Ergebnis {
    QDate start;
    std::vector<Zahlung> zahlungen;
};

std::vector<DepotZeile> depotZeilen(Database& db, const qint64* nurId) {
    QString sql =
        QStringLiteral("SELECT id, wertpapier, isin, typ, broker, stueck, aktuellerkurs, "
                       "kaufpreis, gebuehren, %1, %2 FROM depot")
            .arg(datumSpalteSql(QStringLiteral("datum")), datumSpalteSql(QStringLiteral("kurszeit")));
    sql += nurId ? QStringLiteral(" WHERE id = :ID;") : QStringLiteral(" ORDER BY UPPER(wertpapier), id;");
    Statement st(db, sql);
    if (nurId)
        st.bind(QStringLiteral(":ID"), *nurId);
    std::vector<DepotZeile> zeilen;
    while (st.step()) {
        DepotZeile z;
        z.id = st.integer(0);
        z.wertpapier = st.text(1);
        z.isin = st.text(2);
        z.typ = st.text(3);
        z.broker = st.text(4);
        z.stueck = st.real(5);
        z.kurs = st.real(6);
        z.kaufpreis = st.real(7);
        z.gebuehren = st.real(8);
        z.datum = lesbarerTag(st.utf8(9));
        z.kursDa = z.kurs != 0 || lesbarerTag(st.utf8(10)).isValid();
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

// One ordered pass over the orders (of one broker, when given): the current life per ISIN and broker.
QHash<QString, Leben> lebenAusOrders(Database& db, const QString* broker) {
    // All orders are read: a scan of the table in row order and one sort by
    // date is cheaper than the date index with a lookup of every row (on a
    // book of 200,000 orders by about a third).
    QString sql =
        QStringLiteral(
            "SELECT %1, art, isin, broker, stueck, gebuehr, steuern, preis FROM orderbuch NOT INDEXED")
            .arg(datumSpalteSql(QStringLiteral("datum")));
    if (broker)
        sql += QStringLiteral(" WHERE broker = :Broker");
    sql += QStringLiteral(" ORDER BY datum, id;");
    Statement st(db, sql);
    if (broker)
        st.bind(QStringLiteral(":Broker"), *broker);
    QHash<QString, Leben> leben;
    QHash<QString, Leben> ausgebucht; // a split's first half, by broker and time, until its "Einbuchung"
    QSet<QString> ohneTag;            // positions with an order of unreadable date
    while (st.step()) {
        const QString datumText = st.text(0);
        const QDate tag = lesbarerTag(datumText);
        const QString art = st.text(1);
        const QString isin = st.text(2);
        const QString brk = st.text(3);
        const double stueck = st.real(4), gebuehr = st.real(5), steuern = st.real(6), preis = st.real(7);
        if (!tag.isValid()) {
            // Left out, as by every figure; when it happened is unknown, so
            // no life of its position is whole.
            ohneTag.insert(schluessel(isin, brk));
            continue;
        }
        Leben& l = leben[schluessel(isin, brk)];
        const auto neuesLeben = [&] {
            l = Leben{};
            l.start = tag;
            l.abschnitte.push_back({isin, tag, {}});
        };
        if (art == QLatin1String("Kauf")) {
            if (l.stueck <= kKeinBestand)
                neuesLeben();
            l.zahlungen.push_back({tag, -(preis + gebuehr)});
            l.stueck += stueck;
        } else if (art == QLatin1String("Verkauf")) {
            l.zahlungen.push_back({tag, preis - gebuehr - steuern});
            l.stueck -= stueck;
        } else if (art == QLatin1String("Ausbuchung")) {
            l.stueck -= stueck;
            if (l.stueck <= kKeinBestand) {
                ausgebucht[schluessel(datumText, brk)] = std::move(l);
                l = Leben{};
            }
        } else if (art == QLatin1String("Einbuchung")) {
            const auto it = ausgebucht.find(schluessel(datumText, brk));
            if (it != ausgebucht.end() && l.stueck <= kKeinBestand) {
                l = std::move(it.value());
                ausgebucht.erase(it);
                l.stueck = 0;
                if (l.abschnitte.empty() || l.abschnitte.back().isin != isin) {
                    if (!l.abschnitte.empty())
                        l.abschnitte.back().bis = tag;
                    l.abschnitte.push_back({isin, tag, {}});
                }
            } else if (l.stueck <= kKeinBestand) {
                // Pieces booked in from elsewhere: their booked value stands for the money put in.
                neuesLeben();
                l.zahlungen.push_back({tag, -preis});
            }
            if (gebuehr != 0)
                l.zahlungen.push_back({tag, -gebuehr});
            l.stueck += stueck;
        }
    }
    for (const QString& k : ohneTag)
        leben[k].ohneTag = true;
    return leben;
}

// The payments of the given positions, without the end value: one pass over the orders, one over the
// dividends.
// The lives of all positions, read again only when the orders changed: a
// price update, a booking or a valuation leaves them as they were. Outside
// transactions only, as a transaction's own writes are counted at its commit.
QHash<QString, Leben> lebenAllerPositionen(Database& db) {
    struct Gelesen {
        qint64 fremd = 0;
        quint64 orders = 0;
        QHash<QString, Leben> leben;
    };
    if (db.inTransaktion())
        return lebenAusOrders(db, nullptr);
    const qint64 fremd = db.datenstand().fremd;
    const quint64 orders = db.tabellenStand("orderbuch");
    std::any& ablage = db.ablage("leben aus orders");
    if (const auto* g = std::any_cast<Gelesen>(&ablage);
        g && fremd != 0 && g->fremd == fremd && g->orders == orders)
        return g->leben;
    QHash<QString, Leben> leben = lebenAusOrders(db, nullptr);
    // Another connection may have committed while the orders were read.
    if (fremd != 0 && db.datenstand().fremd == fremd)
        ablage = Gelesen{fremd, orders, leben};
    else
        ablage.reset();
    return leben;
}

std::vector<Ergebnis> zahlungenLesen(Database& db, const std::vector<DepotZeile>& zeilen,
                                     const QString* broker) {
    const QHash<QString, Leben> leben = broker ? lebenAusOrders(db, broker) : lebenAllerPositionen(db);
    std::vector<Ergebnis> ergebnisse(zeilen.size());
    struct Zuordnung {
        size_t position;
        QDate von, bis;
    };
    QHash<QString, std::vector<Zuordnung>> dividendenZiel;
    for (size_t i = 0; i < zeilen.size(); ++i) {
        const DepotZeile& z = zeilen[i];
        Ergebnis& e = ergebnisse[i];
        const auto it = leben.constFind(schluessel(z.isin, z.broker));
        if (it != leben.constEnd() && it->ohneTag) {
            // No rate rather than one from part of the orders.
            e.start = it->start;
            continue;
        }
        if (it != leben.constEnd() && it->stueck > kKeinBestand) {
            e.start = it->start;
            e.zahlungen = it->zahlungen;
            for (const Abschnitt& a : it->abschnitte)
                dividendenZiel[schluessel(a.isin, z.broker)].push_back({i, a.von, a.bis});
        } else if (z.datum.isValid()) {
            // No life in the order book: the stored purchase stands for it.
            e.start = z.datum;
            e.zahlungen.push_back({z.datum, -(z.kaufpreis + z.gebuehren)});
            dividendenZiel[schluessel(z.isin, z.broker)].push_back({i, z.datum, {}});
        }
    }
    // The dividends of the positions' securities and accounts, in date order
    // for each of them. Read from the covering index konto_dividende_position
    // (its condition word for word), which holds them by ISIN and account:
    // the rows of one ISIN and account are put in the order of date and row,
    // the order a scan of the bookings by date gives, one group at a time,
    // instead of looking up every booking.
    QString sql =
        QStringLiteral("SELECT %1, isin, kontoname, betrag, id FROM konto WHERE buchungsart = 'Dividende'")
            .arg(datumSpalteSql(QStringLiteral("datum")));
    if (broker)
        sql += QStringLiteral(" AND kontoname = :Broker");
    Statement st(db, sql + QStringLiteral(" ORDER BY isin, kontoname, id;"));
    if (broker)
        st.bind(QStringLiteral(":Broker"), *broker);
    struct Dividende {
        QByteArray datum; // as stored, for the order
        qint64 id;
        QDate tag;
        double betrag;
    };
    std::vector<Dividende> gruppe;
    const std::vector<Zuordnung>* ziele = nullptr;
    QString gruppenSchluessel;
    const auto zuordnen = [&] {
        std::sort(gruppe.begin(), gruppe.end(), [](const Dividende& a, const Dividende& b) {
            return a.datum != b.datum ? a.datum < b.datum : a.id < b.id;
        });
        for (const Dividende& d : gruppe)
            for (const Zuordnung& z : *ziele)
                if (d.tag >= z.von && (!z.bis.isValid() || d.tag < z.bis))
                    ergebnisse[z.position].zahlungen.push_back({d.tag, d.betrag});
        gruppe.clear();
    };
    while (st.step()) {
        const QString s = schluessel(st.text(1), st.text(2));
        if (s != gruppenSchluessel) {
            if (ziele)
                zuordnen();
            gruppenSchluessel = s;
            const auto it = dividendenZiel.constFind(s);
            ziele = it != dividendenZiel.constEnd() ? &*it : nullptr;
        }
        if (!ziele)
            continue;
        const QDate tag = lesbarerTag(st.utf8(0));
        if (tag.isValid())
            gruppe.push_back({st.utf8(0).toByteArray(), st.integer(4), tag, st.real(3)});
    }
    if (ziele)
        zuordnen();
    return ergebnisse;
}

} // namespace

std::vector<Zahlung> positionsZahlungen(Database& db, qint64 depotId, const QDate& heute, double marktwert) {
    const std::vector<DepotZeile> zeilen = depotZeilen(db, &depotId);
    if (zeilen.empty())
        return {};
    // The orders are narrowed by broker and not by ISIN, because a split can bring the life over
    // from another ISIN.
    std::vector<Ergebnis> e = zahlungenLesen(db, zeilen, &zeilen.front().broker);
    std::vector<Zahlung> zahlungen = std::move(e.front().zahlungen);
    zahlungen.push_back({heute, marktwert});
    return zahlungen;
}

std::vector<PositionsRendite> positionsRenditen(Database& db, const QDate& heute) {
    const std::vector<DepotZeile> zeilen = depotZeilen(db, nullptr);
    std::vector<Ergebnis> ergebnisse = zahlungenLesen(db, zeilen, nullptr);
    std::vector<PositionsRendite> renditen;
    renditen.reserve(zeilen.size());
    for (size_t i = 0; i < zeilen.size(); ++i) {
        const DepotZeile& z = zeilen[i];
        PositionsRendite r;
        r.depotId = z.id;
        r.wertpapier = z.wertpapier;
        r.isin = z.isin;
        r.typ = z.typ;
        r.broker = z.broker;
        r.ersterKauf = ergebnisse[i].start;
        r.haltedauerTage = r.ersterKauf.isValid() ? int(r.ersterKauf.daysTo(heute)) : 0;
        r.marktwert = z.kurs * z.stueck;
        // Without a price (none yet, or a fetch that failed: 0 without a
        // time) the value 0 is unknown; a price of 0 stored with its time
        // is a total loss.
        if (z.kursDa) {
            std::vector<Zahlung>& f = ergebnisse[i].zahlungen;
            f.push_back({heute, r.marktwert});
            const Zinsfuss z = zinsfuss(std::move(f));
            r.izf = z.proJahr;
            r.izfZeitraum = z.imZeitraum;
        }
        renditen.push_back(std::move(r));
    }
    return renditen;
}

} // namespace ww
