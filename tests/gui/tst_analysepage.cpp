/*
 * Tests the analysis page against the book's tables, most of the time through the real main window
 * on a data folder of its own. A test changes the book by SQL or by clicking, lets the page read
 * it again, and compares grid, rings, value curve and labels with queries or with figures worked
 * out by hand. SQL run past the page shows up there once the page is entered again or a
 * recalculation has finished. Messages to the user are collected in Prompts, so a test can also
 * require that none came. The split test needs only a test database and the dialog, the last test
 * only a static function.
 */
#include "buch/Session.h"
#include "common/Clock.h"
#include "db/Database.h"
#include "demo/DemoBuch.h"
#include "dialogs/TForm_Kursverlauf.h"
#include "GuiHelpers.h"
#include "historie/HistorieTabellen.h"
#include "MainWindow.h"
#include "models/AnalyseModel.h"
#include "pages/AnalysePage.h"
#include "pages/DepotPage.h"
#include "Prompts.h"
#include "TestDb.h"
#include "widgets/DonutChart.h"
#include "widgets/Grid.h"
#include "widgets/GridModel.h"
#include "widgets/VerlaufChart.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QTest>
#include <QTimer>

#include <memory>
#include <sqlite3.h>

using namespace ww;

namespace {

// The main window on a book, the gate passed, the page "Analyse" in front.
struct Fenster {
    explicit Fenster(bool demo) {
        // The block closes this connection before the window opens the same file.
        if (demo) {
            Database db(data.dbPath());
            demoBuchAnlegen(db, {.positionen = 12, .jahre = 2, .seed = 7});
        }
        w = std::make_unique<TForm_main>();
        // QVERIFY would only return from this constructor and let the test go on with a half-built
        // window, so a failed start ends the whole run.
        if (w->startFailed() || !test::gestartet(*w))
            qFatal("start failed");
        w->show();
        if (!QTest::qWaitForWindowActive(w.get()))
            qFatal("window not active");
        w->findChild<QTabWidget*>("PageControlMain")->setCurrentWidget(w->analyse());
    }
    AnalysePage* page() { return w->analyse(); }
    // "Wertverlauf nachrechnen" clicked, and its run waited for.
    bool nachrechnen() {
        // The click only starts the job. The wait turns the event loop until the page reports the
        // run as over and yields false after 60 seconds. It relies on the page reporting the run
        // as soon as click() returns, otherwise it would end at once.
        page()->findChild<QPushButton*>("BitBtnWertverlauf")->click();
        return QTest::qWaitFor([&] { return !page()->wertverlaufLaeuft(); }, 60000);
    }
    QString label(const char* name) { return page()->findChild<QLabel*>(name)->text(); }
    // Keeps the order of the slices, so last() on the result is the ring's final slice.
    static QStringList namen(DonutChart* c) {
        QStringList n;
        for (QPieSlice* s : c->series()->slices())
            n << s->label();
        return n;
    }

    // Declared before the window and therefore destroyed after it: the folder has to outlast the
    // window that works on the database inside.
    test::DataFolder data;
    std::unique_ptr<TForm_main> w;
};

} // namespace

class TestAnalysePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init and cleanup around each test function, so every test starts from a fresh
    // GUI test state.
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }
    void zeigtDemoBuch();
    void leeresBuchSagtKeineDaten();
    void kurzerZeitraumUndTotalverlust();
    void kursverlaufAusDemPopup();
    void kursverlaufNachSplit();
    void wertverlaufNachrechnen();
    void wertverlaufOhneEreignisseInTransaktion();
    void wertverlaufMitUnlesbarenDaten();
    void hinweisEinesSegments();
};

