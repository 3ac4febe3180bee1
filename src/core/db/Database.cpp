/*
 * Wraps one SQLite connection so that failures arrive as DbError and committed changes are
 * announced to listeners. A statement is taken from the cache or prepared, bound, and stepped;
 * SQLite's update hook meanwhile notes which tables are written. When a statement ends with no
 * transaction open, meldenWennFertig() turns those notes into one Buchaenderung, raises the
 * per-table counters and calls the listeners, whose own commits join the same change. Transaction
 * decides when that moment comes, since nothing is announced while one is open. The kept answers
 * are tied to the file's state and are dropped once it moves on.
 */
#include "db/Database.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace ww {

namespace {

QString errorText(sqlite3* db) {
    // SQLite leaves no handle when it could not even allocate the connection, hence the fixed text
    // for null.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

int errorCode(sqlite3* db) {
    return db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
}

// The one place that reads SQLite's own words: a missing table has no code of
// its own, and its message starts the same in every release.
DbError::Grund grundVon(int code, const QString& text, bool zurueckgehalten) {
    // The low byte of an extended code is the primary code, so the mask catches the whole family:
    // 1032 (SQLITE_READONLY_DBMOVED) & 0xff is 8, SQLITE_READONLY.
    if ((code & 0xff) == SQLITE_ERROR && text.startsWith(QLatin1String("no such table: ")))
        return DbError::Grund::TabelleFehlt;
    if ((code & 0xff) == SQLITE_READONLY && zurueckgehalten)
        return DbError::Grund::Zurueckgehalten;
    return DbError::Grund::Sonstiger;
}

} // namespace

DbError Database::fehler(const QString& text) const {
    // Code and text describe the connection's latest call, so this must run before another call on
    // the connection replaces them.
    const int code = errorCode(m_db);
    // nurLesenSetzen() sets both flags, so a lasting read-only state does not count as held back;
    // only setQueryOnly(true) by itself does.
    return DbError(text, code, grundVon(code, text, m_queryOnly && !m_nurLesen));
}

DbError Database::fehler() const {
    return fehler(errorText(m_db));
}

Statement::Statement(Database& db, const QString& sql) : m_db(db), m_sql(sql.toUtf8()) {
    // The UTF-8 text is the cache key. A hit skips parsing, but the record of bound parameters
    // starts empty either way, so every value has to be bound afresh.
    m_stmt = db.m_cache.take(m_sql);
    if (m_stmt) {
        m_bound.assign(std::size_t(sqlite3_bind_parameter_count(m_stmt)), false);
        return;
    }
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db.handle(), m_sql.constData(), int(m_sql.size()), &m_stmt, &tail) != SQLITE_OK)
        throw db.fehler();
    // Text that is empty or holds only comments prepares without error and yields no statement.
    if (!m_stmt)
        throw DbError(QStringLiteral("Leere SQL-Anweisung."));
    // The tail starts behind the first statement. White space there is accepted, but a trailing
    // comment counts as a rest and throws.
    const QByteArray rest = QByteArray(tail).trimmed();
    if (!rest.isEmpty()) {
        // The destructor does not run for a constructor that throws, so the statement is finalised
        // here or it would leak.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(QStringLiteral("Mehr als eine SQL-Anweisung: ") + QString::fromUtf8(rest));
    }
    m_bound.assign(std::size_t(sqlite3_bind_parameter_count(m_stmt)), false);
}

Statement::~Statement() {
    m_db.m_cache.give(m_sql, m_stmt);
}

