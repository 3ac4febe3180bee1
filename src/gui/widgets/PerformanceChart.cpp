#include "widgets/PerformanceChart.h"

#include "common/Clock.h"

#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QTextDocument>

#include <cmath>

namespace ww {

namespace {

const QColor kDunkelgruen(0x00, 0x40, 0x00);
const QColor kGeldgruen(0xC0, 0xDC, 0xC0);
const QColor kKastanie(0x80, 0x00, 0x00);
const QColor kGitter(0xE8, 0xE8, 0xE8);
// A transparency of t out of 255 leaves an opacity of 255 − t.
const int kGesamtDeckkraft = 255 - 125;
const int kDividendenDeckkraft = 255 - 50;
const QString kTitel = QStringLiteral("Realisierte Gewinne/Verluste (akkumuliert)");

double msecs(const QDate& d) {
    // UTC midnight: every month begins at the same time of day, whatever the time zone does.
    return double(QDateTime(d, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
}

int monatsIndex(const QDate& d) {
    return d.year() * 12 + d.month() - 1;
}

QDate monatAusIndex(int index) {
    return QDate(index / 12, index % 12 + 1, 1);
}

QAreaSeries* flaeche(QChart* chart, const QString& name, const QBrush& brush) {
    auto* series = new QAreaSeries(new QLineSeries(chart), new QLineSeries(chart));
    series->setName(name);
    series->setBrush(brush);
    series->setPen(QPen(kDunkelgruen, 1));
    return series;
}

QLineSeries* lote(QChart* chart) {
    auto* series = new QLineSeries(chart);
    series->setPen(QPen(kDunkelgruen, 1, Qt::DotLine));
    return series;
}

QGraphicsTextItem* titelElement(QGraphicsItem* item) {
    for (QGraphicsItem* kind : item->childItems()) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(kind); text && text->toPlainText() == kTitel)
            return text;
        if (QGraphicsTextItem* tiefer = titelElement(kind))
            return tiefer;
    }
    return nullptr;
}

} // namespace

PerformanceChart::PerformanceChart(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("Chart1"));
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(Qt::white);
    setFrameShape(QFrame::NoFrame);
    setDragMode(QGraphicsView::NoDrag);
    setRubberBand(QChartView::NoRubberBand);
    QChart* c = chart();
    c->setBackgroundBrush(Qt::white);
    c->setBackgroundPen(QPen(Qt::black, 1));
    c->setBackgroundRoundness(0);
    c->setLocale(QLocale(QLocale::German, QLocale::Germany));
    c->setLocalizeNumbers(true);
    c->setTitle(kTitel);
    QFont titelFont = c->titleFont();
    titelFont.setBold(true);
    c->setTitleFont(titelFont);
    c->setTitleBrush(kKastanie);
    m_titelRahmen = new QGraphicsRectItem(c);
    m_titelRahmen->setPen(QPen(kKastanie, 1));
    m_titelRahmen->setBrush(Qt::NoBrush);

    m_datumAchse = new QCategoryAxis(c);
    m_datumAchse->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_datumAchse->setLabelsAngle(-90);
    m_datumAchse->setGridLineVisible(false);
    m_wertAchse = new QValueAxis(c);
    m_wertAchse->setLabelFormat(QStringLiteral("%.9g €"));
    m_wertAchse->setGridLinePen(QPen(kGitter, 1, Qt::SolidLine));
    m_wertAchse->setMinorGridLineVisible(false);
    c->addAxis(m_datumAchse, Qt::AlignBottom);
    c->addAxis(m_wertAchse, Qt::AlignLeft);

    QColor geldgruen = kGeldgruen;
    geldgruen.setAlpha(kGesamtDeckkraft);
    QColor schraffur = kDunkelgruen;
    schraffur.setAlpha(kDividendenDeckkraft);
    m_gesamt = flaeche(c, QStringLiteral("GV gesamt"), QBrush(geldgruen));
    m_dividenden = flaeche(c, QStringLiteral("Dividenden"), QBrush(schraffur, Qt::BDiagPattern));
    m_gesamtLote = lote(c);
    m_dividendenLote = lote(c);
    // Added last, the result is drawn in front of the dividends.
    for (QAbstractSeries* s :
         std::initializer_list<QAbstractSeries*>{m_dividenden, m_dividendenLote, m_gesamt, m_gesamtLote}) {
        c->addSeries(s);
        s->attachAxis(m_datumAchse);
        s->attachAxis(m_wertAchse);
    }
    for (QLineSeries* s : {m_gesamtLote, m_dividendenLote})
        for (QLegendMarker* marker : c->legend()->markers(s))
            marker->setVisible(false);

