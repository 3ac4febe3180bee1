#pragma once

#include <QDate>
#include <QStringList>
#include <QtCharts/QChartView>
#include <QVector>

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace ww {

// A line chart over the days: one line per series (the depot's value beside
// the capital paid in, a security's price), euro amounts on the value axis.
class VerlaufChart final : public QChartView {
    Q_OBJECT
public:
    struct Punkt {
        QDate datum;
        QVector<double> werte; // one per series
    };

    // abNull: the value axis starts at zero (amounts that are compared by
    // their size), else it fits the values.
    VerlaufChart(const QString& titel, const QStringList& reihen, bool abNull, QWidget* parent = nullptr);

    // Replaces the points and fits the axes; with fewer than two the chart says
    // there is nothing to show.
    void zeigen(const QVector<Punkt>& punkte);

    QLineSeries* reihe(int i) const { return m_reihen.value(i); }

private:
    QString m_titel;
    bool m_abNull;
    QVector<QLineSeries*> m_reihen;
    QDateTimeAxis* m_datumAchse;
    QValueAxis* m_wertAchse;
};

} // namespace ww