// A demo book: every part of the page is filled; the range narrows the chart.
void TestAnalysePage::zeigtDemoBuch() {
    Fenster f(true);
    // The rings are compared with positions that have a market value above 0, the grid below with
    // all rows of depot.
    const int positionen =
        f.w->session().db().value("SELECT count(*) FROM depot WHERE marktwert > 0;").toInt();
    QVERIFY(positionen > 0);
    QCOMPARE(f.page()->grid()->gridModel()->rowCount(),
             f.w->session().db().value("SELECT count(*) FROM depot;").toInt());
    const QStringList typen = Fenster::namen(f.page()->typChart());
    // A set drops duplicates, so equal sizes mean that no type has two slices.
    QCOMPARE(QSet<QString>(typen.begin(), typen.end()).size(), typen.size());
    QCOMPARE(typen.size(),
             f.w->session().db().value("SELECT count(DISTINCT typ) FROM depot WHERE marktwert > 0;").toInt());
    QVERIFY(Fenster::namen(f.page()->brokerChart()).size() >= 1);
    // At most ten positions get a slice of their own and the rest share one: 12 valued positions
    // give 10 + 1 = 11 slices, 10 give 10 + 0.
    QCOMPARE(Fenster::namen(f.page()->positionenChart()).size(),
             std::min(positionen, 10) + (positionen > 10));
    if (positionen > 10)
        QCOMPARE(Fenster::namen(f.page()->positionenChart()).last(), QStringLiteral("Sonstige"));

    // The ring's middle: the sum, and a hovered slice's name, value and share.
    DonutChart* typ = f.page()->typChart();
    QVERIFY2(typ->mitte().startsWith(QStringLiteral("Summe\n")), qPrintable(typ->mitte()));
    QPieSlice* erstes = typ->series()->slices().first();
    // Emitting the series' signal replaces a real mouse move, which would depend on where the
    // slice is drawn.
    Q_EMIT typ->series()->hovered(erstes, true);
    QVERIFY(erstes->isExploded());
    QCOMPARE(typ->mitte(), DonutChart::hinweis(erstes->label(), erstes->value(), typ->series()->sum()));
    Q_EMIT typ->series()->hovered(erstes, false);
    QVERIFY(typ->mitte().startsWith(QStringLiteral("Summe\n")));

    // This pointer is read again after the range has changed, so the page has to refill the same
    // series and must not replace it.
    QLineSeries* wert = f.page()->wertverlaufChart()->reihe(0);
    const int alle = int(wert->count());
    QVERIFY2(alle > 300, qPrintable(QString::number(alle)));
    // Two years: the period's return with the annual rate beside it.
    const QRegularExpression mitJahr(
        QStringLiteral("^-?[0-9.]+,[0-9]{2} % in 2 Jahren \\(-?[0-9.]+,[0-9]{2} % p\\. a\\.\\)$"));
    for (const char* name : {"LabelAnalyseIzf", "LabelAnalyseTtwror"})
        QVERIFY2(mitJahr.match(f.label(name)).hasMatch(), qPrintable(f.label(name)));

    auto* zeitraum = f.page()->findChild<QComboBox*>("ComboBoxAnalyseZeitraum");
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand.
    zeitraum->setCurrentIndex(0);
    Q_EMIT zeitraum->activated(0);
    const int einJahr = int(wert->count());
    QVERIFY2(einJahr < alle && einJahr > 0, qPrintable(QString::number(einJahr)));
    // The x values are milliseconds since the epoch. The first point may be at most one year older
    // than the clock's today.
    const QDate erster = QDateTime::fromMSecsSinceEpoch(qint64(wert->at(0).x())).date();
    QVERIFY(erster >= Clock::today().addYears(-1));
}

// An empty book is a normal state: rings and grid stay empty, the texts say so, and no message
// appears.
void TestAnalysePage::leeresBuchSagtKeineDaten() {
    Fenster f(false);
    QVERIFY(f.page()->typChart()->series()->slices().isEmpty());
    QCOMPARE(f.page()->grid()->gridModel()->rowCount(), 0);
    QVERIFY(f.page()->wertverlaufChart()->chart()->title().endsWith(QStringLiteral("keine Daten")));
    QCOMPARE(f.label("LabelAnalyseTtwror"), QStringLiteral("keine Daten"));
    QCOMPARE(f.label("LabelAnalyseIzf"), QStringLiteral("keine Daten"));
    QCOMPARE(f.page()->typChart()->mitte(), QStringLiteral("keine Daten"));
    QVERIFY(Prompts::shown().isEmpty());
}

