/*
 * Checks the profit and loss page by writing bookings into a throwaway book and reading back what
 * the page's labels, grids and chart show. A Fixture pins the clock, connects a session to a fresh
 * book and holds the page. Rows go in by plain SQL, and TabSheetGVEnter() then makes the page
 * compute and draw them, so they must be booked before the entry that is to show them. Choosing a
 * year or pressing a ranking button refreshes figures and ranking but leaves the chart. The last
 * test reaches the page through the main window's tab instead.
 */
#include "buch/Session.h"
#include "common/Clock.h"
#include "common/Formats.h"
#include "GuiHelpers.h"
#include "MainWindow.h"
#include "models/GVModel.h"
#include "pages/GVPage.h"
#include "settings/Farben.h"
#include "stats/Performance.h"
#include "widgets/Appearance.h"
#include "widgets/Grid.h"
#include "widgets/PerformanceChart.h"

#include <algorithm>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QLineSeries>
#include <QTest>

using namespace ww;

namespace {

// The exact shades are spelled out because Qt::green is the brighter 00FF00 and would not match.
const QColor kGruen(0x00, 0x80, 0x00);
const QColor kRot(0xFF, 0x00, 0x00);

// The account is fixed to 'Bank A' and the amount is stored with the sign it is given. Dividends
// pass a security and its ISIN, which the ranking shows; a deposit leaves both out.
void buchen(Database& db, const QString& datum, const QString& art, double betrag, const QString& wp = {},
            const QString& isin = {}) {
    db.exec("INSERT INTO konto (datum, buchungsart, kontoname, betrag, wertpapier, isin) "
            "VALUES (:D, :A, 'Bank A', :B, :W, :I);",
            {{":D", datum}, {":A", art}, {":B", betrag}, {":W", wp}, {":I", isin}});
}

// The fee is given as a positive number and stored beside the gain, not taken off it. A sale with
// gv 250 and gebuehr 5 shows 250,00 € in LabelGVgv, while the chart's total counts 245.
void verkauf(Database& db, const QString& datum, double gv, double gebuehr = 0) {
    db.exec("INSERT INTO orderbuch (datum, art, gv, gebuehr) VALUES (:D, 'Verkauf', :G, :F);",
            {{":D", datum}, {":G", gv}, {":F", gebuehr}});
}

// Member order matters: the session needs the folder's path and the page needs the session, and
// destruction runs the other way round. All three exist before the constructor's body sets the
// clock and connects the book, so the page is built on an unconnected session and has data to read
// only when it is entered later.
struct Fixture {
    explicit Fixture(const QDate& heute = QDate(2023, 8, 15)) {
        Clock::set(QDateTime(heute, QTime(10, 0)));
        session.connect(data.dbPath());
    }
    Database& db() { return session.db(); }
    test::DataFolder data;
    Session session{data.dir.path()};
    GVPage page{session, nullptr};
    // A missing control ends the whole run through qFatal, naming the control, since callers
    // dereference the result at once. QVERIFY cannot stand here because it leaves with a plain
    // return, which a function returning a value does not allow.
    template <typename T> T* child(const char* name) {
        T* w = page.findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("missing control %s", name);
        return w;
    }
    QString text(const char* name) { return child<QLabel>(name)->text(); }
    QColor farbe(const char* name) { return child<QLabel>(name)->palette().color(QPalette::WindowText); }
    // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the user,
    // so the signal is emitted by hand. A year that is not in the list fails the test and leaves
    // the selection as it was.
    void jahrWaehlen(const QString& jahr) {
        auto* box = child<QComboBox>("ComboBoxGVjahr");
        const int i = box->findText(jahr);
        QVERIFY2(i >= 0, qPrintable(jahr));
        box->setCurrentIndex(i);
        Q_EMIT box->activated(i);
    }
    // One text for each model row from the top, so in the months grid the index is the month less
    // one: [3] is April and [5] is June.
    QStringList monatsSpalte(int col) {
        QStringList texts;
        for (int r = 0; r < page.monatsGrid()->gridModel()->rowCount(); ++r)
            texts << page.monatsGrid()->gridModel()->text(r, col);
        return texts;
    }
    int punkte() { return int(page.chart()->gesamtSeries()->upperSeries()->count()); }
    // The value axis' labels as drawn: the visible texts left of the plot area, top to bottom.
    QStringList wertBeschriftungen() {
        // The labels are looked up among the scene's items and judged by position. plotArea() is
        // in the chart's own coordinates, so it is mapped to the scene before the two are
        // compared.
        PerformanceChart* c = page.chart();
        const QRectF plot = c->chart()->mapRectToScene(c->chart()->plotArea());
        // Keyed by the top edge, so that values() returns the texts from top to bottom whatever
        // order the scene lists them in.
        QMap<double, QString> texte;
        for (QGraphicsItem* item : c->scene()->items()) {
            auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            if (!text || !text->isVisible())
                continue;
            // A label may stand out above or below the plot area by its own height, because the
            // outermost ones are centred on the ends of the axis. One pixel of slack on the right
            // allows for rounding.
            const QRectF r = text->mapRectToScene(text->boundingRect());
            if (r.right() <= plot.left() + 1 && r.bottom() >= plot.top() - r.height() &&
                r.top() <= plot.bottom() + r.height())
                texte.insert(r.top(), text->toPlainText());
        }
        return texte.values();
    }
};

} // namespace

