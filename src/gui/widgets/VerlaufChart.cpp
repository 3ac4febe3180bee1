/*
 * Draws value lines over days by refilling one fixed set of line series. The constructor creates
 * the series and both axes and hands them to the chart, which owns them from then on; the member
 * pointers are borrowed. zeigen swaps in new points, tracks the lowest and highest value on the
 * way, and fits the axes to them. It takes the points in date order, since the range runs from the
 * first to the last.
 */
#include "widgets/VerlaufChart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace ww {

namespace {

const QPen kStifte[] = {QPen(QColor(0x1f, 0x5f, 0xa8), 2), QPen(QColor(0x80, 0x80, 0x80), 1.5, Qt::DashLine)};

} // namespace

// The chart is the view's from the start; one set later would leave the
// view's own first chart behind, owned by nobody.
VerlaufChart::VerlaufChart(const QString& titel, const QStringList& reihen, bool abNull, QWidget* parent)
    : QChartView(new QChart, parent), m_titel(titel), m_abNull(abNull), m_datumAchse(new QDateTimeAxis),
      m_wertAchse(new QValueAxis) {
    QChart* c = chart();
    // German figures on the value axis: "12.500 €".
    c->setLocalizeNumbers(true);
    c->setLocale(QLocale(QLocale::German, QLocale::Germany));
    m_wertAchse->setLabelFormat(QStringLiteral("%.0f €"));
    c->addAxis(m_datumAchse, Qt::AlignBottom);
    c->addAxis(m_wertAchse, Qt::AlignLeft);
    for (int i = 0; i < reihen.size(); ++i) {
        auto* s = new QLineSeries;
        s->setName(reihen[i]);
        // The index is capped at the last pen, so the second series and those after it share the
        // dashed grey one.
        s->setPen(kStifte[std::min<std::size_t>(std::size_t(i), std::size(kStifte) - 1)]);
        c->addSeries(s);
        // Both axes and the series must already belong to the chart when they are attached.
        s->attachAxis(m_datumAchse);
        s->attachAxis(m_wertAchse);
        m_reihen.append(s);
    }
    c->legend()->setAlignment(Qt::AlignTop);
    c->legend()->setVisible(reihen.size() > 1);
    c->setTitle(titel);
    c->setMargins(QMargins(4, 4, 4, 4));
    c->setBackgroundRoundness(0);
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(220);
}

void VerlaufChart::zeigen(const QVector<Punkt>& punkte) {
    // Starting at zero keeps zero inside the range; the extreme starts are replaced by the first
    // value seen.
    double lo = m_abNull ? 0 : std::numeric_limits<double>::max();
    double hi = m_abNull ? 0 : std::numeric_limits<double>::lowest();
    for (int i = 0; i < m_reihen.size(); ++i) {
        QList<QPointF> linie;
        linie.reserve(punkte.size());
        for (const Punkt& p : punkte) {
            // A missing value counts as 0 and pulls the range along.
            const double w = p.werte.value(i);
            linie.append({qreal(p.datum.startOfDay().toMSecsSinceEpoch()), w});
            lo = std::min(lo, w);
            hi = std::max(hi, w);
        }
        m_reihen[i]->replace(linie);
    }
    // One day is no course yet.
    const bool leer = punkte.size() < 2;
    chart()->setTitle(leer ? m_titel + QStringLiteral(": keine Daten") : m_titel);
    m_datumAchse->setVisible(!leer);
    m_wertAchse->setVisible(!leer);
    if (leer)
        return;
    const QDate von = punkte.first().datum;
    const QDate bis = std::max(punkte.last().datum, von.addDays(1));
    m_datumAchse->setRange(von.startOfDay(), bis.startOfDay());
    m_datumAchse->setFormat(von.daysTo(bis) > 400 ? QStringLiteral("MM.yyyy") : QStringLiteral("dd.MM.yy"));
    // Whole euros on round steps; cents for prices that small.
    const double spanne = std::max(hi - lo, std::max(std::abs(hi), 1.0) * 0.02);
    // The step is the power of ten below the span: values from 0 to 12500 give 10000 and a range
    // of 0 to 20000, while 12.34 to 12.71 gives 0.1, a range of 12.3 to 12.8 and labels with
    // cents. The span is at least 0.02, so the logarithm never sees zero.
    const double schritt = std::pow(10.0, std::floor(std::log10(spanne)));
    m_wertAchse->setLabelFormat(schritt < 1 ? QStringLiteral("%.2f €") : QStringLiteral("%.0f €"));
    m_wertAchse->setRange(std::floor(lo / schritt) * schritt, std::ceil(hi / schritt) * schritt);
    m_wertAchse->applyNiceNumbers();
}

} // namespace ww