// Five days after the first deposit every return shows the period's own,
// marked with its days, not an annual rate of thousands of percent; a
// position whose price was set to 0 shows its total loss.
void TestAnalysePage::kurzerZeitraumUndTotalverlust() {
    Fenster f(false);
    Database& db = f.w->session().db();
    // Set only after the window has started, and still in force when the page is entered below:
    // the returns that run up to today count their days to this date, 5 March to 10 March being 5.
    Clock::set(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    // A book written as it stands, with its stored figures and value history.
    const Ungemeldet fixture(db);
    // The deposit pays for exactly the two purchases below, 2 × 10 × 100 = 2000, so no cash is
    // left to blur the returns.
    db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag) VALUES "
            "('2026-03-05', 'Einzahlung', 'Comdirect', 2000);");
    db.exec("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, preis, broker) VALUES "
            "('2026-03-05 10:00', 'Kauf', 'DE000BASF111', 'BASF SE', 'Aktie', 10, 100, 1000, 'Comdirect'), "
            "('2026-03-05 11:00', 'Kauf', 'DE0007164600', 'SAP SE', 'Aktie', 10, 100, 1000, 'Comdirect');");
    db.exec(
        "INSERT INTO depot (isin, wertpapier, typ, stueck, kaufkurs, kaufpreis, aktuellerkurs, marktwert, "
        "kurszeit, broker, datum) VALUES "
        "('DE000BASF111', 'BASF SE', 'Aktie', 10, 100, 1000, 105, 1050, '2026-03-10 09:00:00.000', "
        "'Comdirect', '2026-03-05'), "
        "('DE0007164600', 'SAP SE', 'Aktie', 10, 100, 1000, 0, 0, '2026-03-09 18:00:00.000', "
        "'Comdirect', '2026-03-05');");
    // 2000 paid in on the first day; four days later 2100. The row the
    // window's start wrote for the real today goes.
    db.exec("DELETE FROM depotwert;");
    // The deposits stay at 2000 in both rows, so the whole rise of 100 is return.
    db.exec("INSERT INTO depotwert (datum, broker, marktwert, cash, einlage) VALUES "
            "('2026-03-05', '', 2000, 0, 2000), ('2026-03-09', '', 2100, 0, 2000);");
    f.page()->TabSheetAnalyseEnter();
    Clock::set({});
    // 2000 in, 1050 + 0 today: the period's −47.5 %.
    QCOMPARE(f.label("LabelAnalyseIzf"), QStringLiteral("-47,50 % in 5 Tagen"));
    // This figure comes from the value history, not from the depot: 2100 / 2000 − 1 = 5 %, from 5
    // March to its last row on 9 March, hence 4 days and not 5.
    QCOMPARE(f.label("LabelAnalyseTtwror"), QStringLiteral("5,00 % in 4 Tagen"));
    GridModel* m = f.page()->grid()->gridModel();
    QCOMPARE(m->rowCount(), 2);
    // Each position against its own purchase: 1050 / 1000 − 1 = 5 % for the first, 0 / 1000 − 1 =
    // −100 % for the second, both over the 5 days up to the set date.
    QCOMPARE(m->index(0, AN_Izf).data().toString(), QStringLiteral("5,00 % in 5 Tagen"));
    QCOMPARE(m->index(1, AN_Izf).data().toString(), QStringLiteral("-100,00 % in 5 Tagen"));
    QCOMPARE(m->headerData(int(AN_Izf), Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("IZF"));
}

