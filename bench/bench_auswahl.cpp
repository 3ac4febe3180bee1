// Times what a user waits for where a whole list of securities is shown or
// fitted, each beside the bare SQL of the same reading in the same run, and
// the creation of a demo book beside the bare SQL that writes the same rows.
//
//   bench_auswahl [securities] [demo positions] [demo years]
//
// Defaults: 5,000 securities (each with a dividend of this year, so the
// ranking has 5,000 rows); a demo of 1,000 positions over 10 years.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/<dir>/bench/bench_auswahl
#include "accounts/Buchung.h"
#include "accounts/Buchungen.h"
#include "buch/Session.h"
#include "common/Clock.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "demo/DemoBuch.h"
#include "dialogs/TForm_VKneu.h"
#include "pages/GVPage.h"
#include "pages/WertpapierePanel.h"
#include "settings/Broker.h"
#include "settings/Wertpapiere.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <sqlite3.h>
#include <vector>

using namespace ww;

namespace {

QTextStream out(stdout);

double millis(const std::function<void()>& step) {
    QElapsedTimer t;
    t.start();
    step();
    return t.nsecsElapsed() / 1e6;
}

// The demo's target is processor time: the load of a shared machine
// stretches the elapsed time, not the work.
struct Times {
    double wall = 0, cpu = 0;
};

Times times(const std::function<void()>& step) {
    const std::clock_t start = std::clock();
    const double wall = millis(step);
    return {wall, double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC};
}

double median(const std::function<void()>& step, int runs = 7) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i)
        t.push_back(millis(step));
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Reads every row of a query on a connection of its own, touching each column.
struct BareSql {
    explicit BareSql(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~BareSql() { sqlite3_close_v2(db); }
    qint64 read(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql, sqlite3_errmsg(db));
        qint64 n = 0;
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                n += sqlite3_column_bytes(st, c);
        sqlite3_finalize(st);
        return n;
    }
    void exec(const QString& sql) {
        char* fehler = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &fehler) != SQLITE_OK)
            qFatal("%s: %s", qPrintable(sql), fehler);
    }
    sqlite3* db = nullptr;
};