// Each test builds its own book, so no rows carry over from one to the next. The colour scheme
// belongs to the whole process, which is why farbschema() puts it back itself.
class TestGVPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::startGuiTest(); }
    void cleanup() { test::endGuiTest(); }

    // An empty book still gives complete output: the clock's year is chosen, twelve month rows
    // read zero, and the return is 0,00 % although there is no deposit to divide by. Only the
    // chart and the ranking stay empty.
    void leeresBuch() {
        Fixture f;
        f.page.TabSheetGVEnter();
        QCOMPARE(f.child<QComboBox>("ComboBoxGVjahr")->currentText(), QStringLiteral("2023"));
        QCOMPARE(f.child<QGroupBox>("GroupBoxGVgv")->title(), QStringLiteral("Gewinn/Verlust für: 2023"));
        for (const char* name : {"LabelGVeinlage", "LabelGVsteuern", "LabelGVgebuehren", "LabelGVgv",
                                 "LabelGVdiv", "LabelGVzinsen", "LabelGVgvgesamt"})
            QCOMPARE(f.text(name), QStringLiteral("0,00 €"));
        QCOMPARE(f.text("LabelGVrendite"), QStringLiteral("0,00 %"));
        // A return of zero counts as green, unlike a zero amount in the months grid, which stays
        // black.
        QCOMPARE(f.farbe("LabelGVrendite"), kGruen);
        QCOMPARE(f.monatsSpalte(GV_Gesamt), QStringList(12, QStringLiteral("0,00 €")));
        QCOMPARE(f.punkte(), 0);
        QCOMPARE(f.page.dividendenGrid()->gridModel()->rowCount(), 0);
        QCOMPARE(f.page.dividendenGrid()->ruleHeight(), 20);
    }

    // The loss and dividend example, as the page shows it.
    void zahlenMonateUndFarben() {
        Fixture f;
        buchen(f.db(), "2022-01-03", "Einzahlung", 10000);
        verkauf(f.db(), "2023-04-03 10:00", -500);
        buchen(f.db(), "2023-06-15", "Dividende", 200, "BASF", "DE000BASF111");
        f.page.TabSheetGVEnter();
        // The deposit was booked in 2022 and still counts in full for 2023.
        QCOMPARE(f.text("LabelGVeinlage"), QStringLiteral("10.000,00 €"));
        // A loss of 500 and dividends of 200 make -300, and -300 on the 10.000 paid in is the
        // return of -3,00 %.
        QCOMPARE(f.text("LabelGVgvgesamt"), QStringLiteral("-300,00 €"));
        QCOMPARE(f.farbe("LabelGVgvgesamt"), kRot);
        QCOMPARE(f.text("LabelGVrendite"), QStringLiteral("-3,00 %"));
        QCOMPARE(f.farbe("LabelGVrendite"), kRot);
        QVERIFY(f.child<QLabel>("LabelGVgvgesamt")->font().bold());
        QVERIFY(!f.child<QLabel>("LabelGVgv")->font().bold());
        QCOMPARE(f.monatsSpalte(GV_Monat).first(), QStringLiteral("Januar:"));
        QCOMPARE(f.monatsSpalte(GV_Monat).last(), QStringLiteral("Dezember:"));
        QCOMPARE(f.monatsSpalte(GV_GewinnVerlust)[3], QStringLiteral("-500,00 €"));
        QCOMPARE(f.monatsSpalte(GV_Dividenden)[5], QStringLiteral("200,00 €"));
        const GridModel* m = f.page.monatsGrid()->gridModel();
        const auto farbe = [m](int row, int col) {
            return m->index(row, col).data(Qt::ForegroundRole).value<QColor>();
        };
        // The sign of a month's figure picks its colour: April's -500 is red in both columns,
        // June's total of 200 is green, and January's zero stays black.
        QCOMPARE(farbe(3, GV_GewinnVerlust), kRot);
        QCOMPARE(farbe(3, GV_Gesamt), kRot);
        QCOMPARE(farbe(5, GV_Gesamt), kGruen);
        QCOMPARE(farbe(5, GV_Dividenden), QColor(Qt::black)); // dividends stay black
        QCOMPARE(farbe(0, GV_Gesamt), QColor(Qt::black));
        // Masked with AlignRight, so a vertical flag set alongside does not fail the comparison.
        QCOMPARE(m->index(0, GV_Monat).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
                 Qt::AlignRight);
        // focusWidget() names the child that last asked for the focus, so this works although the
        // page is never shown.
        QCOMPARE(f.page.focusWidget(), f.page.monatsGrid());
    }

    // Entering writes the history and draws it; choosing a year leaves the chart.
    void chartUndJahrWahl() {
        Fixture f;
        buchen(f.db(), "2021-03-20", "Dividende", 100, "BASF", "DE000BASF111");
        buchen(f.db(), "2022-05-02", "Dividende", 50, "Allianz", "DE0008404005");
        verkauf(f.db(), "2022-07-01 09:00", 250, 5);
        f.page.TabSheetGVEnter();
        QCOMPARE(f.punkte(), int(chartPunkte(f.db()).size()));
        // Ten months of 2021, twelve of 2022 and eight of 2023. The line starts in the month of
        // the first booking and ends in the month of the clock.
        QCOMPARE(f.punkte(), 30); // March 2021 to August 2023
        const PerformanceChart* c = f.page.chart();
        QCOMPARE(c->chart()->title(), QStringLiteral("Realisierte Gewinne/Verluste (akkumuliert)"));
        QCOMPARE(c->gesamtSeries()->name(), QStringLiteral("GV gesamt"));
        QCOMPARE(c->dividendenSeries()->name(), QStringLiteral("Dividenden"));
        // Index 29 is the last of the 30 points and holds the running total over all years: both
        // dividends plus the gain, less the fee, which is 395.
        QCOMPARE(c->gesamtSeries()->upperSeries()->at(29).y(), 100.0 + 50 + 250 - 5);
        QCOMPARE(c->dividendenSeries()->upperSeries()->at(29).y(), 150.0);
        QCOMPARE(c->dividendenSeries()->brush().style(), Qt::BDiagPattern);
        QCOMPARE(c->gesamtSeries()->brush().color(), QColor(0xC0, 0xDC, 0xC0, 130));
        // Drawn from zero.
        for (const QPointF& p : c->gesamtSeries()->lowerSeries()->points())
            QCOMPARE(p.y(), 0.0);
        const QStringList labels = c->monatsBeschriftungen();
        QCOMPARE(labels.first(), QStringLiteral("03-2021"));
        QCOMPARE(labels.size(), 30); // 30 months: 30 labels are nearer to 24 than 15
        QCOMPARE(f.text("LabelGVDivGrid"), QStringLiteral("Dividenden Ranking  2023"));

        // Booked after the chart was drawn. The book now holds dividends of 220, so a chart still
        // ending at 150 shows that choosing a year does not redraw it.
        buchen(f.db(), "2023-02-01", "Dividende", 70, "BASF", "DE000BASF111");
        f.jahrWaehlen("2022");
        QCOMPARE(f.child<QGroupBox>("GroupBoxGVgv")->title(), QStringLiteral("Gewinn/Verlust für: 2022"));
        QCOMPARE(f.text("LabelGVgv"), QStringLiteral("250,00 €"));
        QCOMPARE(f.text("LabelGVDivGrid"), QStringLiteral("Dividenden Ranking  2022"));
        QCOMPARE(f.page.dividendenGrid()->gridModel()->text(0, GVD_Wertpapier), QStringLiteral("Allianz"));
        QCOMPARE(f.page.chart()->dividendenSeries()->upperSeries()->at(29).y(), 150.0); // chart stays

        f.child<QPushButton>("BitBtnDivGesamt")->click();
        QCOMPARE(f.text("LabelGVDivGrid"), QStringLiteral("Dividenden Ranking gesamt"));
        // Both buttons refill the same model, so this pointer stays good for the row count after
        // the second click.
        const GridModel* r = f.page.dividendenGrid()->gridModel();
        QCOMPARE(r->rowCount(), 2);
        QCOMPARE(r->text(0, GVD_Nr), QStringLiteral("1"));
        QCOMPARE(r->text(0, GVD_ISIN), QStringLiteral("DE000BASF111"));
        // BASF's 100 from 2021 and the 70 booked since the entry are added up, which puts it ahead
        // of Allianz with 50.
        QCOMPARE(r->text(0, GVD_Betrag), QStringLiteral("170,00 €"));
        QCOMPARE(r->text(1, GVD_Nr), QStringLiteral("2"));
        // Returns to the year chosen in the box, 2022, not to the clock's year.
        f.child<QPushButton>("BitBtnDivJahr")->click();
        QCOMPARE(f.text("LabelGVDivGrid"), QStringLiteral("Dividenden Ranking  2022"));
        QCOMPARE(r->rowCount(), 1);
    }

    // The value axis is read in full: the page entered on an empty book before
    // it is first shown, then again once the history has values.
    void chartWertachseLesbar() {
        Fixture f;
        f.page.resize(1200, 800);
        f.page.TabSheetGVEnter();
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        // Every label in full, from at least oben at the top down to unten;
        // the chart lays itself out in the event loop.
        const auto lesbar = [&f](double oben, double unten) {
            const QStringList labels = f.wertBeschriftungen();
            // Each flag is set by the parse to its left, and && evaluates from left to right, so
            // it is read only after the call. The size check comes first for the same reason:
            // first() and last() must not be reached on an empty list.
            bool obenOk = false, untenOk = false;
            return labels.size() >= 3 &&
                   std::all_of(labels.begin(), labels.end(),
                               [](const QString& l) {
                                   return l.endsWith(QStringLiteral(" €")) &&
                                          !l.contains(QStringLiteral("..."));
                               }) &&
                   parseGermanNumber(labels.first(), &obenOk) >= oben && obenOk &&
                   parseGermanNumber(labels.last(), &untenOk) <= unten && untenOk;
        };
        // Repeats the check while the event loop runs, because the labels get their final place
        // only after the chart's layout. With (0, 0) the axis has to include zero.
        QTRY_VERIFY2(lesbar(0, 0), qPrintable(f.wertBeschriftungen().join(u'|')));
        // Dividends above zero, a loss far below.
        buchen(f.db(), "2021-03-20", "Dividende", 1234.56, "BASF", "DE000BASF111");
        verkauf(f.db(), "2022-07-01 09:00", -25000);
        f.page.TabSheetGVEnter();
        // The running total peaks at 1.234,56 before the sale and then drops to -23.765,44. The
        // axis must reach both.
        QTRY_VERIFY2(lesbar(1234.56, 1234.56 - 25000), qPrintable(f.wertBeschriftungen().join(u'|')));
    }

    void rankingHoehe() {
        Fixture f;
        // Each booking has its own name and ISIN. Dividends of one security are added up to a
        // single ranking row, so repeated names would not give fifteen.
        for (int i = 0; i < 15; ++i)
            buchen(f.db(), "2023-02-01", "Dividende", 10 + i, "W" + QString::number(i),
                   "ISIN" + QString::number(i));
        f.page.TabSheetGVEnter();
        QCOMPARE(f.page.dividendenGrid()->ruleHeight(), 261);
        f.jahrWaehlen("2022");
        // Nothing was paid in 2022, so choosing that year takes the grid back to the height it has
        // for an empty ranking.
        QCOMPARE(f.page.dividendenGrid()->ruleHeight(), 20);
    }

    // The ranking's ISIN and amount columns are fitted from a sample of rows,
    // which on a small ranking is every row: as wide as fitting to every row
    // makes them, and fitted again when another year shows wider figures.
    void rankingSpaltenPassen() {
        Fixture f;
        for (int i = 0; i < 12; ++i)
            buchen(f.db(), "2023-02-01", "Dividende", 10 + i, "W" + QString::number(i),
                   "DE" + QString::number(i));
        buchen(f.db(), "2022-03-01", "Dividende", 987654321.12, "Gross", "DE000GROSS00000000000");
        f.page.TabSheetGVEnter();
        Grid* grid = f.page.dividendenGrid();
        // The header's own fitting to every row is the measure.
        const auto passt = [grid] {
            // The widths are taken first, because resizeSections() overwrites them with the
            // header's own measure.
            const int isin = grid->columnWidth(GVD_ISIN);
            const int betrag = grid->columnWidth(GVD_Betrag);
            grid->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
            QCOMPARE(isin, grid->columnWidth(GVD_ISIN));
            QCOMPARE(betrag, grid->columnWidth(GVD_Betrag));
        };
        passt();
        const int isinVorher = grid->columnWidth(GVD_ISIN);
        const int betragVorher = grid->columnWidth(GVD_Betrag);
        // The single row of 2022 has a longer ISIN and a longer amount than the twelve of 2023, so
        // both columns must grow. Widths kept from the first fitting would fail here.
        f.jahrWaehlen("2022");
        QVERIFY2(grid->columnWidth(GVD_ISIN) > isinVorher, "fitted again");
        QVERIFY2(grid->columnWidth(GVD_Betrag) > betragVorher, "fitted again");
        passt();
        f.child<QPushButton>("BitBtnDivGesamt")->click();
        QCOMPARE(grid->gridModel()->rowCount(), 13);
        passt();
    }

    void farbschema() {
        Fixture f;
        const Farbschema vorher = Appearance::instance().scheme();
        // The ww:: is needed: inside this class the plain name finds the test method farbschema()
        // and not the function that looks up a scheme.
        Appearance::instance().setScheme(*ww::farbschema("Erdbeer"));
        // The grids existed before the scheme changed and the page is not entered afterwards, so
        // they have to pick up the new colours by themselves. Only the alternate rows are tinted;
        // the base stays white.
        for (Grid* g : {f.page.monatsGrid(), f.page.dividendenGrid()}) {
            QCOMPARE(g->scheme().kopf, Farbwert(0xB7B7FF));
            QCOMPARE(g->palette().color(QPalette::AlternateBase), toQColor(0xF8F8F8));
            QCOMPARE(g->palette().color(QPalette::Base), QColor(Qt::white));
        }
        Appearance::instance().setScheme(vorher);
    }

    // The list starts at 2018 and ends at 2030 or at the clock's year, whichever is later. The
    // three dates fall inside that range, beyond 2030 and before 2018.
    void jahreNach2030_data() {
        QTest::addColumn<QDate>("heute");
        QTest::addColumn<QString>("letztes");
        QTest::addColumn<QString>("gewaehlt");
        QTest::newRow("2026") << QDate(2026, 12, 15) << "2030"
                              << "2026";
        QTest::newRow("2032") << QDate(2032, 6, 10) << "2032"
                              << "2032";
        QTest::newRow("before the list") << QDate(2017, 5, 2) << "2030"
                                         << "2017";
    }
    void jahreNach2030() {
        QFETCH(QDate, heute);
        QFETCH(QString, letztes);
        QFETCH(QString, gewaehlt);
        Fixture f(heute);
        buchen(f.db(), "2032-05-05", "Dividende", 50, "BASF", "DE000BASF111");
        f.page.TabSheetGVEnter();
        auto* box = f.child<QComboBox>("ComboBoxGVjahr");
        QCOMPARE(box->itemText(0), QStringLiteral("2018"));
        QCOMPARE(box->itemText(box->count() - 1), letztes);
        // A year outside the list still shows in the box and is the one computed.
        QCOMPARE(box->currentIndex() >= 0 ? box->currentText() : box->placeholderText(), gewaehlt);
        QCOMPARE(f.child<QGroupBox>("GroupBoxGVgv")->title(), "Gewinn/Verlust für: " + gewaehlt);
        // The table holds a row for each month of the listed years: 13 years to 2030 make 156, 15
        // years to 2032 make 180.
        QCOMPARE(f.db().value("SELECT count(*) FROM performance;").toInt(), heute.year() > 2030 ? 180 : 156);
        // The only booking is of May 2032. With the clock in June 2032 the line has May and June;
        // in the other two cases the booking still lies ahead and nothing is drawn.
        QCOMPARE(f.punkte(), heute.year() > 2030 ? 2 : 0);
    }

    // In the main window the tab runs the page's entry.
    void tabImHauptfenster() {
        Clock::set(QDateTime(QDate(2023, 8, 15), QTime(10, 0)));
        test::DataFolder data;
        {
            // The scope closes this session before the window opens the same book.
            Session s(data.dir.path());
            s.connect(data.dbPath());
            buchen(s.db(), "2023-06-15", "Dividende", 200, "BASF", "DE000BASF111");
        }
        TForm_main w;
        QVERIFY(test::gestartet(w)); // the start: the depot page and its password gate come first
        auto* tabs = w.findChild<QTabWidget*>("PageControlMain");
        // Changing the tab is the only trigger here; the test does not call TabSheetGVEnter()
        // itself.
        tabs->setCurrentWidget(w.findChild<QWidget*>("TabSheetGV"));
        QCOMPARE(w.gv()->findChild<QLabel*>("LabelGVdiv")->text(), QStringLiteral("200,00 €"));
    }
};

QTEST_MAIN(TestGVPage)
#include "tst_gvpage.moc"
