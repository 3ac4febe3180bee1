#include "db/Fenster.h"

#include <algorithm>

namespace ww {

namespace {

const QString kKey = QStringLiteral(":FensterKey");
const QString kId = QStringLiteral(":FensterId");

struct Teil {
    QString bedingung;
    Params params;
};

// The rows that follow the anchor when the list is walked descending or
// ascending, as parts each read by one range of the sort index, in walking
// order. A row-value comparison never selects a NULL key, so those rows are
// a part of their own.
QVector<Teil> folgende(const QString& k, const Fensteranker& a, bool absteigend) {
    const bool ohneKey = !a.schluessel.isValid();
    const Params beide{{kKey, a.schluessel}, {kId, a.id}};
    const Params nurId{{kId, a.id}};
    if (absteigend) {
        if (ohneKey)
            return {{QStringLiteral("%1 IS NULL AND id < %2").arg(k, kId), nurId}};
        return {{QStringLiteral("(%1, id) < (%2, %3)").arg(k, kKey, kId), beide},
                {QStringLiteral("%1 IS NULL").arg(k), {}}};
    }
    if (ohneKey)
        return {{QStringLiteral("%1 IS NULL AND id > %2").arg(k, kId), nurId},
                {QStringLiteral("%1 IS NOT NULL").arg(k), {}}};
    return {{QStringLiteral("(%1, id) > (%2, %3)").arg(k, kKey, kId), beide}};
}

QString wo(const Fensterliste& l, const QString& teil) {
    QStringList b;
    if (!l.bedingung.isEmpty())
        b << QLatin1Char('(') + l.bedingung + QLatin1Char(')');
    if (!teil.isEmpty())
        b << QLatin1Char('(') + teil + QLatin1Char(')');
    return b.isEmpty() ? QString() : QStringLiteral(" WHERE ") + b.join(QStringLiteral(" AND "));
}

QString folge(const Fensterliste& l, bool absteigend) {
    const QString d = absteigend ? QStringLiteral("DESC") : QStringLiteral("ASC");
    return QStringLiteral(" ORDER BY %1 %2, id %2").arg(l.schluessel, d);
}

Params mit(Params a, const Params& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Steps through one statement's rows, keeping the edge rows in reading order.
int lesen(Statement& st, Fensterrand& rand, const std::function<void(const Statement&)>& zeile) {
    int gelesen = 0;
    const int idSpalte = st.columnCount() - 1;
    const int keySpalte = idSpalte - 1;
    while (st.step()) {
        const Fensteranker a{st.isNull(keySpalte) ? QVariant() : st.value(keySpalte), st.integer(idSpalte)};
        if (rand.zeilen == 0)
            rand.erster = a;
        rand.letzter = a;
        ++rand.zeilen;
        ++gelesen;
        zeile(st);
    }
    return gelesen;
}

} // namespace

Fensterlesung fensterLesen(Database& db, const Fensterliste& l, qint64 anzahl, qint64 erste, int n,
                           const Fensteranker* davor, const Fensteranker* danach,
                           const std::function<void(const Statement&)>& zeile) {
    Fensterlesung g;
    erste = std::clamp<qint64>(erste, 0, anzahl);
    const qint64 zeilen = std::min<qint64>(n, anzahl - erste);
    if (zeilen <= 0)
        return g;
    const QString kopf = QStringLiteral("SELECT %1, %2, id FROM %3").arg(l.spalten, l.schluessel, l.tabelle);

    if (davor || danach) {
        // From the neighbour: forward after the row before, or backward from the row after.
        g.rueckwaerts = !davor;
        const bool absteigend = g.rueckwaerts ? !l.absteigend : l.absteigend;
        qint64 rest = zeilen;
        for (const Teil& t : folgende(l.schluessel, davor ? *davor : *danach, absteigend)) {
            if (rest <= 0)
                break;
            Statement st(db, kopf + wo(l, t.bedingung) + folge(l, absteigend) +
                                 QStringLiteral(" LIMIT :FensterN;"));
            st.bindAll(mit(mit(l.params, t.params), {{QStringLiteral(":FensterN"), rest}}));
            rest -= lesen(st, g.rand, zeile);
        }
    } else {
        // A jump: an OFFSET from the nearer end walks the fewest index entries.
        const qint64 vonHinten = anzahl - erste - zeilen;
        g.rueckwaerts = vonHinten < erste;
        const bool absteigend = g.rueckwaerts ? !l.absteigend : l.absteigend;
        Statement st(db, kopf + wo(l, {}) + folge(l, absteigend) +
                             QStringLiteral(" LIMIT :FensterN OFFSET :FensterO;"));
        st.bindAll(mit(l.params, {{QStringLiteral(":FensterN"), zeilen},
                                  {QStringLiteral(":FensterO"), g.rueckwaerts ? vonHinten : erste}}));
        lesen(st, g.rand, zeile);
    }
    if (g.rueckwaerts)
        std::swap(g.rand.erster, g.rand.letzter);
    return g;
}

qint64 fensterPosition(Database& db, const Fensterliste& l, qint64 id) {
    Statement st(db, QStringLiteral("SELECT %1 FROM %2").arg(l.schluessel, l.tabelle) +
                         wo(l, QStringLiteral("id = ") + kId) + QLatin1Char(';'));
    st.bindAll(mit(l.params, {{kId, id}}));
    if (!st.step())
        return -1;
    const Fensteranker a{st.isNull(0) ? QVariant() : st.value(0), id};
    // The rows before it are those that follow it when the list is walked the other way.
    qint64 davor = 0;
    for (const Teil& t : folgende(l.schluessel, a, !l.absteigend))
        davor += db.value(QStringLiteral("SELECT count(*) FROM ") + l.tabelle + wo(l, t.bedingung) +
                              QLatin1Char(';'),
                          mit(l.params, t.params))
                     .toLongLong();
    return davor;
}

} // namespace ww
