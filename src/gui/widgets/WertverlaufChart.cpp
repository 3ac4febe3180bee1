/*
 * Draws portfolio value and paid-in capital as two lines over one date axis and rescales both axes
 * whenever new points arrive. The constructor builds the series, axes and chart once, and the
 * chart then owns them. Later calls swap only points, title, ranges and date format, so the series
 * pointers handed out stay the same. The points must come in ascending date order, because the
 * first and the last one set the date range.
 */
#include "widgets/WertverlaufChart.h"

#include <algorithm>
#include <cmath>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace ww {

namespace {

const QString kTitel = QStringLiteral("Depotwert und eingezahltes Kapital");

// A QDateTimeAxis places points by milliseconds since the epoch. Local midnight is used here and
// for the axis range, so the first point sits exactly on the left edge.
qreal zeitpunkt(const QDate& d) {
    return qreal(d.startOfDay().toMSecsSinceEpoch());
}

} // namespace

WertverlaufChart::WertverlaufChart(QWidget* parent)
    : QChartView(parent), m_wert(new QLineSeries), m_einlage(new QLineSeries),
      m_datumAchse(new QDateTimeAxis), m_wertAchse(new QValueAxis) {
    m_wert->setName(QStringLiteral("Depotwert (Marktwert + Cash)"));
    m_einlage->setName(QStringLiteral("Eingezahltes Kapital"));
    m_wert->setPen(QPen(QColor(0x1f, 0x5f, 0xa8), 2));
    m_einlage->setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5, Qt::DashLine));
    auto* c = new QChart;
    c->addSeries(m_wert);
    c->addSeries(m_einlage);
    m_datumAchse->setFormat(QStringLiteral("MM.yyyy"));
    m_wertAchse->setLabelFormat(QStringLiteral("%.0f €"));
    c->addAxis(m_datumAchse, Qt::AlignBottom);
    c->addAxis(m_wertAchse, Qt::AlignLeft);
    // An axis can be attached to a series only after both are in the chart. Without this the lines
    // would ignore the ranges set later.
    for (QLineSeries* s : {m_wert, m_einlage}) {
        s->attachAxis(m_datumAchse);
        s->attachAxis(m_wertAchse);
    }
    // German figures on the value axis: "12.500 €".
    c->setLocalizeNumbers(true);
    c->setLocale(QLocale(QLocale::German, QLocale::Germany));
    c->legend()->setAlignment(Qt::AlignTop);
    c->setTitle(kTitel);
    c->setMargins(QMargins(4, 4, 4, 4));
    c->setBackgroundRoundness(0);
    setChart(c);
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(220);
}

void WertverlaufChart::zeigen(const QVector<Punkt>& punkte) {
    QList<QPointF> wert, einlage;
    wert.reserve(punkte.size());
    einlage.reserve(punkte.size());
    // Starting both bounds at 0 keeps zero on the axis even if all the values are far above it.
    double lo = 0, hi = 0;
    for (const Punkt& p : punkte) {
        const qreal x = zeitpunkt(p.datum);
        wert.append({x, p.wert});
        einlage.append({x, p.einlage});
        lo = std::min({lo, p.wert, p.einlage});
        hi = std::max({hi, p.wert, p.einlage});
    }
    m_wert->replace(wert);
    m_einlage->replace(einlage);
    chart()->setTitle(punkte.isEmpty() ? kTitel + QStringLiteral(": keine Daten") : kTitel);
    m_datumAchse->setVisible(!punkte.isEmpty());
    m_wertAchse->setVisible(!punkte.isEmpty());
    if (punkte.isEmpty())
        return;
    const QDate von = punkte.first().datum;
    // A single day would give a range of no width, so the axis then runs to the day after.
    const QDate bis = std::max(punkte.last().datum, von.addDays(1));
    m_datumAchse->setRange(von.startOfDay(), bis.startOfDay());
    m_datumAchse->setFormat(von.daysTo(bis) > 400 ? QStringLiteral("MM.yyyy") : QStringLiteral("dd.MM.yy"));
    // Round steps from zero, so that the distance between value and capital reads right.
    const double spanne = std::max(hi - lo, 1.0);
    // The step is the power of ten at or below the span: 0 to 12,500 gives 10,000 and a range of 0
    // to 20,000. The minimum span of 1 keeps log10 away from zero.
    const double schritt = std::pow(10.0, std::floor(std::log10(spanne)));
    m_wertAchse->setRange(std::floor(lo / schritt) * schritt, std::ceil(hi / schritt) * schritt);
    m_wertAchse->applyNiceNumbers();
}

} // namespace ww
