#include "orders/Orderbuch.h"

#include "common/Eingabefehler.h"
#include "common/Formats.h"
#include "common/Money.h"
#include "common/TextPool.h"
#include "db/Database.h"
#include "undo/Aenderung.h"

#include <cmath>

namespace ww {

namespace {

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

bool orderZeigtGewinn(const QString& art) {
    return art != QLatin1String("Kauf") && art != QLatin1String("Einbuchung");
}

QVector<Order> orderbuchZeilen(Database& db) {
    return orderbuchSortiert(db, OrderSortierung::Datum, Sortierrichtung::Absteigend);
}

QVector<Order> orderbuchSortiert(Database& db, OrderSortierung spalte, Sortierrichtung folge) {
    // Only these fixed column names and directions ever reach the statement text.
    QString column;
    switch (spalte) {
    case OrderSortierung::Datum:
        column = QStringLiteral("datum");
        break;
    case OrderSortierung::Gewinn:
        column = QStringLiteral("gv");
        break;
    case OrderSortierung::Prozent:
        column = QStringLiteral("gvp");
        break;
    }
    const QString dir = folge == Sortierrichtung::Absteigend ? QStringLiteral("DESC") : QStringLiteral("ASC");
    // The id keeps rows of equal value in a stable order.
    return lesen(db, kSpalten + QStringLiteral("ORDER BY %1 %2, id %2;").arg(column, dir), orderAnzahl(db));
}

qint64 orderAnzahl(Database& db) {
    return db.value(QStringLiteral("SELECT COUNT(*) FROM orderbuch;")).toLongLong();
}

std::optional<Order> orderLesen(Database& db, qint64 id) {
    const QVector<Order> found = lesen(db, kSpalten + QStringLiteral("WHERE id = :ID;"), 1, {{":ID", id}});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

Eingabefehler orderWertePruefen(const Order& o) {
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

Eingabefehler orderAendern(Database& db, const Order& o) {
    if (const Eingabefehler f = orderWertePruefen(o); f != Eingabefehler::Keiner)
        return f;
    db.exec(QStringLiteral(
                "UPDATE orderbuch SET datum = :Datum, art = :Art, wertpapier = :Wertpapier, isin = :ISIN, "
                "typ = :Typ, stueck = :Stueck, kurs = :Kurs, gebuehr = :Gebuehr, steuern = :Steuern, "
                "preis = :Preis, gv = :GV, gvp = :GVP, broker = :Broker WHERE id = :ID;"),
            {{":Datum", o.datum},
             {":Art", o.art},
             {":Wertpapier", o.wertpapier},
             {":ISIN", o.isin},
             {":Typ", o.typ},
             {":Stueck", o.stueck},
             {":Kurs", o.kurs},
             {":Gebuehr", o.gebuehr},
             {":Steuern", o.steuern},
             {":Preis", o.preis},
             {":GV", o.gv},
             {":GVP", o.gvp},
             {":Broker", o.broker},
             {":ID", o.id}});
    return db.changes() == 1 ? Eingabefehler::Keiner : Eingabefehler::OrderFehlt;
}

bool orderLoeschen(Database& db, qint64 id) {
    db.exec(QStringLiteral("DELETE FROM orderbuch WHERE id = :ID;"), {{":ID", id}});
    return db.changes() == 1;
}

OrderEditZahlen orderNeuRechnen(const QString& art, double stueck, double kurs, double steuern,
                                const QString& typ, const OrderEditStart& start) {
    OrderEditZahlen z;
    z.preis = roundDecimals(roundDecimals(stueck, quantityDecimals(typ)) * roundDecimals(kurs, 4), 2);
    if (art != QLatin1String("Verkauf"))
        return z;
    // What the sold units cost, taken from the order as it was opened.
    const double einsatz = start.preis - start.gv - start.steuern;
    z.gewinnNeu = true;
    z.gv = roundDecimals(z.preis - einsatz - roundDecimals(steuern, 2), 2);
    if (roundDecimals(einsatz, 2) != 0)
        z.gvp = roundDecimals(z.gv / einsatz * 100.0, 2);
    return z;
}

Eingabefehler orderPruefen(const QString& wertpapier, double stueck, const QString& typ) {
    if (wertpapier.isEmpty())
        return Eingabefehler::KeinWertpapier;
    if (!imBereich(stueck, kGrenzeStueck))
        return Eingabefehler::StueckAusserhalb;
    if (roundDecimals(stueck, quantityDecimals(typ)) <= 0)
        return Eingabefehler::StueckNichtPositiv;
    return Eingabefehler::Keiner;
}

Eingabefehler orderAendernAlsAenderung(Database& db, const Order& o) {
    return alsAenderung(db, QStringLiteral("Order bearbeiten"), [&] { return orderAendern(db, o); });
}

bool orderLoeschenAlsAenderung(Database& db, qint64 id) {
    return alsAenderung(db, QStringLiteral("Order löschen"), [&] { return orderLoeschen(db, id); });
}

} // namespace ww
