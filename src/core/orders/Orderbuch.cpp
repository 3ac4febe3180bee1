/*
 * Reads and writes the rows of the `orderbuch` table and does the arithmetic of the edit dialog.
 * Reads that yield orders pass each row through ausZeile, which relies on column positions, with a
 * TextPool that lives for one call. Sorted lists are built from ids: SQLite sorts by date or gain,
 * texts are sorted in memory, and ordersMitIds then loads rows for a list of ids in exactly that
 * order. Both writes run inside alsAenderung, and an update is checked before any statement is
 * executed.
 */
#include "orders/Orderbuch.h"

#include "common/Eingabefehler.h"
#include "common/Formats.h"
#include "common/Money.h"
#include "common/TextPool.h"
#include "db/Database.h"
#include "db/KeptSums.h"
#include "undo/Aenderung.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <QHash>

namespace ww {

namespace {

// The positions here are a contract with ausZeile: a column added or moved must change in both.
// The trailing blank lets a WHERE clause be appended directly.
const QString kSpalten = QStringLiteral(
    "SELECT id, datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern, preis, gv, gvp, broker "
    "FROM orderbuch ");

// Columns by position, in the order of kSpalten. Kinds, securities, types
// and brokers repeat from order to order: the pool keeps each once.
Order ausZeile(const Statement& st, TextPool& pool) {
    Order o;
    o.id = st.integer(0);
    o.datum = st.text(1);
    o.art = pool.shared(st.utf8(2));
    o.isin = pool.shared(st.utf8(3));
    o.wertpapier = pool.shared(st.utf8(4));
    o.typ = pool.shared(st.utf8(5));
    o.stueck = st.real(6);
    o.kurs = st.real(7);
    o.gebuehr = st.real(8);
    o.steuern = st.real(9);
    o.preis = st.real(10);
    o.gv = st.real(11);
    o.gvp = st.real(12);
    o.broker = pool.shared(st.utf8(13));
    return o;
}

// The same columns in the same order as kSpalten, because orderFenster hands its rows to ausZeile
// too. Only the list itself, since a Fensterliste names its table separately.
const QString kFensterSpalten = QStringLiteral(
    "id, datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern, preis, gv, gvp, broker");

// Only these fixed column names ever reach a statement text.
QString spaltenName(OrderSortierung spalte) {
    // Without a default branch, a compiler can warn when a new sort is added but not handled.
    // Datum leaves the switch and shares the final return.
    switch (spalte) {
    case OrderSortierung::Gewinn:
        return QStringLiteral("gv");
    case OrderSortierung::Prozent:
        return QStringLiteral("gvp");
    case OrderSortierung::Datum:
        break;
    }
    return QStringLiteral("datum");
}

QString richtung(Sortierrichtung folge) {
    return folge == Sortierrichtung::Absteigend ? QStringLiteral("DESC") : QStringLiteral("ASC");
}

// `erwartet` only sizes the memory in advance; more or fewer rows are read correctly as well.
QVector<Order> lesen(Database& db, const QString& sql, qint64 erwartet, const Params& params = {}) {
    Statement st(db, sql);
    st.bindAll(params);
    QVector<Order> result;
    result.reserve(erwartet);
    TextPool pool;
    while (st.step())
        result.append(ausZeile(st, pool));
    return result;
}

} // namespace

QDateTime Order::datumZeit() const {
    return parseStoredDateTime(datum);
}

// The comparison is exact, so any other text, an empty one included, counts as a kind that shows
// its gain.
bool orderZeigtGewinn(const QString& art) {
    return art != QLatin1String("Kauf") && art != QLatin1String("Einbuchung");
}

Fensterliste orderFensterliste(Sortierrichtung folge) {
    Fensterliste l;
    l.tabelle = QStringLiteral("orderbuch");
    l.spalten = kFensterSpalten;
    l.schluessel = QStringLiteral("datum");
    l.absteigend = folge == Sortierrichtung::Absteigend;
    return l;
}

QVector<Order> orderFenster(Database& db, const Fensterliste& l, qint64 anzahl, qint64 erste, int n,
                            const Fensteranker* davor, const Fensteranker* danach, Fensterrand* rand) {
    // The row reader below holds a reference to this pool, so it is valid only until this call
    // returns.
    TextPool pool;
    return fensterZeilen<Order>(
        db, l, anzahl, erste, n, davor, danach, [&pool](const Statement& st) { return ausZeile(st, pool); },
        rand);
}

QVector<qint64> orderIdsSortiert(Database& db, OrderSortierung spalte, Sortierrichtung folge) {
    QVector<qint64> ids;
    ids.reserve(orderAnzahl(db));
    // The direction %2 applies to the id as well, which makes the descending list the exact
    // reverse of the ascending one: orders 3 and 7 with equal gains come as 3, 7 ascending and as
    // 7, 3 descending.
    Statement st(db, QStringLiteral("SELECT id FROM orderbuch ORDER BY %1 %2, id %2;")
                         .arg(spaltenName(spalte), richtung(folge)));
    while (st.step())
        ids.append(st.integer(0));
    return ids;
}

QVector<Order> ordersMitIds(Database& db, const QVector<qint64>& ids) {
    QHash<qint64, Order> gefunden;
    TextPool pool;
    // In groups, so a statement never holds more parameters than SQLite allows.
    const int kGruppe = 250;
    for (int i = 0; i < ids.size(); i += kGruppe) {
        // The last group takes what is left: 600 ids give groups of 250, 250 and 100. An empty
        // list runs no statement at all.
        const int n = std::min<int>(kGruppe, int(ids.size()) - i);
        QStringList namen;
        Params params;
        for (int j = 0; j < n; ++j) {
            namen << QStringLiteral(":I%1").arg(j);
            params.emplace_back(namen.last(), ids[i + j]);
        }
        Statement st(db, kSpalten + QStringLiteral("WHERE id IN (%1);").arg(namen.join(QLatin1Char(','))));
        st.bindAll(params);
        while (st.step()) {
            Order o = ausZeile(st, pool);
            gefunden.insert(o.id, std::move(o));
        }
    }
    // The database returns the rows of a group in no promised order, so this second pass restores
    // the order of the ids. An id listed twice yields its order twice.
    QVector<Order> result;
    result.reserve(ids.size());
    for (qint64 id : ids) {
        const auto it = gefunden.constFind(id);
        if (it != gefunden.constEnd())
            result.append(*it);
    }
    return result;
}

QVector<qint64> orderIdsNachText(Database& db, OrderTextSpalte spalte, const QVector<qint64>& bisher,
                                 bool aufsteigend) {
    QString name;
    switch (spalte) {
    case OrderTextSpalte::Art:
        name = QStringLiteral("art");
        break;
    case OrderTextSpalte::ISIN:
        name = QStringLiteral("isin");
        break;
    case OrderTextSpalte::Wertpapier:
        name = QStringLiteral("wertpapier");
        break;
    case OrderTextSpalte::Typ:
        name = QStringLiteral("typ");
        break;
    case OrderTextSpalte::Broker:
        name = QStringLiteral("broker");
        break;
    }
    // Each distinct text folded once: a large book repeats a few kinds,
    // securities and brokers.
    TextPool pool;
    // Maps a text as stored to its folded form, so rows with the same text also share one folded
    // string.
    QHash<QString, QString> gefaltet;
    QHash<qint64, QString> text;
    text.reserve(bisher.size());
    // Reads the whole table in one statement without parameters; ids outside `bisher` are simply
    // never looked up afterwards.
    Statement st(db, QStringLiteral("SELECT id, %1 FROM orderbuch;").arg(name));
    while (st.step()) {
        const QString t = pool.shared(st.utf8(1));
        auto it = gefaltet.find(t);
        if (it == gefaltet.end())
            it = gefaltet.insert(t, t.toCaseFolded());
        text.insert(st.integer(0), it.value());
    }
    // Both lists grow in step, so ids[i] belongs to keys[i]. An id whose row is gone is left out
    // of both.
    QVector<qint64> ids;
    std::vector<QString> keys;
    ids.reserve(bisher.size());
    keys.reserve(bisher.size());
    for (qint64 id : bisher) {
        const auto it = text.constFind(id);
        if (it == text.constEnd())
            continue;
        ids.append(id);
        keys.push_back(it.value());
    }
    // Positions are sorted instead of ids, so that the comparison can index the keys. Keys "b",
    // "a", "b" give 1, 0, 2 ascending and 0, 2, 1 descending: the comparison is turned round, not
    // the result, and equal texts keep their order both ways.
    std::vector<int> order(ids.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys, aufsteigend](int a, int b) {
        // Compares by character code, not by the rules of a language: "ä" comes after "z".
        const int cmp = QStringView(keys[a]).compare(QStringView(keys[b]));
        return aufsteigend ? cmp < 0 : cmp > 0;
    });
    QVector<qint64> result;
    result.reserve(ids.size());
    for (int i : order)
        result.append(ids[i]);
    return result;
}

