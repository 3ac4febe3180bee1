#pragma once

#include "stats/Performance.h"

#include <QtCharts/QChartView>

class QAreaSeries;
class QCategoryAxis;
class QGraphicsRectItem;
class QLineSeries;
class QValueAxis;

namespace ww {

// The area chart "Realisierte Gewinne/Verluste (akkumuliert)": the accumulated
// result and the accumulated dividends per month, both drawn from zero.
class PerformanceChart final : public QChartView {
    Q_OBJECT
public:
    explicit PerformanceChart(QWidget* parent = nullptr);

    // Replaces the points of both series and fits the axes to them.
    void zeigen(const QVector<ChartPunkt>& punkte);

    QAreaSeries* gesamtSeries() const { return m_gesamt; }
    QAreaSeries* dividendenSeries() const { return m_dividenden; }
    // The month labels of the date axis, "mm-yyyy", left to right.
    QStringList monatsBeschriftungen() const;

private:
    // Legend in the top left corner of the plot and a frame around the title.
    void anordnen();
    void wertAchseTeilen();
    // The height one value label takes on the axis, padding included.
    double beschriftungsAbstand() const;

    QAreaSeries* m_gesamt;
    QAreaSeries* m_dividenden;
    QLineSeries* m_gesamtLote;
    QLineSeries* m_dividendenLote;
    QCategoryAxis* m_datumAchse;
    QValueAxis* m_wertAchse;
    double m_yMin = 0;
    double m_yMax = 1;
    int m_passend = 0; // the most ticks the current plot height holds; 0: not yet divided
    QGraphicsRectItem* m_titelRahmen;
};

} // namespace ww
