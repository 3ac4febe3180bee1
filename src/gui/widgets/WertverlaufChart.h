#pragma once

#include <QDate>
#include <QtCharts/QChartView>
#include <QVector>

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace ww {

// The line chart of the depot's value (market value and cash) beside the
// capital paid in, one point per recorded day.
class WertverlaufChart final : public QChartView {
    Q_OBJECT
public:
    struct Punkt {
        QDate datum;
        double wert = 0;    // market value + cash
        double einlage = 0; // capital paid in so far
    };

    explicit WertverlaufChart(QWidget* parent = nullptr);

    // Replaces the points and fits the axes; without points the chart says so.
    void zeigen(const QVector<Punkt>& punkte);

    QLineSeries* wertSeries() const { return m_wert; }
    QLineSeries* einlageSeries() const { return m_einlage; }

private:
    QLineSeries* m_wert;
    QLineSeries* m_einlage;
    QDateTimeAxis* m_datumAchse;
    QValueAxis* m_wertAchse;
};

} // namespace ww
