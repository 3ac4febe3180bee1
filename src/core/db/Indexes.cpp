#include "db/Indexes.h"

#include "common/GespeichertesDatum.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/KeptSums.h"
#include "db/Komprimierung.h"

#include <QSet>

namespace ww {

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

QString monatsZeilen() {
    // Texts that share a prefix compare by what follows it; dates stored as
    // numbers never lie between two texts.
    return QStringLiteral("typeof(datum) = 'text' AND substr(datum, 8) BETWEEN '-01' AND '-31'");
}

void ensurePositionIndex(Database& db) {
    // A buy looks up its position by ISIN and broker ("isin = :ISIN OR (:ISIN = ''
    // AND isin IS NULL)", the same for broker); without an index each buy
    // read the whole depot. Led by isin, so no query that groups or filters by
    // broker alone changes its plan.
    if (hasColumns(db, QStringLiteral("depot"), {QStringLiteral("isin"), QStringLiteral("broker")}))
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS depot_position ON depot (isin, broker);"));
}

namespace {

// The stored definition of the index; invalid when the book has none of that name.
QVariant indexDefinition(Database& db, const QString& name) {
    return db.value(QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'index' AND name = :Name;"),
                    {{QStringLiteral(":Name"), name}});
}

// Creates the index, or creates it anew when one of this name was defined
// otherwise (by an earlier version).
void indexAnlegen(Database& db, const QString& name, const QString& definition) {
    const QString sql = QStringLiteral("CREATE INDEX %1 ON %2").arg(name, definition);
    if (indexDefinition(db, name).toString() == sql)
        return;
    db.exec(QStringLiteral("DROP INDEX IF EXISTS %1;").arg(name));
    db.exec(sql + QLatin1Char(';'));
}

// PRAGMA secure_delete off for as long as it lives. The program's SQLite
// overwrites every freed page with zeros, and so journals it first: dropping
// an index that repeats every row then needs as much room on the disk as the
// index takes. Its pages hold copies of rows the tables keep, so they need
// no wiping, and the compaction that follows takes them out of the file.
class OhneUeberschreiben final {
public:
    explicit OhneUeberschreiben(Database& db)
        : m_db(db), m_vorher(db.value(QStringLiteral("PRAGMA secure_delete;")).toInt()) {
        m_db.exec(QStringLiteral("PRAGMA secure_delete = 0;"));
    }
    ~OhneUeberschreiben() {
        try {
            m_db.exec(QStringLiteral("PRAGMA secure_delete = %1;").arg(m_vorher));
        } catch (const DbError&) {
            // Only the wiping of later deletes depends on it; the drop stands.
        }
    }
    OhneUeberschreiben(const OhneUeberschreiben&) = delete;
    OhneUeberschreiben& operator=(const OhneUeberschreiben&) = delete;

private:
    Database& m_db;
    int m_vorher;
};

} // namespace

Komprimierung ensureIndexes(Database& db) {
    // Indexes of earlier versions that nothing reads any more: whole rows of
    // the bookings and orders for lists read entire (they tripled the file),
    // every booking led by its kind, and the months of both tables (the kept
    // sums carry them now). Their pages stay free inside the file, which keeps
    // its size, and with it every backup copy and check of it, until the file
    // is compacted: that is done once, right after the drop and before the
    // new indexes are built. The drop records in its own transaction that the
    // compaction is due, so one that a kill or a full disk stops is run by
    // the next opening.
    QStringList alte;
    for (const char* alt :
         {"konto_liste", "orderbuch_liste", "konto_dividende", "konto_monat", "orderbuch_monat"})
        if (indexDefinition(db, QString::fromLatin1(alt)).isValid())
            alte << QString::fromLatin1(alt);
    if (!alte.isEmpty()) {
        OhneUeberschreiben ohne(db);
        Transaction tx(db);
        for (const QString& name : alte)
            db.exec(QStringLiteral("DROP INDEX %1;").arg(name));
        komprimierungVormerken(db);
        tx.commit();
    }
    const Komprimierung komprimierung = faelligeKomprimierung(db);

    ensurePositionIndex(db);

    // The per-position dividend sum of the valuation: "buchungsart = 'Dividende'
    // AND isin = :ISIN AND kontoname = :Broker AND datum >= :DatumDiv", one
    // query per position. The index holds the dividend rows alone (the query
    // repeats its condition word for word) and covers the query (datum and
    // betrag are carried along); `id` as the third key keeps the rows of one
    // ISIN and account in row order, the order of a full scan: total() then
    // adds the same values in the same order as without the index, so the
    // stored sums stay bit-identical. None of these columns is dropped or
    // renamed by the migration.
    if (hasColumns(db, QStringLiteral("konto"),
                   {QStringLiteral("id"), QStringLiteral("buchungsart"), QStringLiteral("isin"),
                    QStringLiteral("kontoname"), QStringLiteral("datum"), QStringLiteral("betrag")}))
        db.exec(
            QStringLiteral("CREATE INDEX IF NOT EXISTS konto_dividende_position "
                           "ON konto (isin, kontoname, id, datum, betrag) WHERE buchungsart = 'Dividende';"));

    // The deposits and withdrawals in date order, which the returns read
    // whole ("buchungsart IN ('Einzahlung', 'Auszahlung') ORDER BY datum, id",
    // the condition word for word): the index holds their rows alone and
    // carries account and amount, so the rates read no row of the table.
    if (hasColumns(db, QStringLiteral("konto"),
                   {QStringLiteral("id"), QStringLiteral("buchungsart"), QStringLiteral("kontoname"),
                    QStringLiteral("datum"), QStringLiteral("betrag")}))
        db.exec(
            QStringLiteral("CREATE INDEX IF NOT EXISTS konto_zahlung ON konto (datum, id, kontoname, betrag) "
                           "WHERE %1;")
                .arg(kZahlungenBedingung));

    // The rows whose date may be unreadable, which the returns take out of
    // the cash: found without reading every row.
    for (const char* tabelle : {"konto", "orderbuch"})
        if (hasColumns(db, QString::fromLatin1(tabelle), {QStringLiteral("id"), QStringLiteral("datum")}))
            db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_ohne_tag ON %1 (id) WHERE NOT (%2);")
                        .arg(QString::fromLatin1(tabelle), kSicherLesbarerTag));

    // The grids read a window of rows at a time (db/Fenster.h): by keyset
    // "(datum, id) < (:d, :id)" from a neighbouring window, or by an OFFSET
    // from the nearer end for a jump, and the count of rows. On these narrow
    // indexes an OFFSET or a count walks only small entries, and a window
    // fetches just its rows from the table. `id` is the rowid, which every
    // entry carries as its last key anyway: naming it as a column stored it
    // twice (a sixth of the index).
    if (hasColumns(db, QStringLiteral("konto"), {QStringLiteral("datum"), QStringLiteral("id")}))
        indexAnlegen(db, QStringLiteral("konto_fenster"), QStringLiteral("konto (datum)"));
    if (hasColumns(db, QStringLiteral("orderbuch"), {QStringLiteral("datum"), QStringLiteral("id")}))
        indexAnlegen(db, QStringLiteral("orderbuch_fenster"), QStringLiteral("orderbuch (datum)"));

    ensureKeptSums(db);
    return komprimierung;
}

} // namespace ww