void Statement::bind(const QString& name, const QVariant& value) {
    const int index = sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
    if (index == 0)
        throw DbError(QStringLiteral("Unbekannter Parameter %1 in: %2")
                          .arg(name, QString::fromUtf8(sqlite3_sql(m_stmt))));
    int rc = SQLITE_OK;
    // A null variant of another type binds NULL, while one typed QString goes on to the text
    // branch and is stored as ''.
    if (!value.isValid() || (value.isNull() && value.typeId() != QMetaType::QString)) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy, needed because the local bytes are
            // gone before the statement runs.
            rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            // A null QString gives a null byte array; bind a real '' for it, never NULL.
            rc = sqlite3_bind_text(m_stmt, index, utf8.isEmpty() ? "" : utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw m_db.fehler();
    // SQLite numbers parameters from 1, m_bound from 0. The index is used only after the bind
    // succeeded.
    m_bound[std::size_t(index - 1)] = true;
}

int Statement::parameterIndex(const QString& name) const {
    const int index = sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
    if (index == 0)
        throw DbError(QStringLiteral("Unbekannter Parameter %1 in: %2")
                          .arg(name, QString::fromUtf8(sqlite3_sql(m_stmt))));
    return index;
}

// Takes an index from parameterIndex(). One out of range makes SQLite refuse the bind, so the
// throw comes before m_bound is touched.
void Statement::bindText(int index, QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_bind_text(m_stmt, index, utf8.isEmpty() ? "" : utf8.constData(), int(utf8.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        throw m_db.fehler();
    m_bound[std::size_t(index - 1)] = true;
}

void Statement::bindReal(int index, double value) {
    if (sqlite3_bind_double(m_stmt, index, value) != SQLITE_OK)
        throw m_db.fehler();
    m_bound[std::size_t(index - 1)] = true;
}

// A name listed twice keeps its later value. Parameters missing from the list stay as they were
// and are caught by step() if still unbound.
void Statement::bindAll(const Params& params) {
    for (const auto& [name, value] : params)
        bind(name, value);
}

bool Statement::step() {
    // Checked once per run, as SQLite would silently take an unbound parameter for NULL. With :a
    // bound and :b not, i = 1 fails and the message names parameter 2, :b.
    if (!m_started) {
        for (std::size_t i = 0; i < m_bound.size(); ++i)
            if (!m_bound[i])
                throw DbError(QStringLiteral("Parameter %1 nicht gebunden in: %2")
                                  .arg(QString::fromUtf8(sqlite3_bind_parameter_name(m_stmt, int(i + 1))),
                                       QString::fromUtf8(sqlite3_sql(m_stmt))));
        m_started = true;
    }
    // The caller's own statement: changes() counts its rows again.
    if (!m_db.m_meldung)
        m_db.m_changesVorMeldung.reset();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        // With no transaction open, the statement's work is committed by now, so listeners run
        // inside this call, before the caller sees false. A caller that stops stepping early does
        // not get here.
        m_db.meldenWennFertig();
        return false;
    }
    throw m_db.fehler();
}

void Statement::reset() {
    // sqlite3_reset() keeps the bindings, so they are cleared separately. Its result only repeats
    // an error that step() has already thrown.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_bound.assign(m_bound.size(), false);
    m_started = false;
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

// Follows the storage class of the value itself, not the column's declared type. NULL comes back
// as an invalid QVariant, which bind() turns into NULL again.
QVariant Statement::value(int i) const {
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT:
        return QVariant(text(i));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)),
                                   sqlite3_column_bytes(m_stmt, i)));
    default:
        return QVariant();
    }
}

QString Statement::text(int i) const {
    // The text is fetched before its length: the fetch may convert the value, and
    // sqlite3_column_bytes() then counts the converted bytes.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i)) : QString();
}

// Points into SQLite's own memory without a copy. Besides the next step, a reset or reading the
// column as another kind can end its validity.
QByteArrayView Statement::utf8(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return p ? QByteArrayView(p, sqlite3_column_bytes(m_stmt, i)) : QByteArrayView();
}

double Statement::real(int i) const {
    return sqlite3_column_double(m_stmt, i);
}

// NULL reads as 0 here and in real(), so isNull() must be asked first where the difference
// matters.
qint64 Statement::integer(int i) const {
    return sqlite3_column_int64(m_stmt, i);
}

