/*
 * Builds, damages and reads back the SQLite books that tests work on. One group of functions
 * creates a database and fills it with brokers, securities, positions or a whole SQL script;
 * another turns rows, queries or the entire content into text or a digest that a test can compare
 * before and after an action. standSetzen() leaves a numbered mark in a book, and standDerKopie()
 * and generationen() find that mark again in its backup copies. The functions keep no state
 * between calls; what they share is the database or path handed in.
 */
#include "TestDb.h"

#include "db/Indexes.h"
#include "db/KeptSums.h"
#include "db/Schema.h"
#include "settings/Broker.h"
#include "settings/Wertpapiere.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>
#include <unistd.h>

namespace ww::test {

// path is built from dir, so dir has to be initialised before it. The database is opened last, on
// the file just created.
TestDb::TestDb() : path(dir.filePath(QStringLiteral("test.db"))) {
    createDatabaseFile(path);
    db = std::make_unique<Database>(path);
}

qint64 positionAnlegen(Database& db, const PositionZeile& p) {
    // A null QString becomes an invalid QVariant, while an empty one stays a text, so a test can
    // choose between a missing and an empty value.
    const auto text = [](const QString& t) { return t.isNull() ? QVariant() : QVariant(t); };
    db.exec(QStringLiteral(
                "INSERT INTO depot (isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, aktuellerkurs, "
                "kursabfrage, broker, datum, gebuehren, tranchen, sl) VALUES (:ISIN, :Wertpapier, :Typ, "
                ":Stueck, :Kaufkurs, :Kaufpreis, :Kurs, :Kursabfrage, :Broker, :Datum, :Gebuehr, "
                ":Tranchen, :SL);"),
            {{":ISIN", text(p.isin)},
             {":Wertpapier", text(p.wertpapier)},
             {":Typ", text(p.typ)},
             {":Stueck", p.stueck},
             {":Kaufkurs", p.stueck != 0 ? p.kaufpreis / p.stueck : 0.0},
             {":Kaufpreis", p.kaufpreis},
             {":Kurs", p.aktuellerkurs},
             {":Kursabfrage", p.kursabfrage ? 1 : 0},
             {":Broker", text(p.broker)},
             {":Datum", p.datum},
             {":Gebuehr", p.gebuehren},
             {":Tranchen", p.tranchen},
             {":SL", p.sl}});
    return db.lastInsertId();
}

void buchAnlegen(Database& db) {
    // The fixture is the book a test starts from, not a change to take back.
    const Unaufgezeichnet fixture(db);
    brokerAnlegen(db, QStringLiteral("Comdirect"), true);
    brokerAnlegen(db, QStringLiteral("Trade Republic"), false);
    wertpapierAnlegen(db, QStringLiteral("BASF SE"), QStringLiteral("DE000BASF111"), QStringLiteral("Aktie"),
                      {});
    wertpapierAnlegen(db, QStringLiteral("Bitcoin"), QStringLiteral("XF000BTC0017"), QStringLiteral("Krypto"),
                      {});
}

void buchAusSql(const QString& path, const QString& sqlDatei) {
    QFile sql(sqlDatei);
    // QVERIFY2 records the failure and by default leaves only this function; the calling test runs
    // on unless it checks for the failure itself. The same holds for writeFile() and
    // seiteBeschaedigen().
    QVERIFY2(sql.open(QIODevice::ReadOnly), qPrintable(sqlDatei));
    Database db(path, Database::OpenMode::CreateIfMissing);
    db.execScript(QString::fromUtf8(sql.readAll()));
}

// Gives a second name for the same file, chosen by art. For /t/a.db, "slashes" gives /t//a.db,
// "dotdot" gives /t/sub/../a.db, "symlink" makes the link /t/sub/symlink.db, and "direkt" returns
// path unchanged. Any other art makes a hard link named after it.
QString andererName(const QString& path, const QString& art) {
    const QFileInfo info(path);
    QDir ordner = info.absoluteDir();
    if (art == QLatin1String("slashes"))
        return ordner.path() + QStringLiteral("//") + info.fileName();
    if (art == QLatin1String("direkt"))
        return path;
    // "dotdot" needs the folder too, because the system resolves sub/.. only through a folder that
    // exists.
    if (!ordner.exists(QStringLiteral("sub")) && !ordner.mkdir(QStringLiteral("sub")))
        qFatal("folder sub not made");
    if (art == QLatin1String("dotdot"))
        return ordner.filePath(QStringLiteral("sub/../") + info.fileName());
    // The link is named after art alone, so a second call with the same art in the same folder
    // finds the name taken and stops the run.
    const QString name = ordner.filePath(QStringLiteral("sub/") + art + QStringLiteral(".db"));
    // The symlink needs the absolute target, as a relative one would be resolved from inside sub.
    const bool ok = art == QLatin1String("symlink") ? QFile::link(info.absoluteFilePath(), name)
                                                    : ::link(QFile::encodeName(path).constData(),
                                                             QFile::encodeName(name).constData()) == 0;
    if (!ok)
        qFatal("second name not made");
    return name;
}

QString rowText(Database& db, const QString& sql, const Params& params) {
    Statement st(db, sql);
    st.bindAll(params);
    // A text of its own keeps a missing row apart from a row with an empty cell. Only the first
    // row is read.
    if (!st.step())
        return QStringLiteral("<keine Zeile>");
    QStringList cells;
    for (int i = 0; i < st.columnCount(); ++i) {
        const QVariant v = st.value(i);
        if (!v.isValid())
            cells << QStringLiteral("NULL");
        else if (v.typeId() == QMetaType::Double)
            cells << QString::number(v.toDouble(), 'g', 15);
        else
            cells << v.toString();
    }
    return cells.join(QLatin1Char('|'));
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
             qPrintable(path));
}

