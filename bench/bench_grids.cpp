// Times the steps a user waits for on a large book, each beside the bare SQL
// of the same step in the same run, and the peak memory of the program.
//
//   bench_grids          both books, each in a process of its own
//   bench_grids L|XL     one book
//
// With WW_BENCH_BOOKS set to a folder, each book is built there once and
// reused by later runs (XL takes minutes to build).
//
// L:  1,000 positions,   100,000 bookings,  20,000 orders;
// XL: 5,000 positions, 1,000,000 bookings, 200,000 orders.
// A page's entry should cost the same on both: it reads a window of rows.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/<dir>/bench/bench_grids
#include "accounts/Buchungen.h"
#include "accounts/Buchungsliste.h"
#include "db/Database.h"
#include "db/Indexes.h"
#include "db/KeptSums.h"
#include "db/Schema.h"
#include "depot/Valuation.h"
#include "MainWindow.h"
#include "models/BuchungModel.h"
#include "pages/DepotPage.h"
#include "pages/OrderbuchPage.h"
#include "pages/VKPage.h"
#include "widgets/Grid.h"

#include <functional>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <sqlite3.h>

using namespace ww;

namespace {

struct Book {
    int positions, bookings, orders;
};

QTextStream out(stdout);

// Raw statements: building a million rows through QVariant would take longer than the steps measured.
struct Raw {
    explicit Raw(sqlite3* db, const char* sql) : db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql, sqlite3_errmsg(db));
    }
    ~Raw() { sqlite3_finalize(st); }
    void text(int i, const QByteArray& t) {
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    void real(int i, double v) { sqlite3_bind_double(st, i, v); }
    void integer(int i, qint64 v) { sqlite3_bind_int64(st, i, v); }
    void run() {
        if (sqlite3_step(st) != SQLITE_DONE)
            qFatal("%s", sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
    // Steps through every row and touches every column as a reader would.
    qint64 readAll() {
        qint64 n = 0;
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    n += sqlite3_column_bytes(st, c) > 0;
                else
                    n += sqlite3_column_double(st, c) != 0;
        }
        sqlite3_reset(st);
        return n;
    }
    sqlite3* db;
    sqlite3_stmt* st = nullptr;
};

QByteArray isinOf(int p) {
    return QByteArray("DE") + QByteArray::number(p).rightJustified(10, '0');
}

QByteArray dateOf(int i, bool withTime) {
    QByteArray d = "20" + QByteArray::number(18 + i % 8) + "-" +
                   QByteArray::number(1 + i % 12).rightJustified(2, '0') + "-" +
                   QByteArray::number(1 + (i / 12) % 28).rightJustified(2, '0');
    if (withTime)
        d += " " + QByteArray::number(8 + i % 10).rightJustified(2, '0') + ":" +
             QByteArray::number(i % 60).rightJustified(2, '0');
    return d;
}

void buildBook(const QString& path, const Book& book) {
    createDatabaseFile(path);
    Database db(path);
    sqlite3* h = db.handle();
    Transaction tx(db);
    const QStringList types = securityTypes();
    const QList<QByteArray> brokers = {"Comdirect", "Consorsbank", "Trade Republic"};
    for (const QByteArray& b : brokers)
        db.exec(QStringLiteral("INSERT INTO broker (standard, name) VALUES (:S, :N);"),
                {{":S", b == brokers.first() ? 1 : 0}, {":N", QString::fromUtf8(b)}});
    {
        Raw pos(
            h,
            "INSERT INTO depot (isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, aktuellerkurs, broker,"
            " datum, gebuehren, tranchen, sl, kurszeit) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11,"
            " ?12, ?13);");
        for (int i = 0; i < book.positions; ++i) {
            const double s = 1 + i % 97;
            const double kk = 10 + (i % 300) * 0.37;
            pos.text(1, isinOf(i));
            pos.text(2, "Wertpapier " + QByteArray::number(i));
            pos.text(3, types[i % types.size()].toUtf8());
            pos.real(4, s);
            pos.real(5, kk);
            pos.real(6, s * kk);
            pos.real(7, kk * (0.8 + (i % 41) / 100.0));
            pos.text(8, brokers[i % brokers.size()]);
            pos.text(9, dateOf(i, false));
            pos.real(10, 4.9);
            pos.integer(11, 1 + i % 3);
            pos.real(12, i % 5 == 0 ? kk * 0.9 : 0.0);
            pos.text(13, dateOf(i, false) + " 17:35:00.000");
            pos.run();
        }
    }
    {
        const QStringList kinds = bookingKinds();
        Raw booking(
            h, "INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, notiz)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8);");
        for (int i = 0; i < book.bookings; ++i) {
            const int p = i % book.positions;
            const QString kind = kinds[i % kinds.size()];
            booking.text(1, dateOf(i, false));
            booking.text(2, kind.toUtf8());
            booking.text(3, brokers[p % brokers.size()]);
            booking.real(4, betragNachBuchungsart(kind, 1.0 + (i % 500) * 0.13));
            booking.real(5, i % 4 == 0 ? 0.25 : 0.0);
            booking.text(6, isinOf(p));
            booking.text(7, "Wertpapier " + QByteArray::number(p));
            booking.text(8, i % 10 == 0 ? QByteArray("Notiz ") + QByteArray::number(i) : QByteArray());
            booking.run();
        }
    }
    {
        Raw order(
            h, "INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern,"
               " preis, gv, gvp, broker) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13);");
        const QList<QByteArray> arten = {"Kauf", "Verkauf", "Kauf", "Einbuchung", "Ausbuchung"};
        for (int i = 0; i < book.orders; ++i) {
            const int p = i % book.positions;
            const double s = 1 + i % 50;
            const double k = 10 + (i % 700) * 0.21;
            order.text(1, dateOf(i, true));
            order.text(2, arten[i % arten.size()]);
            order.text(3, isinOf(p));
            order.text(4, "Wertpapier " + QByteArray::number(p));
            order.text(5, types[p % types.size()].toUtf8());
            order.real(6, s);
            order.real(7, k);
            order.real(8, i % 3 == 0 ? 4.9 : 0.0);
            order.real(9, i % 7 == 0 ? 1.25 : 0.0);
            order.real(10, s * k);
            order.real(11, (i % 200) - 90.5);
            order.real(12, ((i % 200) - 90.5) / 10.0);
            order.text(13, brokers[p % brokers.size()]);
            order.run();
        }
    }
    tx.commit();
    // A book that was opened once before: its indexes exist.
    ensureIndexes(db);
}

qint64 peakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

double millis(const std::function<void()>& step) {
    QElapsedTimer t;
    t.start();
    step();
    return t.nsecsElapsed() / 1e6;
}

// The rows of the two grids by date and id in the direction dir, then rest
// (a LIMIT, or ";").
QByteArray nachDatum(const char* auswahl, const char* dir, const char* rest) {
    return QByteArray(auswahl) + " ORDER BY datum " + dir + ", id " + dir + rest;
}
QByteArray orderListe(const char* dir, const char* rest) {
    return nachDatum(
        "SELECT id, datum, art, isin, wertpapier, typ, stueck, kurs, gebuehr, steuern, preis, gv, "
        "gvp, broker FROM orderbuch",
        dir, rest);
}
QByteArray kontoListe(const char* dir, const char* rest) {
    return nachDatum(
        "SELECT id, datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, notiz FROM konto", dir,
        rest);
}

// The bare SQL of the steps, on a connection of its own.
struct BareSql {
    explicit BareSql(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~BareSql() { sqlite3_close_v2(db); }
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    qint64 read(const char* sql) { return Raw(db, sql).readAll(); }
    qint64 read(const QByteArray& sql) { return read(sql.constData()); }

    // What start-up must do before the depot: the check of the whole file
    // and the newest backup copy, made with SQLite's online backup.
    void checkAndBackup(const QString& copyPath) {
        read("PRAGMA quick_check;");
        sqlite3* dest = nullptr;
        sqlite3_open_v2(copyPath.toUtf8().constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr);
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", db, "main");
        sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        sqlite3_close(dest);
    }

    // The rows "Analyse" reads, by the statements the program runs.
    void analyse() {
        read("SELECT id, wertpapier, isin, typ, broker, stueck, aktuellerkurs, kaufpreis, gebuehren, datum "
             "FROM depot ORDER BY UPPER(wertpapier), id;");
        read("SELECT datum, art, isin, broker, stueck, gebuehr, steuern, preis FROM orderbuch NOT INDEXED "
             "ORDER BY datum, id;");
        read("SELECT datum, isin, kontoname, betrag, id FROM konto WHERE buchungsart = 'Dividende';");
        read("SELECT datum, betrag, kontoname FROM konto WHERE buchungsart IN ('Einzahlung', 'Auszahlung') "
             "ORDER BY datum, id;");
        read("SELECT datum, marktwert, cash, einlage FROM depotwert ORDER BY broker, datum;");
        read("SELECT * FROM konto_summe;");
        read("SELECT * FROM orderbuch_summe;");
    }
    // The rows "Gewinn/Verlust" reads for the current year, its months and the ranking.
    void gewinnVerlust() {
        const QByteArray jahr = QByteArray::number(QDate::currentDate().year());
        read("SELECT total(gebuehr), total(steuern), total(gv) FROM orderbuch WHERE datum BETWEEN '" + jahr +
             "-01-01' AND '" + jahr + "-12-31';");
        read("SELECT total(betrag), total(steuern) FROM konto WHERE datum BETWEEN '" + jahr +
             "-01-01' AND '" + jahr + "-12-31';");
        read("SELECT * FROM konto_summe;");
        read("SELECT * FROM orderbuch_summe;");
    }

    // The comparison of the kept sums with the rows: the columns they are
    // kept from, read once, beside the kept rows.
    void compareSums() {
        read("SELECT kontoname, datum, buchungsart, betrag, steuern FROM konto;");
        read("SELECT * FROM konto_summe;");
        read("SELECT broker, datum, gv, gebuehr, steuern FROM orderbuch;");
        read("SELECT * FROM orderbuch_summe;");
    }
    // The same grouped by SQLite, which sorts the rows.
    void compareSumsGrouped() {
        read("SELECT kontoname, substr(datum, 1, 4), substr(datum, 1, 7), buchungsart, count(*), "
             "total(betrag), total(steuern) FROM konto GROUP BY 1, 2, 3, 4;");
        read("SELECT * FROM konto_summe;");
        read("SELECT broker, substr(datum, 1, 7), count(*), total(gv), total(gebuehr), total(steuern) "
             "FROM orderbuch GROUP BY 1, 2;");
        read("SELECT * FROM orderbuch_summe;");
    }

    // Connection test, valuation (one dividend sum and one update per
    // position, weights, totals from the kept sums) and the depot's rows.
    void depot() {
        read("SELECT * FROM buchungsart;");
        read("SELECT gschwelle_div FROM version WHERE id = 1;");
        exec("BEGIN IMMEDIATE;");
        {
            Raw pos(db,
                    "SELECT id, datum, isin, gebuehren, kaufpreis, tranchen, broker, stueck, aktuellerkurs, "
                    "marktwert, gv, gvp, dividenden, gschwelle, gewichtung FROM depot ORDER BY "
                    "UPPER(wertpapier);");
            Raw div(db,
                    "SELECT total(betrag) FROM konto WHERE (buchungsart = 'Dividende') AND (isin = ?1) AND "
                    "(kontoname = ?2) AND (datum >= ?3);");
            Raw upd(db, "UPDATE depot SET marktwert = ?1, gv = ?2, gvp = ?3, dividenden = ?4, gschwelle = ?5 "
                        "WHERE id = ?6;");
            Raw gew(db, "UPDATE depot SET gewichtung = ?1 WHERE id = ?2;");
            while (sqlite3_step(pos.st) == SQLITE_ROW) {
                const qint64 id = sqlite3_column_int64(pos.st, 0);
                sqlite3_bind_text(div.st, 1, (const char*)sqlite3_column_text(pos.st, 2), -1,
                                  SQLITE_TRANSIENT);
                sqlite3_bind_text(div.st, 2, (const char*)sqlite3_column_text(pos.st, 6), -1,
                                  SQLITE_TRANSIENT);
                sqlite3_bind_text(div.st, 3, (const char*)sqlite3_column_text(pos.st, 1), -1,
                                  SQLITE_TRANSIENT);
                sqlite3_step(div.st);
                const double d = sqlite3_column_double(div.st, 0);
                sqlite3_reset(div.st);
                const double mw = sqlite3_column_double(pos.st, 7) * sqlite3_column_double(pos.st, 8);
                upd.real(1, mw);
                upd.real(2, mw - sqlite3_column_double(pos.st, 4));
                upd.real(3, 0);
                upd.real(4, d);
                upd.real(5, sqlite3_column_double(pos.st, 4));
                upd.integer(6, id);
                upd.run();
                gew.real(1, 1.0);
                gew.integer(2, id);
                gew.run();
            }
        }
        exec("COMMIT;");
        for (const char* sql :
             {"SELECT total(betrag + betrag_k) FROM konto_summe WHERE buchungsart = 'Einzahlung' OR "
              "buchungsart = 'Auszahlung';",
              "SELECT total(betrag + betrag_k) FROM konto_summe WHERE buchungsart = 'Steuerausgleich';",
              "SELECT total(betrag + betrag_k) FROM konto_summe WHERE buchungsart = 'Gebühren';",
              "SELECT total(betrag + betrag_k) FROM konto_summe WHERE buchungsart = 'Zinsen';",
              "SELECT total(betrag + betrag_k) FROM konto_summe WHERE buchungsart = 'Dividende';",
              "SELECT total(betrag + betrag_k), total(steuern + steuern_k) FROM konto_summe;",
              "SELECT total(steuern + steuern_k), total(gebuehr + gebuehr_k), total(gv + gv_k) FROM "
              "orderbuch_summe;",
              "SELECT total(kaufpreis), total(marktwert), total(gv) FROM depot;",
              "SELECT id, isin, wertpapier, gewichtung, typ, stueck, kaufkurs, kaufpreis, aktuellerkurs, "
              "kursabfrage, marktwert, vortagp, gv, gvp, kurszeit, broker, datum, gebuehren, dividenden, "
              "gschwelle, tranchen, sl FROM depot ORDER BY UPPER(wertpapier);",
              "SELECT isin, notiz FROM wertpapiere ORDER BY id;",
              "SELECT count(*) FROM sparplan WHERE date(datum_neu) > '1980-01-01' AND date(datum_neu) <= "
              "'2026-12-15' AND status = 0;"})
            read(sql);
    }
    // What the grids read: the count and the first window of 200 rows by date.
    void orders(const char* dir) {
        read("SELECT IFNULL(sum(anzahl), 0) FROM orderbuch_summe;");
        read(orderListe(dir, " LIMIT 200;"));
    }
    void bookings(const char* dir) {
        read("SELECT IFNULL(sum(anzahl), 0) FROM konto_summe;");
        read(kontoListe(dir, " LIMIT 200;"));
    }
    // The page's totals, from the kept sums.
    void totals() {
        read("SELECT name FROM broker ORDER BY UPPER(name), id;");
        for (const char* sql :
             {"SELECT total(betrag + betrag_k) FROM konto_summe WHERE ((buchungsart = 'Einzahlung') OR "
              "(buchungsart = 'Auszahlung'));",
              "SELECT total(betrag + betrag_k) FROM konto_summe WHERE (buchungsart = 'Dividende');",
              "SELECT total(betrag + betrag_k) FROM konto_summe WHERE (buchungsart = 'Zinsen');",
              "SELECT total(betrag + betrag_k) FROM konto_summe;", "SELECT total(kaufpreis) FROM depot;",
              "SELECT total(gv + gv_k), total(gebuehr + gebuehr_k) FROM orderbuch_summe;"})
            read(sql);
    }
    // The same lists read whole, as the pages did before they read windows.
    void wholeLists() {
        read(orderListe("DESC", ";"));
        read(kontoListe("DESC", ";"));
        read("SELECT total(betrag) FROM konto;");
    }
    void newBooking() {
        exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, notiz) "
             "VALUES "
             "('2026-12-15', 'Einzahlung', 'Comdirect', 100, 0, '', '', '');");
        totals();
    }
    sqlite3* db = nullptr;
};

