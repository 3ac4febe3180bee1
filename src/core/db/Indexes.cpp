#include "db/Indexes.h"

#include "db/Database.h"

#include <QSet>

namespace ww {

namespace {

bool hasColumns(Database& db, const QString& table, const QStringList& columns) {
    Statement st(db, QStringLiteral("SELECT name FROM pragma_table_info(:Tabelle);"));
    st.bind(QStringLiteral(":Tabelle"), table);
    QSet<QString> present;
    while (st.step())
        present.insert(st.text(0).toLower());
    for (const QString& c : columns)
        if (!present.contains(c))
            return false;
    return true;
}

} // namespace

void ensureIndexes(Database& db) {
    // The per-position dividend sum of the valuation: "buchungsart = 'Dividende'
    // AND isin = :ISIN AND kontoname = :Broker AND datum >= :DatumDiv", one
    // query per position. The index covers it (datum and betrag are carried
    // along), and `id` as the fourth key keeps the rows of one ISIN and account
    // in row order, the order of a full scan: total() then adds the same
    // values in the same order as without the index, so the stored sums stay
    // bit-identical. It also covers the per-kind sums "total(betrag) ... WHERE
    // buchungsart = ...". None of these columns is dropped or renamed by the
    // migration.
    if (hasColumns(db, QStringLiteral("konto"),
                   {QStringLiteral("id"), QStringLiteral("buchungsart"), QStringLiteral("isin"),
                    QStringLiteral("kontoname"), QStringLiteral("datum"), QStringLiteral("betrag")}))
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS konto_dividende "
                               "ON konto (buchungsart, isin, kontoname, id, datum, betrag);"));

    // The bookings page lists by date, newest or oldest first, with the id
    // settling equal dates ("ORDER BY datum DESC, id DESC"), for all years or
    // one ("datum BETWEEN"): it walks this index in its order instead of
    // sorting a million rows. An account filter walks it too and skips the
    // other accounts; an index led by `kontoname` would draw the valuation's
    // dividend sums away from konto_dividende (and change their order of addition).
    if (hasColumns(db, QStringLiteral("konto"), {QStringLiteral("id"), QStringLiteral("datum")}))
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS konto_datum ON konto (datum, id);"));
    // The order book sorts by date, gain and per cent in the database.
    if (hasColumns(db, QStringLiteral("orderbuch"),
                   {QStringLiteral("id"), QStringLiteral("datum"), QStringLiteral("gv"), QStringLiteral("gvp")})) {
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS orderbuch_datum ON orderbuch (datum, id);"));
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS orderbuch_gv ON orderbuch (gv, id);"));
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS orderbuch_gvp ON orderbuch (gvp, id);"));
    }
}

} // namespace ww
