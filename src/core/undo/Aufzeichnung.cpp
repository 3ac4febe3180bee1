#include "undo/Aufzeichnung.h"

#include "db/Database.h"
#include "undo/ChangesetLeser.h"

#include "undo/SqliteSitzung.h"
#include <cstring>
#include <QHash>
#include <QStringList>
#include <vector>

namespace ww {

bool wirdAufgezeichnet(const char* tabelle) {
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
    return ausgelassen().value(tabelle.toLower()).contains(spalte.toLower());
}

bool hatAusgelasseneSpalten(const char* tabelle) {
    return ausgelassen().contains(QString::fromUtf8(tabelle).toLower());
}

namespace {

// The changeset format as the session extension writes and reads it: a table
// header ('T', column count, primary-key flags, name) before the changes of
// each table, then per change the operation, the indirect flag and the old
// and/or new record; a value is a type byte (0 = undefined) and its bytes.
void varint(QByteArray& out, quint64 v) {
    unsigned char buf[10];
    int n = 0;
    do {
        buf[n++] = static_cast<unsigned char>((v & 0x7f) | 0x80);
        v >>= 7;
    } while (v != 0);
    buf[0] &= 0x7f;
    for (int j = n - 1; j >= 0; --j)
        out.append(static_cast<char>(buf[j]));
}

void achtBytes(QByteArray& out, quint64 v) {
    for (int shift = 56; shift >= 0; shift -= 8)
        out.append(static_cast<char>((v >> shift) & 0xff));
}

void wert(QByteArray& out, sqlite3_value* v) {
    if (!v) {
        out.append('\0');
        return;
    }
    const int typ = sqlite3_value_type(v);
    out.append(static_cast<char>(typ));
    switch (typ) {
    case SQLITE_INTEGER:
        achtBytes(out, static_cast<quint64>(sqlite3_value_int64(v)));
        break;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        achtBytes(out, bits);
        break;
    }
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        varint(out, quint64(n));
        out.append(p, n);
        break;
    }
    case SQLITE_BLOB: {
        const int n = sqlite3_value_bytes(v);
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        varint(out, quint64(n));
        if (n > 0)
            out.append(p, n);
        break;
    }
    default: // NULL: the type byte alone
        break;
    }
}

void pruefen(int rc) {
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Änderung nicht lesbar: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))),
                      rc);
}

} // namespace

std::vector<bool> ausgelasseneSpalten(Database& db, const QString& tabelle, int spalten) {
    std::vector<bool> result(std::size_t(spalten), false);
    if (!hatAusgelasseneSpalten(tabelle.toUtf8().constData()))
        return result;
    // The columns in the table's order, as a change numbers them, from a
    // statement the connection keeps prepared: a pragma would be parsed anew
    // on every change. The step brings the list up to date after a schema change.
    QString name = tabelle;
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    Statement st(db, QStringLiteral("SELECT * FROM \"%1\" LIMIT 0;").arg(name));
    st.step();
    for (int i = 0; i < qMin(spalten, st.columnCount()); ++i)
        result[std::size_t(i)] = spalteAusgelassen(tabelle, st.columnName(i));
    return result;
}

ChangesetInhalt changesetInhalt(const QByteArray& changeset) {
    ChangesetInhalt inhalt;
    // Walks the format itself: the iterator would decode every value, which
    // for a large import costs more than writing the record.
    ChangesetLeser leser(changeset);
    for (ChangesetLeser::Teil teil; (teil = leser.weiter()) != ChangesetLeser::Teil::Ende;) {
        if (teil == ChangesetLeser::Teil::Zeile)
            ++inhalt.zeilen;
        else
            inhalt.tabellen.push_back({QString::fromUtf8(leser.tabelle()), leser.spalten()});
    }
    return inhalt;
}

GefilterteAenderung ohneAusgelasseneSpalten(Database& db, const QByteArray& changeset) {
    GefilterteAenderung result;
    if (changeset.isEmpty())
        return result;
    sqlite3_changeset_iter* it = nullptr;
    pruefen(sqlite3changeset_start(&it, int(changeset.size()), const_cast<char*>(changeset.constData())));
    struct Ende {
        sqlite3_changeset_iter* it;
        ~Ende() { sqlite3changeset_finalize(it); }
    } ende{it};

    QString letzteTabelle;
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

        alt.assign(std::size_t(nCol), nullptr);
        neu.assign(std::size_t(nCol), nullptr);
        for (int i = 0; i < nCol; ++i) {
            if (op != SQLITE_INSERT)
                pruefen(sqlite3changeset_old(it, i, &alt[std::size_t(i)]));
            if (op != SQLITE_DELETE)
                pruefen(sqlite3changeset_new(it, i, &neu[std::size_t(i)]));
        }
        if (op == SQLITE_UPDATE) {
            bool bleibt = false;
            for (int i = 0; i < nCol; ++i) {
                if (pk[i])
                    continue;
                if (ohne[std::size_t(i)])
                    alt[std::size_t(i)] = neu[std::size_t(i)] = nullptr;
                else if (neu[std::size_t(i)])
                    bleibt = true;
            }
            if (!bleibt)
                continue;
        }

        if (tabelle != letzteTabelle) {
            result.changeset.append('T');
            varint(result.changeset, quint64(nCol));
            for (int i = 0; i < nCol; ++i)
                result.changeset.append(pk[i] ? '\1' : '\0');
            result.changeset.append(name, int(std::strlen(name)) + 1);
            letzteTabelle = tabelle;
        }
        result.changeset.append(static_cast<char>(op));
        result.changeset.append(static_cast<char>(indirekt ? 1 : 0));
        if (op != SQLITE_INSERT)
            for (int i = 0; i < nCol; ++i)
                wert(result.changeset, alt[std::size_t(i)]);
        if (op != SQLITE_DELETE)
            for (int i = 0; i < nCol; ++i)
                wert(result.changeset, neu[std::size_t(i)]);
        ++result.zeilen;
    }
    if (rc != SQLITE_DONE)
        pruefen(rc);
    return result;
}

} // namespace ww