void seiteBeschaedigen(const QString& path) {
    qint64 page = 0;
    int pageSize = 0;
    {
        // The inner block closes this connection before the file is overwritten directly, so
        // SQLite does not hold it open during the damage.
        Database d(path);
        page = d.value("SELECT rootpage FROM sqlite_schema WHERE name = 'performance';").toLongLong();
        pageSize = d.value("PRAGMA page_size;").toInt();
    }
    QFile f(path);
    // SQLite numbers pages from 1, so root page 5 with 4096-byte pages starts at byte 16384. Just
    // this page is overwritten, which leaves the file header and the schema readable unless they
    // share it.
    QVERIFY2(f.open(QIODevice::ReadWrite) && f.seek((page - 1) * pageSize) &&
                 f.write(QByteArray(pageSize, '\x5a')) == pageSize,
             qPrintable(path));
}

void einePosition(Database& db) {
    db.exec(QStringLiteral("INSERT INTO broker (name, standard) VALUES ('Bank', 1);"));
    positionAnlegen(db, {.isin = QStringLiteral("DE0007164600"),
                         .wertpapier = QStringLiteral("SAP SE"),
                         .broker = QStringLiteral("Bank"),
                         .stueck = 10,
                         .kaufpreis = 150,
                         .datum = QStringLiteral("2018-01-01")});
}

QString tabellenText(Database& db, const QString& table) {
    // A table name cannot be a bound parameter, so it is pasted in. The table needs an id column,
    // which fixes the order of the lines.
    return abfrageText(db, QStringLiteral("SELECT * FROM %1 ORDER BY id;").arg(table));
}

// Rows come in the order the query gives, so sql needs its own ORDER BY for a stable text. Unlike
// in rowText(), NULL gets no mark and looks like an empty text.
QString abfrageText(Database& db, const QString& sql) {
    QStringList out;
    for (const Row& r : db.rows(sql)) {
        QStringList cells;
        for (const QVariant& v : r)
            cells << v.toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n'));
}

void alteListenIndizes(Database& db) {
    const QStringList konto = {"datum",   "id",   "buchungsart", "kontoname", "betrag",
                               "steuern", "isin", "wertpapier",  "notiz"};
    const QStringList order = {"datum", "id",      "art",     "isin",  "wertpapier", "typ", "stueck",
                               "kurs",  "gebuehr", "steuern", "preis", "gv",         "gvp", "broker"};
    // The index is made without IF NOT EXISTS, so a second call on the same book fails. Starting
    // with datum and id, it can deliver rows in that order without a sort.
    if (hasColumns(db, "konto", konto))
        db.exec("CREATE INDEX konto_liste ON konto (" + konto.join(", ") + ");");
    if (hasColumns(db, "orderbuch", order))
        db.exec("CREATE INDEX orderbuch_liste ON orderbuch (" + order.join(", ") + ");");
}

// Digests the rows of the book, with tables taken by name and rows by rowid, so the order in which
// tables were created does not matter. Indexes and table definitions do not enter into it.
QByteArray buchInhalt(Database& db) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const Row& t :
         db.rows(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT "
                                "LIKE 'sqlite_%' ORDER BY name;"))) {
        const QString name = t[0].toString();
        // Derived from the rows like an index; an opening may create them.
        if (keptSumTables().contains(name))
            continue;
        // With the name in the digest, the same rows in another table give another result.
        h.addData(name.toUtf8() + '\n');
        for (const Row& r : db.rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid;").arg(name))) {
            for (const QVariant& v : r)
                h.addData((v.isNull() ? QByteArray("NULL") : v.toString().toUtf8()) + '|');
            h.addData("\n");
        }
    }
    return h.result();
}

// Adds a row "Stand n" to broker as a mark; earlier marks stay, and standDerKopie() takes the one
// with the highest id.
void standSetzen(Database& db, int n) {
    db.exec(QStringLiteral("INSERT INTO broker (name) VALUES (:N);"),
            {{QStringLiteral(":N"), QStringLiteral("Stand %1").arg(n)}});
}

QString standDerKopie(const QString& path) {
    // Asked first, since a missing file would otherwise fail to open and count as "kaputt" instead
    // of "-".
    if (!QFileInfo::exists(path))
        return QStringLiteral("-");
    try {
        Database db(path, Database::OpenMode::ReadOnly);
        if (db.value(QStringLiteral("PRAGMA integrity_check;")).toString() != QLatin1String("ok"))
            return QStringLiteral("kaputt");
        return db
            .value(QStringLiteral("SELECT substr(name, 7) FROM broker WHERE name LIKE 'Stand %' "
                                  "ORDER BY id DESC LIMIT 1;"))
            .toString();
    } catch (const DbError&) {
        // Damage may already show as an exception while opening or reading, before integrity_check
        // can report it.
        return QStringLiteral("kaputt");
    }
}

// The list has five entries whatever exists, from .bak1 to .bak5. With three copies marked 3, 2
// and 1 it reads 3, 2, 1, -, -.
QStringList generationen(const QString& backupDir, const QString& name) {
    QStringList staende;
    for (int n = 1; n <= 5; ++n)
        staende << standDerKopie(QDir(backupDir).filePath(name + QStringLiteral(".bak%1").arg(n)));
    return staende;
}

} // namespace ww::test