// "Kursverlauf…" on a depot position shows the kept prices of its security.
void TestAnalysePage::kursverlaufAusDemPopup() {
    Fenster f(true);
    f.w->findChild<QTabWidget*>("PageControlMain")->setCurrentWidget(f.w->depot());
    Grid* grid = f.w->depot()->findChild<Grid*>("StringGridDepot");
    // The menu action works on the selected position, so a row has to be selected before it is
    // triggered.
    grid->selectGridRow(0);
    const qint64 id = grid->selectedId();
    const QString isin =
        f.w->session().db().value("SELECT isin FROM depot WHERE id = :I;", {{":I", id}}).toString();
    const int kurse = f.w->session()
                          .db()
                          .value("SELECT count(*) FROM kurshistorie WHERE isin = :I;", {{":I", isin}})
                          .toInt();
    // With no stored prices the comparison below could pass on an empty chart.
    QVERIFY(kurse > 1);
    // A count can never be −1, so the comparison fails if the handler did not get as far as
    // reading the chart.
    int punkte = -1;
    QString titel;
    // Has to be in place before the action is triggered: the dialog is modal, and trigger()
    // returns only after the handler has closed it. The values are copied out because the chart is
    // not to be used after that.
    test::ModalDialog dlg([&](QDialog* d) {
        auto* k = qobject_cast<TForm_Kursverlauf*>(d);
        QVERIFY(k);
        punkte = int(k->chart()->reihe(0)->count());
        titel = k->chart()->chart()->title();
        d->reject();
    });
    f.w->findChild<QAction*>("MenuItemDepotKursverlauf")->trigger();
    QVERIFY(dlg.seen());
    QCOMPARE(punkte, kurse);
    QVERIFY2(titel.contains(isin), qPrintable(titel));
}

// The chart of a security split 1:5 on 03-03 shows the prices before in the
// ratio of the new pieces: no jump at the split.
void TestAnalysePage::kursverlaufNachSplit() {
    test::TestDb t;
    Database& db = *t.db;
    historieAnlegen(db);
    // The split is a pair of orders with the same time and the same total: 100 pieces at 90 go out
    // and 500 at 18 come in, 9000 each. The factor for older prices follows from the pieces, 100 /
    // 500 = 0.2.
    db.exec("INSERT INTO orderbuch (datum, art, isin, wertpapier, typ, stueck, kurs, preis, broker) VALUES "
            "('2026-03-03 10:00:00.000', 'Ausbuchung', 'DE000BASF111', 'BASF SE', 'Aktie', 100, 90, 9000, "
            "'Comdirect'), "
            "('2026-03-03 10:00:00.000', 'Einbuchung', 'DE000BASF111', 'BASF SE', 'Aktie', 500, 18, 9000, "
            "'Comdirect');");
    // Two prices lie before the split and one after it: 90 × 0.2 = 18 and 91 × 0.2 = 18.2, while
    // 18.5 stays as stored.
    db.exec("INSERT INTO kurshistorie (isin, datum, kurs) VALUES ('DE000BASF111', '2026-03-01', 90), "
            "('DE000BASF111', '2026-03-02', 91), ('DE000BASF111', '2026-03-04', 18.5);");
    // The dialog is never shown; its chart is already filled when the constructor returns.
    TForm_Kursverlauf dialog(db, "DE000BASF111", "BASF SE", nullptr);
    QLineSeries* reihe = dialog.chart()->reihe(0);
    QStringList kurse;
    // QString::number writes six significant digits by default, so a rounding error in 91 × 0.2
    // does not reach the compared text.
    for (int i = 0; i < reihe->count(); ++i)
        kurse << QString::number(reihe->at(i).y());
    QCOMPARE(kurse.join(' '), QStringLiteral("18 18.2 18.5"));
}

// The button works the past days out again and the chart shows them.
void TestAnalysePage::wertverlaufNachrechnen() {
    Fenster f(true);
    Database& db = f.w->session().db();
    const int vorher = db.value("SELECT count(*) FROM depotwert;").toInt();
    // Removes only the rows marked as recalculated. Too few remain for a curve, which the check
    // after entering the page confirms.
    db.exec("DELETE FROM depotwert WHERE nachgerechnet = 1;");
    f.page()->TabSheetAnalyseEnter();
    QVERIFY(f.page()->wertverlaufChart()->reihe(0)->count() < 2);
    QVERIFY(f.nachrechnen());
    // The same count as before the deletion: every missing day is back and none was added twice.
    QCOMPARE(db.value("SELECT count(*) FROM depotwert;").toInt(), vorher);
    QVERIFY(f.page()->wertverlaufChart()->reihe(0)->count() > 300);
    QVERIFY(Prompts::shown().isEmpty());
}

