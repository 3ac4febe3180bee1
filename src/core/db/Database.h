#pragma once

#include "db/DbError.h"
#include "db/StatementCache.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ww {

// Named parameters as written in the statement text, e.g. {":ID", 5}.
//
// Binding rules, the same everywhere:
// - a name the statement does not contain is a programming error and throws
//   DbError, as does running a statement with a parameter left unbound;
// - an invalid QVariant binds NULL;
// - a QString binds as text, and a null QString as '' (stored files hold ''
//   where a text was left empty, and lookups compare against it);
// - integers and bool bind as INTEGER, float and double as REAL, QByteArray
//   as BLOB.
using Params = std::vector<std::pair<QString, QVariant>>;
using Row = QVector<QVariant>;

class Database;

// What one committed change of the book touched, as the connection saw it
// written: every recorded operation, undo, redo, import, price run or
// savings-plan execution alike, and what the work that follows a change
// (the valuation) wrote on top of it.
struct Buchaenderung {
    // The tables of the main file rows were written in, each once, in the
    // order first written.
    QList<QByteArray> tabellen;
    // Rows changed that SQLite names no table for (a table emptied whole):
    // the change may have touched anything.
    bool alles = false;
    // The depot was valued after this change (once at most).
    bool bewertet = false;
    // The work after the change failed; the change itself is committed.
    std::optional<DbError> fehler;

    // Whether rows of the table were written (case as in the schema ignored).
    bool betrifft(const char* tabelle) const;
};

// One prepared statement. Out of scope, it goes reset to its connection's
// cache, so the next statement of the same text is not parsed again. The text must
// hold exactly one statement: anything after it throws, so that a second
// statement can never be silently skipped.
class Statement final {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(const QString& name, const QVariant& value);
    void bindAll(const Params& params);
    // For a statement run for many rows: the index of a named parameter,
    // looked up once (throws DbError for a name the statement lacks), and
    // binding by that index without building a QVariant.
    int parameterIndex(const QString& name) const;
    void bindText(int index, QStringView text);
    void bindReal(int index, double value);
    // Advances to the next row; false when done. Throws DbError on failure
    // and, before the first row, when a parameter is still unbound.
    bool step();
    // Back to the start with every binding cleared, ready for the next values.
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    QVariant value(int i) const;
    QString text(int i) const;
    // The column's UTF-8 bytes, valid until the next step: for readers that
    // keep each distinct text once.
    QByteArrayView utf8(int i) const;
    double real(int i) const;
    qint64 integer(int i) const;
    bool isNull(int i) const;
    // Whether the column holds a text (read before the value: reading it as
    // another kind may convert it).
    bool isText(int i) const;

private:
    Database& m_db;
    QByteArray m_sql;
    sqlite3_stmt* m_stmt = nullptr;
    std::vector<bool> m_bound;
    bool m_started = false;
};

class Database final {
public:
    enum class OpenMode { ExistingOnly, CreateIfMissing, ReadOnly };

    // Opens (and for CreateIfMissing creates) the file; throws DbError.
    Database(const QString& path, OpenMode mode = OpenMode::ExistingOnly);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }
    QString lastError() const;

    // Runs exactly one statement.
    void exec(const QString& sql, const Params& params = {});
    // Runs a script of several statements without parameters (schema creation).
    void execScript(const QString& sql);
    QVector<Row> rows(const QString& sql, const Params& params = {});
    // First column of the first row; invalid QVariant when there is no row.
    QVariant value(const QString& sql, const Params& params = {});
    // True for a file opened for reading only (no write permission) and for a
    // connection made read-only with nurLesenSetzen().
    bool readOnly() const;
    // From now on every write is refused (PRAGMA query_only): for a copy in
    // memory that stands in for a book that must not be written.
    void nurLesenSetzen();
    // Holds every write back (PRAGMA query_only) until called with false:
    // e.g. until the book's check passed. readOnly() says so meanwhile.
    void setQueryOnly(bool on);
    qint64 lastInsertId() const;
    int changes() const;
    // A transaction (or savepoint) is open on the connection.
    bool inTransaktion() const;

    // Called after every committed change of the book, in the order
    // registered, once the transaction is over: what a listener writes then
    // is added to the same change for the listeners after it, so work that
    // follows a change (the valuation) announces nothing of its own. A
    // DbError of a listener is kept in the change's `fehler`; the change
    // itself stays committed. Returns the key for beobachtungEnden().
    using Beobachter = std::function<void(Buchaenderung&)>;
    int beobachten(Beobachter beobachter);
    void beobachtungEnden(int schluessel);

    // The file's state as this connection sees it: SQLite's data version for
    // other connections' commits (read anew, so one of them is seen at once)
    // and the pager's counter for this connection's own.
    struct Datenstand {
        qint64 fremd = 0;
        unsigned eigen = 0;
        bool operator==(const Datenstand&) const = default;
    };
    Datenstand datenstand();
    // The state right after this connection's own commit, given the other
    // connections' part read inside the committed write transaction (none
    // of them commits while it is open); merken() then sees whether one did
    // right after.
    Datenstand nachEigenemCommit(qint64 fremdImCommit) const;
    // What the connection worked out from the file (the valuation's figures,
    // the cash of rows without a readable day, the page "Analyse"), valid
    // while the file stays as it was: nullptr after any commit of this or
    // another connection, or when nothing is kept for the question. jetzt
    // (may be null) receives the state it compared, for a reading that
    // follows a miss.
    const std::any* gemerkt(const char* frage, Datenstand* jetzt = nullptr);
    // How many commits of this connection wrote rows of the table (or rows
    // SQLite named no table for): with datenstand().fremd for the other
    // connections, whether what was read of one table may have changed.
    quint64 tabellenStand(const char* tabelle) const;
    // A place where a reader keeps what it read under a key of its own
    // (e.g. tabellenStand), for as long as the connection lives.
    std::any& ablage(const char* name);
    // Keeps an answer read from the file as it stood at gelesenBei (taken
    // before the reading began); nothing is kept when the file has moved on
    // meanwhile. Used outside transactions only: a transaction's own writes
    // are not committed yet.
    void merken(const char* frage, std::any antwort, const Datenstand& gelesenBei);

