#pragma once

#include "pages/Seite.h"

#include <optional>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ww {

class GVDividendenModel;
class GVMonatModel;
class Grid;
class PerformanceChart;
class Session;

// The page "Gewinn/Verlust": the figures and the monthly table of a chosen
// year, the chart of the accumulated monthly history and the dividend ranking.
class GVPage final : public QWidget, public Seite {
    Q_OBJECT
public:
    GVPage(Session& session, QWidget* parent);

    Grid* monatsGrid() const { return StringGridGV; }
    Grid* dividendenGrid() const { return StringGridGVDividenden; }
    PerformanceChart* chart() const { return Chart1; }

public Q_SLOTS:
    // The current year is chosen, its figures shown, the history brought up to
    // date and drawn, and the ranking of the year shown.
    void TabSheetGVEnter();
    void lesen() override { TabSheetGVEnter(); }
    // Another year: figures and ranking follow, the chart stays.
    void ComboBoxGVjahrSelect();
    void BitBtnDivJahrClick();
    void BitBtnDivGesamtClick();

private:
    QWidget* buildFiguren();
    QWidget* buildRanking();
    // The year the box shows (the current year may stand outside its list).
    int jahr() const;
    void jahrBerechnen();
    void rankingZeigen(std::optional<int> jahr);

    Session& m_session;
    QComboBox* ComboBoxGVjahr;
    QLabel* LabelGVjahr;
    QGroupBox* GroupBoxGVgv;
    QLabel* LabelGVeinlage;
    QLabel* LabelGVsteuern;
    QLabel* LabelGVgebuehren;
    QLabel* LabelGVgv;
    QLabel* LabelGVdiv;
    QLabel* LabelGVzinsen;
    QLabel* LabelGVgvgesamt;
    QLabel* LabelGVrendite;
    GVMonatModel* m_monate;
    Grid* StringGridGV;
    QLabel* LabelGVDivGrid;
    QPushButton* BitBtnDivJahr;
    QPushButton* BitBtnDivGesamt;
    GVDividendenModel* m_ranking;
    Grid* StringGridGVDividenden;
    PerformanceChart* Chart1;
};

} // namespace ww