bool Statement::isNull(int i) const {
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

bool Statement::isText(int i) const {
    return sqlite3_column_type(m_stmt, i) == SQLITE_TEXT;
}

Database::Database(const QString& path, OpenMode mode) : m_path(path) {
    // A connection belongs to one thread (the program runs no other), so
    // SQLite need not lock it around every call, each column read included.
    int flags =
        SQLITE_OPEN_NOMUTEX | (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    if (mode == OpenMode::CreateIfMissing)
        flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still leaves a handle: the message and code are read from it
        // first, then it is closed here, as the destructor will not run.
        const QString message = errorText(m_db);
        const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError(message, code);
    }
    // Without this, results carry only the primary code, and cases such as SQLITE_READONLY_DBMOVED
    // could not be told apart.
    sqlite3_extended_result_codes(m_db, 1);
    // A lock held by another connection is waited for up to 2000 ms before SQLITE_BUSY is
    // reported.
    sqlite3_busy_timeout(m_db, 2000);
    // The hooks keep this pointer for the connection's life, which holds because a Database can be
    // neither copied nor moved.
    sqlite3_update_hook(m_db, &Database::zeileGeschrieben, this);
    sqlite3_rollback_hook(m_db, &Database::zurueckgerollt, this);
}

Database::~Database() {
    // Members are destroyed after this body, so without the call the cached statements would
    // outlive the close.
    m_cache.clear();
    sqlite3_close_v2(m_db);
}

QString Database::lastError() const {
    return errorText(m_db);
}

void Database::exec(const QString& sql, const Params& params) {
    // Stepping to the end, with any rows discarded, is what lets step() announce the commit.
    Statement st(*this, sql);
    st.bindAll(params);
    while (st.step()) {
    }
}

void Database::execScript(const QString& sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : errorText(m_db);
        sqlite3_free(message);
        throw fehler(text);
    }
    // sqlite3_exec() goes past Statement::step(), so the announcement is made here, once for the
    // whole script.
    meldenWennFertig();
}

bool Buchaenderung::betrifft(const char* tabelle) const {
    if (alles)
        return true;
    for (const QByteArray& t : tabellen)
        if (sqlite3_stricmp(t.constData(), tabelle) == 0)
            return true;
    return false;
}

Database::Datenstand Database::datenstand() {
    // Another connection's commit shows in data_version once this one reads
    // the file again, which the pragma does; this connection's own commits
    // show only in the pager's counter.
    Datenstand stand;
    // The single step of value() stops at the row, so reading the state announces nothing.
    stand.fremd = value(QStringLiteral("PRAGMA data_version;")).toLongLong();
    unsigned eigen = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &eigen) != SQLITE_OK)
        return {}; // unknown: nothing is kept
    stand.eigen = eigen;
    return stand;
}

// The caller's earlier reading is used instead of a new one, which could hide a foreign commit. If
// 7 was read inside the transaction and another connection commits right after, datenstand() shows
// a different number and merken() refuses the answer.
Database::Datenstand Database::nachEigenemCommit(qint64 fremdImCommit) const {
    unsigned eigen = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &eigen) != SQLITE_OK)
        return {};
    return {fremdImCommit, eigen};
}

// The returned pointer leads into m_gemerkt and holds until the next merken(), which may
// overwrite, clear or move the entries.
const std::any* Database::gemerkt(const char* frage, Datenstand* jetzt) {
    const Datenstand stand = datenstand();
    if (jetzt)
        *jetzt = stand;
    // fremd 0 means the state is unknown. The test also keeps a fresh connection, whose
    // m_gemerktBei is still all zero, from matching.
    if (stand.fremd == 0 || stand != m_gemerktBei)
        return nullptr;
    for (const auto& [f, antwort] : m_gemerkt)
        if (std::strcmp(f, frage) == 0)
            return &antwort;
    return nullptr;
}

// Only the pointer to the question is stored, so its text must live as long as the connection; a
// string literal does.
void Database::merken(const char* frage, std::any antwort, const Datenstand& gelesenBei) {
    const Datenstand stand = datenstand();
    if (stand.fremd == 0 || stand != gelesenBei)
        return; // the file moved on while the answer was read
    // All kept answers share one state, so the first answer for a new state throws the old ones
    // out.
    if (stand != m_gemerktBei) {
        m_gemerkt.clear();
        m_gemerktBei = stand;
    }
    for (auto& [f, a] : m_gemerkt)
        if (std::strcmp(f, frage) == 0) {
            a = std::move(antwort);
            return;
        }
    m_gemerkt.emplace_back(frage, std::move(antwort));
}

// A stamp to compare, not an exact count: 3 commits naming the table and 2 with unnamed rows give
// 5, and one commit with both kinds adds 2.
quint64 Database::tabellenStand(const char* tabelle) const {
    for (const auto& [t, stand] : m_tabellenStand)
        if (sqlite3_stricmp(t.constData(), tabelle) == 0)
            return stand + m_allesStand;
    return m_allesStand;
}

