#include "db/SchemaPruefung.h"

#include "db/Database.h"
#include "db/Schema.h"

#include <QHash>
#include <QSet>

namespace ww {

namespace {

QSet<QString> tabellen(Database& db) {
    QSet<QString> names;
    for (const Row& row :
         db.rows(QStringLiteral("SELECT lower(name) FROM sqlite_schema WHERE type = 'table';")))
        names.insert(row.value(0).toString());
    return names;
}

QSet<QString> spalten(Database& db, const QString& table) {
    QSet<QString> names;
    for (const Row& row : db.rows(QStringLiteral("SELECT lower(name) FROM pragma_table_info(:Tabelle);"),
                                  {{QStringLiteral(":Tabelle"), table}}))
        names.insert(row.value(0).toString());
    return names;
}

// The layout as the program creates it, read once from a book made in memory,
// so there is no second list of columns to keep in step.
const QHash<QString, QSet<QString>>& aktuellesLayout() {
    static const QHash<QString, QSet<QString>> layout = [] {
        QHash<QString, QSet<QString>> result;
        Database mem(QStringLiteral(":memory:"), Database::OpenMode::CreateIfMissing);
        createSchema(mem);
        for (const QString& table : tabellen(mem))
            result.insert(table, spalten(mem, table));
        return result;
    }();
    return layout;
}

} // namespace

QStringList fehlendeTabellenVorMigration(Database& db, int version) {
    const QSet<QString> vorhanden = tabellen(db);
    QStringList fehlend;
    for (const char* table :
         {"broker", "buchungsart", "depot", "konto", "performance", "orderbuch", "wertpapiere", "version"})
        if (!vorhanden.contains(QLatin1String(table)))
            fehlend << QString::fromLatin1(table);
    // Up to 0.602 the type colours lie in the old table, which the migration replaces.
    const char* typen = version <= 602 ? "wertpapiertyp" : "wp_typ";
    if (!vorhanden.contains(QLatin1String(typen)))
        fehlend << QString::fromLatin1(typen);
    // Savings plans came with 0.7; the migration creates the table for older books.
    if (version > 604 && !vorhanden.contains(QLatin1String("sparplan")))
        fehlend << QStringLiteral("sparplan");
    return fehlend;
}

QStringList fehlendeSpalten(Database& db) {
    const QSet<QString> vorhanden = tabellen(db);
    QStringList fehlend;
    const auto& layout = aktuellesLayout();
    QStringList names = layout.keys();
    names.sort();
    for (const QString& table : names) {
        if (!vorhanden.contains(table)) {
            fehlend << table;
            continue;
        }
        const QSet<QString> da = spalten(db, table);
        QStringList columns(layout.value(table).cbegin(), layout.value(table).cend());
        columns.sort();
        for (const QString& column : columns)
            if (!da.contains(column))
                fehlend << table + QLatin1Char('.') + column;
    }
    return fehlend;
}

} // namespace ww