qint64 orderAnzahl(Database& db) {
    const Summenquelle q = orderQuelle(db);
    return db.value(QStringLiteral("SELECT %1 FROM %2;").arg(q.anzahl(), q.tabelle)).toLongLong();
}

std::optional<Order> orderLesen(Database& db, qint64 id) {
    const QVector<Order> found =
        lesen(db, kSpalten + QStringLiteral("WHERE id = :ID;"), 1, {{QStringLiteral(":ID"), id}});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

Eingabefehler orderWertePruefen(const Order& o) {
    // The first failing check decides the answer, so a quantity out of range hides a bad rate. The
    // two gain values only have to be finite; no limit applies to them.
    if (!imBereich(o.stueck, kGrenzeStueck))
        return Eingabefehler::StueckAusserhalb;
    if (!imBereich(o.kurs, kGrenzeKurs))
        return Eingabefehler::KursAusserhalb;
    if (!imBereich(o.preis, kGrenzeBetrag))
        return Eingabefehler::PreisAusserhalb;
    if (!imBereich(o.gebuehr, kGrenzeBetrag))
        return Eingabefehler::GebuehrAusserhalb;
    if (!imBereich(o.steuern, kGrenzeBetrag))
        return Eingabefehler::SteuernAusserhalb;
    if (!std::isfinite(o.gv) || !std::isfinite(o.gvp))
        return Eingabefehler::GewinnAusserhalb;
    return Eingabefehler::Keiner;
}

static Eingabefehler orderAendernSchreiben(Database& db, const Order& o) {
    if (const Eingabefehler f = orderWertePruefen(o); f != Eingabefehler::Keiner)
        return f;
    db.exec(QStringLiteral(
                "UPDATE orderbuch SET datum = :Datum, art = :Art, wertpapier = :Wertpapier, isin = :ISIN, "
                "typ = :Typ, stueck = :Stueck, kurs = :Kurs, gebuehr = :Gebuehr, steuern = :Steuern, "
                "preis = :Preis, gv = :GV, gvp = :GVP, broker = :Broker WHERE id = :ID;"),
            {{QStringLiteral(":Datum"), o.datum},
             {QStringLiteral(":Art"), o.art},
             {QStringLiteral(":Wertpapier"), o.wertpapier},
             {QStringLiteral(":ISIN"), o.isin},
             {QStringLiteral(":Typ"), o.typ},
             {QStringLiteral(":Stueck"), o.stueck},
             {QStringLiteral(":Kurs"), o.kurs},
             {QStringLiteral(":Gebuehr"), o.gebuehr},
             {QStringLiteral(":Steuern"), o.steuern},
             {QStringLiteral(":Preis"), o.preis},
             {QStringLiteral(":GV"), o.gv},
             {QStringLiteral(":GVP"), o.gvp},
             {QStringLiteral(":Broker"), o.broker},
             {QStringLiteral(":ID"), o.id}});
    // SQLite counts a matched row as changed even when its values stay the same, so saving an
    // unedited order is no error. Zero means that no row has this id. The count must be read
    // before another statement writes.
    return db.changes() == 1 ? Eingabefehler::Keiner : Eingabefehler::OrderFehlt;
}

static bool orderLoeschenSchreiben(Database& db, qint64 id) {
    db.exec(QStringLiteral("DELETE FROM orderbuch WHERE id = :ID;"), {{QStringLiteral(":ID"), id}});
    return db.changes() == 1;
}

OrderEditZahlen orderNeuRechnen(const QString& art, double stueck, double kurs, double steuern,
                                const QString& typ, const OrderEditStart& start) {
    OrderEditZahlen z;
    // Quantity and rate are rounded first, so the price is the product of the numbers the user
    // sees. For kinds other than "Verkauf" it is the only value set.
    z.preis = roundDecimals(roundDecimals(stueck, quantityDecimals(typ)) * roundDecimals(kurs, 4), 2);
    if (art != QLatin1String("Verkauf"))
        return z;
    // What the sold units cost, taken from the order as it was opened.
    const double einsatz = start.preis - start.gv - start.steuern;
    // Opened with price 120, gain 15 and taxes 5, the units cost 100. Selling 10 at 12.5 with
    // taxes of 5 gives a price of 125, a gain of 20 and 20 percent. The fee plays no part.
    z.gewinnNeu = true;
    z.gv = roundDecimals(z.preis - einsatz - roundDecimals(steuern, 2), 2);
    // Tested on the rounded cost, so that a remainder such as 0.001 counts as zero and is never
    // divided by; gvp then stays empty.
    if (roundDecimals(einsatz, 2) != 0)
        z.gvp = roundDecimals(z.gv / einsatz * 100.0, 2);
    return z;
}

Eingabefehler orderPruefen(const QString& wertpapier, double stueck, const QString& typ) {
    if (wertpapier.isEmpty())
        return Eingabefehler::KeinWertpapier;
    if (!imBereich(stueck, kGrenzeStueck))
        return Eingabefehler::StueckAusserhalb;
    // Rounded before the test: for a type with two decimals, 0.004 becomes 0 and is refused
    // although it is positive.
    if (roundDecimals(stueck, quantityDecimals(typ)) <= 0)
        return Eingabefehler::StueckNichtPositiv;
    return Eingabefehler::Keiner;
}

Eingabefehler orderAendern(Database& db, const Order& o) {
    // The function that writes is static, so other source files reach this update only through the
    // undoable change.
    return alsAenderung(db, QStringLiteral("Order bearbeiten"), [&] { return orderAendernSchreiben(db, o); });
}

bool orderLoeschen(Database& db, qint64 id) {
    return alsAenderung(db, QStringLiteral("Order löschen"), [&] { return orderLoeschenSchreiben(db, id); });
}

} // namespace ww