private:
    // SQLite's last error on this connection, with its reason named.
    DbError fehler() const;
    DbError fehler(const QString& text) const;
    friend class Statement;
    friend class Transaction;
    friend class Aenderung;
    friend class Ungemeldet;
    friend class Unaufgezeichnet;
    // Called by SQLite for every written row: notes its table.
    static void zeileGeschrieben(void* db, int art, const char* schema, const char* tabelle, long long rowid);
    static void zurueckgerollt(void* db);
    // After a statement ended outside any transaction: announces what it committed.
    void meldenWennFertig();

    StatementCache m_cache; // finalised before the connection closes
    QString m_path;
    sqlite3* m_db = nullptr;
    int m_savepoints = 0;          // depth of the open savepoints, which names them
    bool m_aenderungOffen = false; // an Aenderung records here; a nested one joins it
    bool m_nurLesen = false;
    bool m_queryOnly = false;
    // What the open transaction has written so far.
    QList<QByteArray> m_beruehrt;
    const char* m_letzteTabelle = nullptr; // the table of the last row noted, by SQLite's pointer
    long long m_zeilenGesehen = 0;         // rows the hook saw since the last announcement
    long long m_zeilenBisher = 0;          // the connection's total changes at the last announcement
    // The change being announced: commits of its listeners join it.
    Buchaenderung* m_meldung = nullptr;
    // changes() of the statement whose commit was announced, while the
    // listeners' own statements have run since.
    std::optional<int> m_changesVorMeldung;
    int m_ungemeldet = 0;      // open Ungemeldet scopes
    int m_unaufgezeichnet = 0; // open Unaufgezeichnet scopes
    // The state when m_gemerkt was filled.
    Datenstand m_gemerktBei;
    std::vector<std::pair<const char*, std::any>> m_gemerkt;
    std::vector<std::pair<QByteArray, quint64>> m_tabellenStand;
    quint64 m_allesStand = 0;
    std::vector<std::pair<const char*, std::any>> m_ablage;
    std::vector<std::pair<int, Beobachter>> m_beobachter;
    int m_naechsterBeobachter = 1;
};

// While it lives, what the connection commits is announced to no listener:
// for a book being built whole (the example book, a test's fixture), which
// nothing shows yet and whose figures are written as they are meant.
class Ungemeldet final {
public:
    explicit Ungemeldet(Database& db) : m_db(db) { ++m_db.m_ungemeldet; }
    ~Ungemeldet() { --m_db.m_ungemeldet; }
    Ungemeldet(const Ungemeldet&) = delete;
    Ungemeldet& operator=(const Ungemeldet&) = delete;

private:
    Database& m_db;
};

// While it lives, the operations on the connection record nothing in the
// book's history of changes (undo/Aenderung.h): for a book being built (the
// example book, a migration, a test's fixture), whose making is nothing to
// take back.
class Unaufgezeichnet final {
public:
    explicit Unaufgezeichnet(Database& db) : m_db(db) { ++m_db.m_unaufgezeichnet; }
    ~Unaufgezeichnet() { --m_db.m_unaufgezeichnet; }
    Unaufgezeichnet(const Unaufgezeichnet&) = delete;
    Unaufgezeichnet& operator=(const Unaufgezeichnet&) = delete;

private:
    Database& m_db;
};

// Runs a group of statements whole or not at all: commit() makes them
// permanent, leaving the scope without commit() rolls them back. Inside
// another transaction it becomes a savepoint: commit() releases it, failure
// rolls back to it and leaves the outer work intact, so an operation can be
// used alone or as part of a larger one.
class Transaction final {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    QString m_savepoint;            // empty for the outermost transaction
    qsizetype m_beruehrtVorher = 0; // the tables written before the savepoint began
    bool m_done = false;
};

} // namespace ww