void waitFor(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents(); // the paint of what was filled
}

// Lets what earlier steps left queued (a repaint, a deferred reload) run
// first, so that a timed step carries only its own work.
void settle() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Page Down held on a grid: the keyboard's repeats as fast as the grid
// takes them, a frame painted after each. Returns the frames per second and
// the longest gap between two frames.
struct Bildfolge {
    double fps, maxGap;
};
Bildfolge pageDownHeld(QAbstractItemView* grid, double seconds) {
    QElapsedTimer t;
    t.start();
    int frames = 0;
    double last = 0, maxGap = 0;
    while (t.nsecsElapsed() < seconds * 1e9) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(grid, &press);
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
        const double now = t.nsecsElapsed() / 1e6;
        maxGap = std::max(maxGap, now - last);
        last = now;
        ++frames;
    }
    return {frames / (last / 1000.0), maxGap};
}

// Ctrl+End in a grid, as the keyboard sends it.
void ctrlEnd(QWidget* grid) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(grid, &press);
    QCoreApplication::processEvents();
}

int measure(const QString& name, const Book& book) {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString path = dir.filePath(QStringLiteral("gross.db"));
    const QString kept = qEnvironmentVariable("WW_BENCH_BOOKS");
    const double built = millis([&] {
        const QString keptPath =
            kept.isEmpty() ? QString() : QDir(kept).filePath(name + QStringLiteral(".db"));
        if (!keptPath.isEmpty() && QFile::exists(keptPath)) {
            QFile::copy(keptPath, path);
            return;
        }
        buildBook(path, book);
        if (!keptPath.isEmpty())
            QFile::copy(path, keptPath);
    });
    QFile ini(dir.filePath(QStringLiteral("ww.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(("[Datenbank]\r\nDB_aktiv=" + path + "\r\nDB_Verlauf1=\r\nDB_Verlauf2=\r\n\r\n").toUtf8());
    ini.close();
    out << "book " << name << ": " << book.positions << " positions, " << book.bookings << " bookings, "
        << book.orders << " orders, built in " << qRound(built) << " ms; file after its first opening "
        << QFileInfo(path).size() / (1024 * 1024) << " MB" << Qt::endl;

    struct Line {
        QString step;
        double program, bare;
    };
    QList<Line> lines;
    BareSql bare(path);
    // The bare SQL runs first, so both find the file in the system's cache.
    const double bareCompare = millis([&] { bare.compareSums(); });
    const double bareGrouped = millis([&] { bare.compareSumsGrouped(); });
    const double bareCheck =
        millis([&] { bare.checkAndBackup(dir.filePath(QStringLiteral("bare-kopie.db"))); }) + bareCompare;
    {
        Database db(path, Database::OpenMode::ReadOnly);
        const double compare = millis([&] {
            if (!keptSumsAbweichend(db).isEmpty())
                out << "the kept sums differ from the rows" << Qt::endl;
        });
        lines.append(
            {QStringLiteral("comparing the kept sums with the rows (in the check)"), compare, bareCompare});
        lines.append(
            {QStringLiteral("the same, bare SQL grouping the rows (GROUP BY)"), compare, bareGrouped});
    }
    const double bareStart = millis([&] { bare.depot(); });
    // The start that checks and copies before its window, for comparison.
    const double checkedFirst = millis([&] {
        TForm_main v(nullptr, Startpruefung::VorDemFenster);
        v.show();
        waitFor([&] { return v.depot()->grid()->gridModel()->rowCount() == book.positions; });
    });
    lines.append({QStringLiteral("start-up to a shown depot, checks before the window"), checkedFirst,
                  bareCheck + bareStart});
    TForm_main* w = nullptr;
    double construct = 0;
    // As the program starts: the window first, the check and the backup copy behind it.
    const double start = millis([&] {
        construct = millis([&] { w = new TForm_main(nullptr, Startpruefung::NachDemFenster); });
        w->show();
        waitFor([&] { return w->depot()->grid()->gridModel()->rowCount() == book.positions; });
    });
    lines.append({QStringLiteral("start-up to a shown depot"), start, bareStart});
    const double writable =
        start + millis([&] { waitFor([&] { return !w->session().pruefungAusstehend; }); });
    lines.append({QStringLiteral("start-up until writing is possible"), writable, bareCheck + bareStart});
    if (qEnvironmentVariableIsSet("WW_BENCH_DETAIL"))
        out << "window constructed (start-up sequence) in " << qRound(construct)
            << " ms, a later depot reload " << qRound(millis([&] { w->depot()->reload(); }))
            << " ms, its valuation "
            << qRound(millis([&] { depotBewerten(w->session().db(), false, QDate(2026, 12, 15)); })) << " ms"
            << Qt::endl;

    // What the window does once after the gate, in idle time, for each
    // hidden list, so that entering it later costs the same on every book:
    // a grid learns its row count (the toolkit keeps an entry for each row).
    const double vorbereitet = millis([&] {
        auto* m = new BuchungModel; // the grid owns it
        m->setDatenbank([&] { return &w->session().db(); });
        Grid g(QStringLiteral("StringGridVK"), m, 626);
        m->fuellen({}, Sortierrichtung::Absteigend);
        if (m->rowCount() != book.bookings)
            qFatal("the hidden grid did not count the bookings");
    });
    out << "a hidden grid of all bookings learning its row count (once after the gate, in idle time): "
        << qRound(vorbereitet) << " ms" << Qt::endl;

    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
    const double bareOB = millis([&] { bare.orders("DESC"); });
    settle();
    const double ob = millis([&] {
        tabs->setCurrentWidget(w->orderbuch());
        waitFor([&] { return w->orderbuch()->grid()->gridModel()->rowCount() == book.orders; });
    });
    lines.append({QStringLiteral("entering \"Orderbuch\""), ob, bareOB});

    const double bareVK = millis([&] {
        bare.bookings("DESC");
        bare.totals();
    });
    settle();
    const double vk = millis([&] {
        tabs->setCurrentWidget(w->vk());
        waitFor([&] { return w->vk()->grid()->gridModel()->rowCount() == book.bookings; });
    });
    lines.append({QStringLiteral("entering \"Verrechnungskonten\""), vk, bareVK});

    const double bareVKEnde = millis([&] { bare.read(kontoListe("ASC", " LIMIT 200;")); });
    const Bildfolge folge = pageDownHeld(w->vk()->grid(), 3.0);
    out << "Page Down held for 3 s in the bookings: " << qRound(folge.fps)
        << " frames per second, longest gap " << qRound(folge.maxGap) << " ms" << Qt::endl;
    const double vkEnde = millis([&] { ctrlEnd(w->vk()->grid()); });
    lines.append({QStringLiteral("Ctrl+End in the bookings"), vkEnde, bareVKEnde});
    if (w->vk()->grid()->selectedRow() != book.bookings - 1)
        qFatal("Ctrl+End did not reach the last booking");

    tabs->setCurrentWidget(w->orderbuch());
    QCoreApplication::processEvents();
    const double bareOBEnde = millis([&] { bare.read(orderListe("ASC", " LIMIT 200;")); });
    const double obEnde = millis([&] { ctrlEnd(w->orderbuch()->grid()); });
    lines.append({QStringLiteral("Ctrl+End in the order book"), obEnde, bareOBEnde});
    const double bareOBSort = millis([&] { bare.orders("ASC"); });
    const double obSort = millis([&] {
        Q_EMIT w->orderbuch()->grid()->horizontalHeader()->sectionClicked(OB_Datum);
        QCoreApplication::processEvents();
    });
    lines.append({QStringLiteral("sorting the order book by date"), obSort, bareOBSort});

    tabs->setCurrentWidget(w->vk());
    QCoreApplication::processEvents();
    const double bareVKSort = millis([&] { bare.bookings("ASC"); });
    const double vkSort = millis([&] {
        Q_EMIT w->vk()->grid()->horizontalHeader()->sectionClicked(VK_Datum);
        QCoreApplication::processEvents();
    });
    lines.append({QStringLiteral("sorting the bookings by date"), vkSort, bareVKSort});
    // Back to newest first, as the page shows after entering.
    Q_EMIT w->vk()->grid()->horizontalHeader()->sectionClicked(VK_Datum);
    QCoreApplication::processEvents();

    const double bareNeu = millis([&] { bare.newBooking(); });
    const double neu = millis([&] {
        // What "Speichern" of the new-booking dialog and the page do.
        Database& db = w->session().db();
        Buchung b;
        b.setzeDatum(QDate(2026, 12, 15));
        b.buchungsart = QStringLiteral("Einzahlung");
        b.kontoname = QStringLiteral("Comdirect");
        b.betrag = 100;
        buchungEinfuegen(db, b);
        w->vk()->neueBuchungenZeigen();
        QCoreApplication::processEvents();
    });
    lines.append({QStringLiteral("one new booking"), neu, bareNeu});
    // The page counts its bookings again: the bare SQL's booking, made
    // through another connection, shows as well.
    if (w->vk()->grid()->gridModel()->rowCount() != book.bookings + 2)
        qFatal("the new booking is not shown");

    // The pages that show figures of the whole book, each entered twice:
    // right after a change (the booking above) and again without one.
    const auto betreten = [&](const char* name) {
        settle();
        return millis([&] {
            tabs->setCurrentWidget(w->findChild<QWidget*>(QString::fromLatin1(name)));
            QCoreApplication::processEvents();
        });
    };
    const auto nachDepot = [&] {
        tabs->setCurrentWidget(w->depot());
        QCoreApplication::processEvents();
    };
    // What "Analyse" reads: the positions and orders of the rates, the
    // dividends and the deposits and withdrawals from their indexes, the value
    // history, the kept sums of the valuation.
    const double bareAnalyse = millis([&] { bare.analyse(); });
    const double analyse = betreten("TabSheetAnalyse");
    nachDepot();
    const double analyseWieder = betreten("TabSheetAnalyse");
    lines.append({QStringLiteral("entering \"Analyse\""), analyse, bareAnalyse});
    lines.append({QStringLiteral("entering \"Analyse\" again, no change since"), analyseWieder, bareAnalyse});
    // What "Gewinn/Verlust" reads: the year's orders and bookings and the kept sums.
    const double bareGV = millis([&] { bare.gewinnVerlust(); });
    lines.append({QStringLiteral("entering \"Gewinn/Verlust\""), betreten("TabSheetGV"), bareGV});
    const double bareSpar = millis([&] { bare.read("SELECT * FROM sparplan;"); });
    lines.append({QStringLiteral("entering \"Sparpläne\""), betreten("TabSheetSpar"), bareSpar});
    const double bareEinst = millis([&] {
        bare.read("SELECT * FROM wertpapiere ORDER BY UPPER(name), id;");
        bare.read("SELECT * FROM broker;");
    });
    lines.append(
        {QStringLiteral("entering \"Einstellungen\""), betreten("TabSheetEinstellungen"), bareEinst});

    // The whole-file check of "wertwacht-cli pruefen", beside SQLite's own check.
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/cli/wertwacht-cli");
    if (QFile::exists(cli)) {
        const double barePruefen = millis([&] { bare.read("PRAGMA integrity_check;"); });
        const double pruefen = millis([&] {
            QProcess p;
            p.start(cli, {QStringLiteral("pruefen"), QStringLiteral("--db"), path});
            p.waitForFinished(-1);
        });
        lines.append({QStringLiteral("wertwacht-cli pruefen"), pruefen, barePruefen});
    }
    out << "reading the whole lists and summing every booking (as before the windows): "
        << qRound(millis([&] { bare.wholeLists(); })) << " ms" << Qt::endl;

    out << "| step | program | bare SQL | ratio |" << Qt::endl << "|---|---|---|---|" << Qt::endl;
    for (const Line& l : lines)
        out << "| " << l.step << " | " << qRound(l.program) << " ms | " << qRound(l.bare) << " ms | "
            << QString::number(l.program / qMax(l.bare, 0.001), 'f', 1) << "× |" << Qt::endl;
    out << "peak memory (VmHWM): " << peakKilobytes() / 1024 << " MB" << Qt::endl;
    const double closed = millis([&] { delete w; });
    out << "closing the window: " << qRound(closed) << " ms" << Qt::endl << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const Book l{1000, 100000, 20000}, xl{5000, 1000000, 200000};
    if (args.size() > 1 && args[1] == QLatin1String("L"))
        return measure(QStringLiteral("L"), l);
    if (args.size() > 1 && args[1] == QLatin1String("XL"))
        return measure(QStringLiteral("XL"), xl);
    // Each book in a fresh process, so each peak memory is its own.
    for (const QString& book : {QStringLiteral("L"), QStringLiteral("XL")}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(app.applicationFilePath(), {book});
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            return p.exitCode();
    }
    return 0;
}
