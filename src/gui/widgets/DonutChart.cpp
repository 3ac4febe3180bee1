#include "widgets/DonutChart.h"

#include "common/Formats.h"

#include <algorithm>
#include <iterator>
#include <QFontMetrics>
#include <QGraphicsTextItem>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QTextDocument>
#include <QTextOption>
#include <QVector>

namespace ww {

namespace {

// Colours that stay apart from each other next to each other in a ring.
const QColor kPalette[] = {QColor(0x4e, 0x79, 0xa7), QColor(0xf2, 0x8e, 0x2b), QColor(0x59, 0xa1, 0x4f),
                           QColor(0xe1, 0x57, 0x59), QColor(0x76, 0xb7, 0xb2), QColor(0xed, 0xc9, 0x48),
                           QColor(0xb0, 0x7a, 0xa1), QColor(0xff, 0x9d, 0xa7), QColor(0x9c, 0x75, 0x5f),
                           QColor(0xba, 0xb0, 0xac), QColor(0x2f, 0x4b, 0x7c)};

} // namespace

// The view is given its chart when built: a chart set later would leave
// the view's own first one behind, owned by nobody.
DonutChart::DonutChart(const QString& titel, QWidget* parent)
    : QChartView(new QChart, parent), m_series(new QPieSeries) {
    m_series->setHoleSize(0.5);
    m_series->setPieSize(0.85);
    QChart* c = chart();
    c->addSeries(m_series);
    c->setTitle(titel);
    c->legend()->setAlignment(Qt::AlignRight);
    c->legend()->setShowToolTips(true);
    c->setMargins(QMargins(4, 4, 4, 4));
    c->setBackgroundRoundness(0);
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(260, 200);
    m_mitte = new QGraphicsTextItem(c);
    m_mitte->setZValue(10);
    m_schrift = m_mitte->font();
    connect(m_series, &QPieSeries::hovered, this, &DonutChart::schweben);
}

QString DonutChart::mitte() const {
    return m_mitte->toPlainText();
}

void DonutChart::mitteSetzen(const QString& text) {
    // As wide as the hole, which is a share of the ring within the plot.
    const QRectF plot = chart()->plotArea();
    // With a plot of 300 by 200 the hole is 200 * 0.85 * 0.5 = 85 wide.
    const double loch = std::min(plot.width(), plot.height()) * m_series->pieSize() * m_series->holeSize();
    // Each line whole, the font made smaller until the widest fits the hole.
    QFont f = m_schrift;
    // Starts at 1 so that an empty text does not lead to a division by zero.
    int breit = 1;
    for (const QString& zeile : text.split(QLatin1Char('\n')))
        breit = std::max(breit, QFontMetrics(f).horizontalAdvance(zeile));
    // Eight units stay free as a margin. For a hole of 85 and a widest line of 154 the factor is
    // 77 / 154 = 0.5, so 12 points become 6. The font is never enlarged and never falls below 5
    // points, even if the text is then too wide.
    f.setPointSizeF(std::max(5.0, f.pointSizeF() * std::min(1.0, (loch - 8) / breit)));
    m_mitte->setFont(f);
    // Removes the width set by the previous call, so that the bounding box below measures the new
    // text alone.
    m_mitte->setTextWidth(-1);
    m_mitte->setPlainText(text);
    QTextOption mittig(Qt::AlignHCenter);
    mittig.setWrapMode(QTextOption::NoWrap);
    m_mitte->document()->setDefaultTextOption(mittig);
    // Centring the lines needs a fixed text width; the natural width just measured serves for it.
    m_mitte->setTextWidth(m_mitte->boundingRect().width());
    const QRectF r = m_mitte->boundingRect();
    m_mitte->setPos(plot.center() - QPointF(r.width() / 2, r.height() / 2));
}

void DonutChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    mitteSetzen(m_mitte->toPlainText());
}

QString DonutChart::hinweis(const QString& name, double wert, double summe) {
    // A total of 0 shows 0 percent instead of dividing by it.
    return name + QLatin1Char('\n') + formatEuro(wert) + QLatin1Char('\n') +
           formatPercentGrouped(summe > 0 ? wert / summe * 100 : 0);
}

void DonutChart::zeigen(const std::vector<Anteil>& anteile, const Farbe& farbe) {
    m_series->clear();
    m_summe = 0;
    for (const Anteil& a : anteile)
        m_summe += a.wert;
    // The caller's colours only when they tell every slice apart (type
    // colours left at their default are all alike).
    QVector<QColor> farben;
    for (const Anteil& a : anteile) {
        const QColor c = farbe ? farbe(a.name) : QColor();
        // One missing or repeated colour drops the whole list, so caller's colours and palette are
        // not mixed in one ring.
        if (!c.isValid() || farben.contains(c)) {
            farben.clear();
            break;
        }
        farben.append(c);
    }
    // The palette repeats once it is used up: with its 11 colours, slice 11 gets colour 0 again.
    const int n = int(std::size(kPalette));
    for (std::size_t i = 0; i < anteile.size(); ++i) {
        auto* s = m_series->append(anteile[i].name, anteile[i].wert);
        // "Sonstige", always last, in grey.
        s->setBrush(!farben.isEmpty() ? farben[int(i)]
                    : anteile[i].name == QStringLiteral("Sonstige") && i + 1 == anteile.size()
                        ? QColor(0xc8, 0xc8, 0xc8)
                        : kPalette[int(i) % n]);
        s->setBorderColor(Qt::white);
    }
    mitteSetzen(summeText());
}

void DonutChart::schweben(QPieSlice* slice, bool drin) {
    slice->setExploded(drin);
    slice->setExplodeDistanceFactor(0.06);
    mitteSetzen(drin ? hinweis(slice->label(), slice->value(), m_summe) : summeText());
}

QString DonutChart::summeText() const {
    return m_summe > 0 ? QStringLiteral("Summe\n") + formatEuro(m_summe) : QStringLiteral("keine Daten");
}

} // namespace ww