void buildBook(const QString& path, int securities) {
    createDatabaseFile(path);
    Database db(path);
    Transaction tx(db);
    for (const QString& b : {QStringLiteral("Comdirect"), QStringLiteral("Trade Republic")})
        brokerAnlegen(db, b, b == QLatin1String("Comdirect"));
    const QStringList types = securityTypes();
    for (int i = 0; i < securities; ++i) {
        const QString isin = QStringLiteral("DE%1").arg(i, 10, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("Wertpapier %1 %2").arg(i).arg(QString(i % 23, QLatin1Char('x')));
        wertpapierAnlegen(db, name, isin, types[i % types.size()], QString());
        Buchung b;
        b.setzeDatum(QDate(Clock::today().year(), 1 + i % 12, 1 + i % 28));
        b.buchungsart = QStringLiteral("Dividende");
        b.kontoname = QStringLiteral("Comdirect");
        b.betrag = 1 + (i * 37 % 5000) / 7.0;
        b.isin = isin;
        b.wertpapier = name;
        buchungEinfuegen(db, b);
    }
    tx.commit();
}

struct Line {
    QString step;
    double program, bare;
};

void lists(const QString& dir, int securities, QList<Line>& lines) {
    const QString path = QDir(dir).filePath(QStringLiteral("liste.db"));
    const double built = millis([&] { buildBook(path, securities); });
    out << "book: " << securities << " securities, " << securities << " dividends, built in " << qRound(built)
        << " ms" << Qt::endl;
    Session session(dir);
    session.connect(path);
    BareSql bare(path);

    // The "Neu" booking dialog: every security's name and the brokers.
    const double bareVK = median([&] {
        bare.read("SELECT name FROM broker ORDER BY UPPER(name), id;");
        bare.read("SELECT id, name, isin, typ, notiz, watchlist FROM wertpapiere ORDER BY UPPER(name), id;");
    });
    const double vk = median([&] {
        TForm_VKneu dialog(session, nullptr);
        dialog.FormShow();
        dialog.show();
        QCoreApplication::processEvents();
    });
    lines.append({QStringLiteral("opening \"Neu\" (booking)"), vk, bareVK});

    // The securities of the settings page: the grid and the search list.
    const double bareWP = median([&] {
        bare.read("SELECT id, name, isin, typ, notiz, watchlist FROM wertpapiere ORDER BY UPPER(name), id;");
    });
    WertpapierePanel panel(session, nullptr);
    panel.show();
    const double wp = median([&] {
        panel.fill();
        QCoreApplication::processEvents();
    });
    lines.append({QStringLiteral("securities of \"Einstellungen\""), wp, bareWP});

    // The dividend ranking of all years.
    const double bareGV = median([&] {
        bare.read("SELECT wertpapier, isin, total(betrag) FROM konto WHERE buchungsart = 'Dividende' "
                  "GROUP BY isin ORDER BY total(betrag) DESC;");
    });
    GVPage page(session, nullptr);
    page.show();
    QCoreApplication::processEvents();
    const double gv = median([&] {
        page.BitBtnDivGesamtClick();
        QCoreApplication::processEvents();
    });
    lines.append({QStringLiteral("dividend ranking \"gesamt\""), gv, bareGV});
}

void demo(const QString& dir, int positions, int years, QList<Line>& lines) {
    const QString path = QDir(dir).filePath(QStringLiteral("demo.db"));
    createDatabaseFile(path);
    DemoUmfang u;
    const Times program = times([&] {
        Database db(path);
        u = demoBuchAnlegen(db, {positions, years, 1});
    });
    // The bare form writes the same rows into a new book (same tables and
    // indexes) in one transaction, copied from the demo book.
    const QString kopie = QDir(dir).filePath(QStringLiteral("kopie.db"));
    createDatabaseFile(kopie);
    const Times bareDemo = times([&] {
        BareSql bare(kopie);
        bare.exec(QStringLiteral("ATTACH DATABASE '%1' AS demo;").arg(path));
        BareSql schema(path);
        bare.exec(QStringLiteral("BEGIN;"));
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(schema.db,
                           "SELECT sql FROM sqlite_schema WHERE (type = 'index' AND sql IS NOT NULL) OR "
                           "name IN ('kurshistorie', 'depotwert') ORDER BY type DESC;",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            bare.exec(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        for (const char* t : {"broker", "wertpapiere", "depot", "orderbuch", "konto", "sparplan",
                              "kurshistorie", "depotwert"})
            bare.exec(QStringLiteral("DELETE FROM main.%1; INSERT INTO main.%1 SELECT * FROM demo.%1;")
                          .arg(QLatin1String(t)));
        bare.exec(QStringLiteral("COMMIT;"));
    });
    out << "demo: " << u.wertpapiere << " securities, " << u.positionen << " positions, " << u.orders
        << " orders, " << u.buchungen << " bookings; processor time " << qRound(program.cpu)
        << " ms, the bare SQL's " << qRound(bareDemo.cpu) << " ms" << Qt::endl;
    lines.append({QStringLiteral("demo book, %1 positions over %2 years").arg(positions).arg(years),
                  program.wall, bareDemo.wall});
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int securities = args.size() > 1 ? args[1].toInt() : 5000;
    const int positions = args.size() > 2 ? args[2].toInt() : 1000;
    const int years = args.size() > 3 ? args[3].toInt() : 10;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QList<Line> lines;
    lists(dir.path(), securities, lines);
    demo(dir.path(), positions, years, lines);
    out << "| step | program | bare SQL | ratio |" << Qt::endl << "|---|---|---|---|" << Qt::endl;
    for (const Line& l : lines)
        out << "| " << l.step << " | " << qRound(l.program) << " ms | " << qRound(l.bare) << " ms | "
            << QString::number(l.program / qMax(l.bare, 0.001), 'f', 1) << "× |" << Qt::endl;
    return 0;
}