    QLegend* legende = c->legend();
    legende->setVisible(true);
    legende->detachFromChart();
    legende->setBackgroundVisible(true);
    legende->setBrush(Qt::white);
    legende->setPen(QPen(Qt::black, 1));
    connect(c, &QChart::plotAreaChanged, this, &PerformanceChart::anordnen);
    zeigen({});
}

void PerformanceChart::anordnen() {
    wertAchseTeilen();
    const QRectF plot = chart()->plotArea();
    chart()->legend()->setGeometry(QRectF(plot.left() + 8, plot.top() + 8, 200, 28));
    if (QGraphicsTextItem* titel = titelElement(chart())) {
        const QRectF r = titel->mapRectToItem(chart(), titel->boundingRect());
        m_titelRahmen->setRect(r.adjusted(-4, 0, 4, 0));
        m_titelRahmen->setVisible(true);
    } else {
        m_titelRahmen->setVisible(false);
    }
}

void PerformanceChart::zeigen(const QVector<ChartPunkt>& punkte) {
    QList<QPointF> gesamt, dividenden, null, gesamtLote, dividendenLote;
    double yMin = 0, yMax = 0;
    for (const ChartPunkt& p : punkte) {
        const double x = msecs(p.datum);
        gesamt.append({x, p.gvg});
        dividenden.append({x, p.div});
        null.append({x, 0});
        gesamtLote << QPointF(x, 0) << QPointF(x, p.gvg) << QPointF(x, 0);
        dividendenLote << QPointF(x, 0) << QPointF(x, p.div) << QPointF(x, 0);
        yMin = std::min({yMin, p.gvg, p.div});
        yMax = std::max({yMax, p.gvg, p.div});
    }
    m_gesamt->upperSeries()->replace(gesamt);
    m_gesamt->lowerSeries()->replace(null);
    m_dividenden->upperSeries()->replace(dividenden);
    m_dividenden->lowerSeries()->replace(null);
    m_gesamtLote->replace(gesamtLote);
    m_dividendenLote->replace(dividendenLote);

    // One label every 1 to 12 months, the step whose count comes nearest to 24.
    for (const QString& label : m_datumAchse->categoriesLabels())
        m_datumAchse->remove(label);
    if (punkte.isEmpty()) {
        const QDate heute = Clock::today();
        const QDate monat(heute.year(), heute.month(), 1);
        m_datumAchse->setRange(msecs(monat.addMonths(-1)), msecs(monat));
    } else {
        const int erster = monatsIndex(punkte.first().datum);
        const int letzter = monatsIndex(punkte.last().datum);
        const int schritt = std::clamp(int(std::lround((letzter - erster + 1) / 24.0)), 1, 12);
        const double start = msecs(monatAusIndex(erster));
        m_datumAchse->setStartValue(start - 1);
        for (int m = erster; m <= letzter; m += schritt) {
            const QDate d = monatAusIndex(m);
            m_datumAchse->append(d.toString(QStringLiteral("MM-yyyy")), msecs(d));
        }
        m_datumAchse->setRange(start - 1,
                               std::max(msecs(monatAusIndex(letzter)), msecs(monatAusIndex(erster + 1))));
    }

    if (yMax <= yMin)
        yMax = yMin + 1;
    m_yMin = yMin;
    m_yMax = yMax;
    m_passend = 0;
    wertAchseTeilen();
}

void PerformanceChart::wertAchseTeilen() {
    // About twenty steps, but never more than the plot's height holds: a label
    // given less height than its text needs is cut down to "...". Before the
    // chart has a height (a page entered before it is shown) a few steps do;
    // the first layout divides the axis again.
    const double hoehe = chart()->plotArea().height();
    const int passend = hoehe > 0 ? std::clamp(int(hoehe / beschriftungsAbstand()), 3, 21) : 3;
    if (passend == m_passend)
        return;
    m_passend = passend;
    // Nice steps may need more ticks than asked for (0 to 1 in 19 ticks
    // becomes 21 ticks of 0.05): ask for fewer until they fit.
    for (int ticks = passend; ticks >= 2; --ticks) {
        m_wertAchse->setRange(m_yMin, m_yMax);
        m_wertAchse->setTickCount(ticks);
        m_wertAchse->applyNiceNumbers();
        if (m_wertAchse->tickCount() <= passend)
            break;
    }
}

double PerformanceChart::beschriftungsAbstand() const {
    // Measured as the axis measures a label: its text as a text item with a
    // half-pixel margin, and 4 pixels of padding above and below; one pixel
    // more for the rounding of label positions.
    QGraphicsTextItem probe;
    probe.document()->setDocumentMargin(0.5);
    probe.setFont(m_wertAchse->labelsFont());
    probe.setHtml(QStringLiteral("0 €"));
    return probe.boundingRect().height() + 2 * 4 + 1;
}

QStringList PerformanceChart::monatsBeschriftungen() const {
    return m_datumAchse->categoriesLabels();
}

} // namespace ww