// The button starts a job and returns; the loop turns while the days are
// worked out, and never inside a transaction: a timer started before the
// click, firing at every turn, always finds the book in autocommit.
void TestAnalysePage::wertverlaufOhneEreignisseInTransaktion() {
    Fenster f(true);
    Database& db = f.w->session().db();
    db.exec("DELETE FROM depotwert WHERE nachgerechnet = 1;");
    int runden = 0, inTransaktion = 0;
    QTimer wache;
    // An interval of 0 fires on each turn of the event loop, once the waiting events are handled.
    wache.setInterval(0);
    // SQLite's autocommit flag is 0 between BEGIN and the end of the transaction, so inTransaktion
    // counts the turns at which other code could have run inside an open one.
    connect(&wache, &QTimer::timeout, [&] {
        ++runden;
        if (!sqlite3_get_autocommit(db.handle()))
            ++inTransaktion;
    });
    wache.start();
    // Clicked directly and not through nachrechnen(), because the state between the click and the
    // first turn of the loop is checked: job running, progress visible, no day written yet.
    f.page()->findChild<QPushButton*>("BitBtnWertverlauf")->click();
    QVERIFY(f.page()->wertverlaufLaeuft());
    QVERIFY(f.page()->findChild<QProgressDialog*>("ProgressDialogWertverlauf")->isVisible());
    QCOMPARE(db.value("SELECT count(*) FROM depotwert WHERE nachgerechnet = 1;").toInt(), 0);
    QVERIFY(QTest::qWaitFor([&] { return !f.page()->wertverlaufLaeuft(); }, 60000));
    wache.stop();
    QCOMPARE(inTransaktion, 0);
    // Without a single turn the zero above would prove nothing.
    QVERIFY(runden > 0);
    QVERIFY(db.value("SELECT count(*) FROM depotwert WHERE nachgerechnet = 1;").toInt() > 300);
    QVERIFY(Prompts::shown().isEmpty());
}

// Rows another tool dated "15.03.2024": the button leaves them out and names
// them; with no readable date left it keeps the value history and says why.
void TestAnalysePage::wertverlaufMitUnlesbarenDaten() {
    Fenster f(true);
    Database& db = f.w->session().db();
    // One unreadable row is left out and reported as information; the days are still worked out
    // from the others.
    db.exec("UPDATE konto SET datum = '15.03.2024' WHERE id = (SELECT min(id) FROM konto);");
    const QString id = db.value("SELECT min(id) FROM konto;").toString();
    db.exec("DELETE FROM depotwert WHERE nachgerechnet = 1;");
    QVERIFY(f.nachrechnen());
    QVERIFY(db.value("SELECT count(*) FROM depotwert WHERE nachgerechnet = 1;").toInt() > 300);
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("info"));
    QVERIFY2(Prompts::shown()[0].text.contains("1 Zeile(n) in den Buchungen (konto, id " + id + ")"),
             qPrintable(Prompts::shown()[0].text));

    // Empties the list so that the size check below counts only the second run's messages.
    Prompts::clearShown();
    db.exec("UPDATE konto SET datum = '15.03.2024';");
    db.exec("UPDATE orderbuch SET datum = '15.03.2024 10:00';");
    // The table is full again after the first run, so an unchanged text shows that the failed run
    // neither deleted nor rewrote anything.
    const QString vorher = test::tabellenText(db, "depotwert");
    QVERIFY(f.nachrechnen());
    QCOMPARE(test::tabellenText(db, "depotwert"), vorher);
    QCOMPARE(Prompts::shown().size(), 1);
    QCOMPARE(Prompts::shown()[0].kind, QStringLiteral("error"));
    QVERIFY2(Prompts::shown()[0].text.contains("Keine Order und keine Buchung hat ein lesbares Datum"),
             qPrintable(Prompts::shown()[0].text));
}

// The share is the value divided by the sum, 1234.5 / 4938 = 25 %, written in German number
// format. A sum of 0 gives 0,00 % and no division by zero.
void TestAnalysePage::hinweisEinesSegments() {
    QCOMPARE(DonutChart::hinweis("SAP SE", 1234.5, 4938), QStringLiteral("SAP SE\n1.234,50 €\n25,00 %"));
    QCOMPARE(DonutChart::hinweis("Leer", 0, 0), QStringLiteral("Leer\n0,00 €\n0,00 %"));
}

// Supplies main() with the application object. The moc output is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAnalysePage)
#include "tst_analysepage.moc"
