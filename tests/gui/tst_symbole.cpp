#include "common/DisplayScale.h"
#include "db/Database.h"
#include "depot/DepotAnzeige.h"
#include "German.h"
#include "GuiHelpers.h"
#include "MainWindow.h"
#include "models/DepotModel.h"
#include "models/WertpapierModel.h"
#include "pages/DepotPage.h"
#include "TestDb.h"
#include "widgets/Appearance.h"
#include "widgets/Grid.h"
#include "widgets/Symbol.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

using namespace ww;

namespace {

// The drawing itself, rendered straight from the SVG at that many device pixels.
QImage ausSvg(const QString& resource, int pixel) {
    QImage bild(pixel, pixel, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    QSvgRenderer(resource).render(&p);
    return bild;
}

// Width in device pixels of what is drawn on the cell's background (taken
// left of the middle, inside the cell's edge lines).
int gezeichneteBreite(const QImage& bild) {
    const int hintergrund = qGray(bild.pixel(bild.width() / 8, bild.height() / 2));
    int links = bild.width(), rechts = -1;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (qAbs(qGray(bild.pixel(x, y)) - hintergrund) > 40) {
                links = qMin(links, x);
                rechts = qMax(rechts, x);
            }
    return rechts - links + 1;
}

} // namespace

// The whole run has a device pixel ratio of 2 (see main), as a screen that
// the toolkit scales by two.
class TestSymbole : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::startGuiTest(); }
    void cleanup() {
        Appearance::instance().setDisplay(displayScaleForPpi(96), 1.0);
        test::endGuiTest();
    }
    void nachDichteklasse_data();
    void nachDichteklasse();
    void scharfBeiVerhaeltnisZwei();
};

void TestSymbole::nachDichteklasse_data() {
    QTest::addColumn<int>("ppi");
    QTest::addColumn<double>("verhaeltnis");
    QTest::addColumn<int>("kante");
    QTest::addColumn<int>("zeile");
    QTest::newRow("96 ppi") << 96 << 1.0 << 16 << 20;
    // The toolkit doubles everything by itself: nothing is left to scale.
    QTest::newRow("192 ppi, vom Toolkit verdoppelt") << 192 << 2.0 << 16 << 20;
    // A dense screen the toolkit does not scale: rows and icons grow together.
    QTest::newRow("144 ppi, unskaliert") << 144 << 1.0 << 24 << 30;
    QTest::newRow("192 ppi, unskaliert") << 192 << 1.0 << 32 << 40;
}

// Grid rows, grid icons, their check boxes and the legend icons follow the
// screen's density class, also when it becomes known after they were made.
void TestSymbole::nachDichteklasse() {
    QFETCH(int, ppi);
    QFETCH(double, verhaeltnis);
    QFETCH(int, kante);
    QFETCH(int, zeile);
    auto* model = new BrokerModel;
    Grid grid(QStringLiteral("StringGridBroker"), model, 144);
    model->setRecords([] { return QVector<Broker>{{1, true, QStringLiteral("Comdirect")}}; });
    Symbol symbol(QStringLiteral(":/resources/stoploss.svg"), nullptr);

    Appearance::instance().setDisplay(displayScaleForPpi(ppi), verhaeltnis);
    QCOMPARE(grid.iconSize(), QSize(kante, kante));
    QCOMPARE(grid.verticalHeader()->defaultSectionSize(), zeile);
    QCOMPARE(grid.horizontalHeader()->height(), zeile);
    QCOMPARE(symbol.sizeHint(), QSize(kante, kante));

    // The check box is drawn 13/16 of an icon wide.
    grid.applyHeight(Appearance::instance().gridFactor());
    grid.resize(300, grid.height());
    grid.setColumnWidth(BR_Standard, 80);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QRect zelle = grid.visualRect(model->index(0, BR_Standard));
    const QImage bild = grid.viewport()->grab(zelle).toImage();
    const double dpr = grid.devicePixelRatioF();
    QVERIFY2(qAbs(gezeichneteBreite(bild) - kante * 13 / 16 * dpr) <= 2 * dpr,
             qPrintable(QString::number(gezeichneteBreite(bild))));
}

// On a screen of ratio 2 the window takes its density from the screen, and the
// icons it draws are made from the SVG at twice their size in device pixels.
void TestSymbole::scharfBeiVerhaeltnisZwei() {
    test::DataFolder data;
    {
        Database db(data.dbPath());
        test::buchAnlegen(db);
        test::positionAnlegen(
            db, {.isin = "DE000BASF111", .wertpapier = "BASF SE", .stueck = 1, .aktuellerkurs = 5, .sl = 10});
    }
    TForm_main w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(test::gestartet(w));
    Grid* grid = w.depot()->grid();
    QCOMPARE(grid->devicePixelRatioF(), 2.0);
    QCOMPARE(grid->iconSize(), QSize(16, 16));

    const QIcon stopLoss = grid->gridModel()->index(0, DS_SL).data(Qt::DecorationRole).value<QIcon>();
    QVERIFY(!stopLoss.isNull());
    const QPixmap bild = stopLoss.pixmap(grid->iconSize(), grid->devicePixelRatioF());
    QCOMPARE(bild.size(), QSize(32, 32));
    QImage gezeichnet = bild.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    gezeichnet.setDevicePixelRatio(1);
    QCOMPARE(gezeichnet, ausSvg(":/resources/stoploss.svg", 32));

    const QList<Symbol*> legende = w.depot()->findChildren<Symbol*>();
    QCOMPARE(legende.size(), 3);
    for (Symbol* s : legende) {
        QCOMPARE(s->size(), QSize(16, 16));
        QCOMPARE(s->grab().size(), QSize(32, 32));
    }
}

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    installGerman(app);
    TestSymbole t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_symbole.moc"