// A new name starts with an empty std::any. The reference may dangle once another new name makes
// the vector grow, so it should not be held across such a call. The name's text must outlive the
// connection.
std::any& Database::ablage(const char* name) {
    for (auto& [n, inhalt] : m_ablage)
        if (std::strcmp(n, name) == 0)
            return inhalt;
    return m_ablage.emplace_back(name, std::any()).second;
}

int Database::beobachten(Beobachter beobachter) {
    // Keys count up and are not reused, so a stale key cannot end somebody else's watch.
    const int schluessel = m_naechsterBeobachter++;
    m_beobachter.emplace_back(schluessel, std::move(beobachter));
    return schluessel;
}

void Database::beobachtungEnden(int schluessel) {
    std::erase_if(m_beobachter, [schluessel](const auto& b) { return b.first == schluessel; });
}

// Runs in the middle of sqlite3_step(), where SQLite forbids using the connection to change
// anything; it only takes notes for meldenWennFertig().
void Database::zeileGeschrieben(void* p, int, const char* schema, const char* tabelle, long long) {
    auto* db = static_cast<Database*>(p);
    // Counted before the schema test, because SQLite's total includes rows of temporary and
    // attached tables too; leaving them out would make them look like unnamed rows.
    ++db->m_zeilenGesehen;
    // Rows come in runs of one table: one pointer comparison for most of them.
    if (tabelle == db->m_letzteTabelle || std::strcmp(schema, "main") != 0)
        return;
    db->m_letzteTabelle = tabelle;
    for (const QByteArray& t : std::as_const(db->m_beruehrt))
        if (t == tabelle)
            return;
    db->m_beruehrt.append(QByteArray(tabelle));
}

// SQLite's total does not go back on a rollback, so the baseline moves up to it. With a baseline
// of 100 and 5 rows rolled back it becomes 105; left at 100, a following commit of 1 row would
// count as 6 against 1 seen and set alles.
void Database::zurueckgerollt(void* p) {
    auto* db = static_cast<Database*>(p);
    db->m_beruehrt.clear();
    db->m_letzteTabelle = nullptr;
    db->m_zeilenGesehen = 0;
    db->m_zeilenBisher = sqlite3_total_changes64(db->m_db);
}

void Database::meldenWennFertig() {
    // Inside a transaction the notes go on collecting; the COMMIT itself brings the call that gets
    // past this.
    if (!sqlite3_get_autocommit(m_db))
        return;
    const long long zeilen = sqlite3_total_changes64(m_db) - m_zeilenBisher;
    if (zeilen == 0 && m_beruehrt.isEmpty())
        return;
    Buchaenderung eigene;
    // During an announcement a listener's commit adds to the change being announced. Otherwise the
    // change lives on this stack frame, so a listener must not keep the reference.
    Buchaenderung& a = m_meldung ? *m_meldung : eigene;
    for (const QByteArray& t : std::as_const(m_beruehrt))
        if (!a.tabellen.contains(t))
            a.tabellen.append(t);
    // Rows counted by SQLite but not shown to the hook have no table name. A DELETE without WHERE
    // that empties 40 rows at once adds 40 to the total and 0 to the hook's count.
    a.alles = a.alles || zeilen > m_zeilenGesehen;
    // Counted for every commit, also one that nobody hears of.
    for (const QByteArray& t : std::as_const(m_beruehrt)) {
        auto it = std::find_if(m_tabellenStand.begin(), m_tabellenStand.end(),
                               [&t](const auto& e) { return e.first == t; });
        if (it == m_tabellenStand.end())
            m_tabellenStand.emplace_back(t, 1);
        else
            ++it->second;
    }
    // Tests this commit's own figures, not a.alles, which may come from an earlier commit of the
    // same change.
    if (zeilen > m_zeilenGesehen)
        ++m_allesStand;
    // Cleared before any listener runs: their commits come back into this function and must find
    // only their own rows.
    m_beruehrt.clear();
    m_letzteTabelle = nullptr;
    m_zeilenGesehen = 0;
    m_zeilenBisher += zeilen;
    // A listener's own commit joins the change being announced.
    if (m_meldung || m_ungemeldet > 0 || (a.tabellen.isEmpty() && !a.alles))
        return;
    // What the caller reads of its own statement after it stays as it was.
    const qint64 rowid = sqlite3_last_insert_rowid(m_db);
    m_changesVorMeldung = sqlite3_changes(m_db);
    m_meldung = &a;
    // A destructor does the clean-up so that it also happens when a listener throws something
    // other than a DbError, which is not caught below.
    struct Ende {
        Database& db;
        qint64 rowid;
        ~Ende() {
            db.m_meldung = nullptr;
            sqlite3_set_last_insert_rowid(db.m_db, rowid);
        }
    } ende{*this, rowid};
    const auto beobachter = m_beobachter; // a listener may end its own watch
    for (const auto& [schluessel, f] : beobachter) {
        try {
            f(a);
        } catch (const DbError& e) {
            // The first failure is kept; later listeners still run.
            if (!a.fehler)
                a.fehler = e;
        }
    }
}

