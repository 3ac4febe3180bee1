/*
 * Decides which tables and columns the undo history carries, and rewrites a recorded changeset
 * accordingly. The table check serves as the session's filter while changes are recorded; the
 * column check tells whether the finished changeset needs rewriting at all. The rewrite walks the
 * changeset with SQLite's iterator, looks up the left-out columns once per table and copies the
 * remaining rows into a new changeset, counting them.
 */
#include "undo/Aufzeichnung.h"

#include "db/Database.h"
#include "undo/ChangesetSchreiber.h"

#include "undo/SqliteSitzung.h"
#include <QHash>
#include <QStringList>
#include <vector>

namespace ww {

bool wirdAufgezeichnet(const char* tabelle) {
    // A table not listed here is not recorded, so its changes cannot be undone. The comparison
    // ignores ASCII case, as SQLite does for table names.
    static const char* const kTabellen[] = {"broker",    "buchungsart", "depot",  "konto",
                                            "orderbuch", "wertpapiere", "wp_typ", "version",
                                            "sparplan",  "kurshistorie"};
    for (const char* t : kTabellen)
        if (sqlite3_stricmp(t, tabelle) == 0)
            return true;
    return false;
}

namespace {

const QHash<QString, QStringList>& ausgelassen() {
    // Tables and columns must be entered in lower case, because the lookups lower their arguments
    // first.
    static const QHash<QString, QStringList> kAusgelassen = {
        {QStringLiteral("depot"),
         {QStringLiteral("marktwert"), QStringLiteral("gv"), QStringLiteral("gvp"),
          QStringLiteral("dividenden"), QStringLiteral("gschwelle"), QStringLiteral("gewichtung")}},
        {QStringLiteral("version"),
         {QStringLiteral("passwort"), QStringLiteral("tabellenversion"), QStringLiteral("locked")}},
    };
    return kAusgelassen;
}

} // namespace

bool spalteAusgelassen(const QString& tabelle, const QString& spalte) {
    // An unknown table gives an empty list and therefore false.
    return ausgelassen().value(tabelle.toLower()).contains(spalte.toLower());
}

bool hatAusgelasseneSpalten(const char* tabelle) {
    return ausgelassen().contains(QString::fromUtf8(tabelle).toLower());
}

namespace {

void pruefen(int rc) {
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Änderung nicht lesbar: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))),
                      rc);
}

} // namespace

std::vector<bool> ausgelasseneSpalten(Database& db, const QString& tabelle, int spalten) {
    // Columns beyond those the table has now stay false and are kept.
    std::vector<bool> result(std::size_t(spalten), false);
    if (!hatAusgelasseneSpalten(tabelle.toUtf8().constData()))
        return result;
    // The columns in the table's order, as a change numbers them, from a
    // statement the connection keeps prepared: a pragma would be parsed anew
    // on every change. The step brings the list up to date after a schema change.
    QString name = tabelle;
    // Inside a quoted SQL identifier a quote is written twice: a"b becomes "a""b".
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    Statement st(db, QStringLiteral("SELECT * FROM \"%1\" LIMIT 0;").arg(name));
    st.step();
    for (int i = 0; i < qMin(spalten, st.columnCount()); ++i)
        result[std::size_t(i)] = spalteAusgelassen(tabelle, st.columnName(i));
    return result;
}

GefilterteAenderung ohneAusgelasseneSpalten(Database& db, const QByteArray& changeset) {
    GefilterteAenderung result;
    if (changeset.isEmpty())
        return result;
    sqlite3_changeset_iter* it = nullptr;
    pruefen(sqlite3changeset_start(&it, int(changeset.size()), const_cast<char*>(changeset.constData())));
    // Finalizes the iterator on every way out from here, including the exceptions of pruefen().
    struct Ende {
        sqlite3_changeset_iter* it;
        ~Ende() { sqlite3changeset_finalize(it); }
    } ende{it};

    QString letzteTabelle;
    // Filled at a table's first row, so the column query runs once per table and not once per row.
    QHash<QString, std::vector<bool>> ausgelassen;
    std::vector<sqlite3_value*> alt, neu;
    int rc = SQLITE_OK;
    while ((rc = sqlite3changeset_next(it)) == SQLITE_ROW) {
        const char* name = nullptr;
        int nCol = 0, op = 0, indirekt = 0;
        pruefen(sqlite3changeset_op(it, &name, &nCol, &op, &indirekt));
        unsigned char* pk = nullptr;
        pruefen(sqlite3changeset_pk(it, &pk, &nCol));
        const QString tabelle = QString::fromUtf8(name);
        if (!ausgelassen.contains(tabelle))
            ausgelassen.insert(tabelle, ausgelasseneSpalten(db, tabelle, nCol));
        const std::vector<bool>& ohne = ausgelassen[tabelle];

        // A null pointer stands for a value the change does not carry, such as an unchanged column
        // of an update.
        alt.assign(std::size_t(nCol), nullptr);
        neu.assign(std::size_t(nCol), nullptr);
        for (int i = 0; i < nCol; ++i) {
            // SQLite offers old values only for updates and deletes, new ones only for inserts and
            // updates; asking otherwise is an error.
            if (op != SQLITE_INSERT)
                pruefen(sqlite3changeset_old(it, i, &alt[std::size_t(i)]));
            if (op != SQLITE_DELETE)
                pruefen(sqlite3changeset_new(it, i, &neu[std::size_t(i)]));
        }
        if (op == SQLITE_UPDATE) {
            bool bleibt = false;
            for (int i = 0; i < nCol; ++i) {
                // Key columns identify the row, so they are kept but do not count as a change by
                // themselves.
                if (pk[i])
                    continue;
                if (ohne[std::size_t(i)])
                    alt[std::size_t(i)] = neu[std::size_t(i)] = nullptr;
                else if (neu[std::size_t(i)])
                    bleibt = true;
            }
            // An update of `depot` that touched only marktwert and gv ends here. Nothing has been
            // written for it yet, so a table whose rows all drop out leaves no header either.
            if (!bleibt)
                continue;
        }

        // Rows belong to the table header before them, so a new one is needed whenever the table
        // changes.
        if (tabelle != letzteTabelle) {
            changesetTabelle(result.changeset, nCol, pk, name);
            letzteTabelle = tabelle;
        }
        // The format fixes the order: operation and indirect flag, then the old values, then the
        // new ones.
        changesetZeile(result.changeset, op, indirekt != 0);
        if (op != SQLITE_INSERT)
            for (int i = 0; i < nCol; ++i)
                changesetWert(result.changeset, alt[std::size_t(i)]);
        if (op != SQLITE_DELETE)
            for (int i = 0; i < nCol; ++i)
                changesetWert(result.changeset, neu[std::size_t(i)]);
        ++result.zeilen;
    }
    // The loop also ends on a read error; throwing here keeps a partly copied changeset from being
    // returned as complete.
    if (rc != SQLITE_DONE)
        pruefen(rc);
    return result;
}

} // namespace ww
