#pragma once

#include "analyse/Verteilung.h"

#include <functional>
#include <QColor>
#include <QFont>
#include <QtCharts/QChartView>

class QGraphicsTextItem;
class QPieSeries;
class QPieSlice;

namespace ww {

// A ring of the depot's shares with a title and a legend. Hovering a slice
// lifts it out and shows its name, value and share in the ring's middle,
// which otherwise shows the sum.
class DonutChart final : public QChartView {
    Q_OBJECT
public:
    // The colour of a slice by its name; invalid leaves the chart's own.
    using Farbe = std::function<QColor(const QString& name)>;

    DonutChart(const QString& titel, QWidget* parent = nullptr);

    void zeigen(const std::vector<Anteil>& anteile, const Farbe& farbe = {});

    QPieSeries* series() const { return m_series; }
    // What hovering the slice shows: "Name\n1.234,56 €\n12,34 %".
    static QString hinweis(const QString& name, double wert, double summe);
    // What the ring's middle shows now.
    QString mitte() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void schweben(QPieSlice* slice, bool drin);
    void mitteSetzen(const QString& text);
    QString summeText() const;

    QPieSeries* m_series;
    QGraphicsTextItem* m_mitte;
    QFont m_schrift; // the middle's largest
    double m_summe = 0;
};

} // namespace ww