QVector<Row> Database::rows(const QString& sql, const Params& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    QVector<Row> result;
    const int n = st.columnCount();
    while (st.step()) {
        Row row(n);
        for (int i = 0; i < n; ++i)
            row[i] = st.value(i);
        result.append(std::move(row));
    }
    return result;
}

QVariant Database::value(const QString& sql, const Params& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    return st.step() && st.columnCount() > 0 ? st.value(0) : QVariant();
}

bool Database::readOnly() const {
    // The last call answers 1 for read-only, 0 for writable and -1 for an unknown schema name,
    // hence the comparison with 1.
    return m_nurLesen || m_queryOnly || sqlite3_db_readonly(m_db, "main") == 1;
}

void Database::nurLesenSetzen() {
    setQueryOnly(true);
    m_nurLesen = true;
}

void Database::setQueryOnly(bool on) {
    exec(on ? QStringLiteral("PRAGMA query_only = 1;") : QStringLiteral("PRAGMA query_only = 0;"));
    m_queryOnly = on;
}

qint64 Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

bool Database::inTransaktion() const {
    return !sqlite3_get_autocommit(m_db);
}

int Database::changes() const {
    // The saved count stands until the caller's next step() clears it.
    return m_changesVorMeldung.value_or(sqlite3_changes(m_db));
}

Transaction::Transaction(Database& db) : m_db(db) {
    if (sqlite3_get_autocommit(m_db.handle())) {
        // Takes the write lock at the start, so a busy file is reported here and not halfway
        // through the work.
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE;"));
    } else {
        // Named by depth: the open savepoints differ, and the few texts stay
        // in the statement cache.
        m_savepoint = QStringLiteral("ww_%1").arg(++m_db.m_savepoints);
        m_db.exec(QStringLiteral("SAVEPOINT ") + m_savepoint + QLatin1Char(';'));
        // The list only grows while the savepoint is open, so its length is enough to cut it back:
        // with 2 tables before and 3 at the failure, the third goes.
        m_beruehrtVorher = m_db.m_beruehrt.size();
    }
}

Transaction::~Transaction() {
    if (m_done)
        return;
    if (m_savepoint.isEmpty()) {
        // Calls SQLite directly and ignores the result, since Database::exec() could throw out of
        // a destructor. The rollback hook clears the notes.
        sqlite3_exec(m_db.handle(), "ROLLBACK;", nullptr, nullptr, nullptr);
    } else {
        // ROLLBACK TO undoes the work but leaves the savepoint open, so it is released as well.
        const QByteArray undo = QStringLiteral("ROLLBACK TO %1; RELEASE %1;").arg(m_savepoint).toUtf8();
        sqlite3_exec(m_db.handle(), undo.constData(), nullptr, nullptr, nullptr);
        --m_db.m_savepoints;
        // Tables first written inside the savepoint hold nothing of it now.
        if (m_db.m_beruehrt.size() > m_beruehrtVorher)
            m_db.m_beruehrt.resize(m_beruehrtVorher);
        // The last table may just have been cut from the list. With the pointer kept, its next row
        // would pass as already noted and the table would be missing from the change.
        m_db.m_letzteTabelle = nullptr;
    }
}

void Transaction::commit() {
    // COMMIT announces from within this call, so listeners have finished when it returns. RELEASE
    // leaves the outer transaction open and announces nothing.
    m_db.exec(m_savepoint.isEmpty() ? QStringLiteral("COMMIT;")
                                    : QStringLiteral("RELEASE ") + m_savepoint + QLatin1Char(';'));
    // Set only after success: if the statement throws, the destructor still rolls back and, for a
    // savepoint, lowers the depth.
    m_done = true;
    if (!m_savepoint.isEmpty())
        --m_db.m_savepoints;
}

} // namespace ww
