#pragma once

#include "pages/Seite.h"

#include "analyse/AnalyseDaten.h"

#include <QWidget>

#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressDialog;
class QPushButton;
class QTableWidget;

namespace ww {

class AnalyseModel;
class DonutChart;
class Grid;
class Session;
class VerlaufChart;
class WertverlaufAuftrag;
struct WertverlaufLauf;

// The page "Analyse": where the depot's money sits (by type, by broker, the
// largest positions), its value over the recorded days beside the capital
// paid in, the returns of the depot (IZF, TTWROR) and of each position.
class AnalysePage final : public QWidget, public Seite {
    Q_OBJECT
public:
    AnalysePage(Session& session, QWidget* parent);

    DonutChart* typChart() const { return ChartAnalyseTyp; }
    DonutChart* brokerChart() const { return ChartAnalyseBroker; }
    DonutChart* positionenChart() const { return ChartAnalysePositionen; }
    VerlaufChart* wertverlaufChart() const { return ChartAnalyseWertverlauf; }
    Grid* grid() const { return StringGridAnalyse; }
    bool wertverlaufLaeuft() const { return m_wertverlauf != nullptr; }

public Q_SLOTS:
    // Reads the book and shows every part of the page.
    void TabSheetAnalyseEnter();
    void lesen() override { TabSheetAnalyseEnter(); }
    // Another range of the value chart: 1, 3, 5 years or all.
    void ComboBoxAnalyseZeitraumSelect();
    // Starts working out the value of the past days from orders, bookings and
    // prices, with a progress dialog, and returns.
    void BitBtnWertverlaufClick();

private:
    QWidget* buildVerteilung();
    QWidget* buildVerlauf();
    QWidget* buildRendite();
    void renditeZeigen();
    void verlaufZeigen();
    void wertverlaufFertig(const WertverlaufLauf& lauf);

    Session& m_session;
    AnalyseDaten m_daten;
    DonutChart* ChartAnalyseTyp;
    DonutChart* ChartAnalyseBroker;
    DonutChart* ChartAnalysePositionen;
    VerlaufChart* ChartAnalyseWertverlauf;
    QComboBox* ComboBoxAnalyseZeitraum;
    QPushButton* BitBtnWertverlauf;
    QGroupBox* GroupBoxAnalyseRendite;
    QLabel* LabelAnalyseIzf;
    QLabel* LabelAnalyseTtwror;
    QLabel* LabelAnalyseZeitraum;
    QTableWidget* TableAnalyseJahre;
    QTableWidget* TableAnalyseBroker;
    AnalyseModel* m_model;
    Grid* StringGridAnalyse;
    WertverlaufAuftrag* m_wertverlauf = nullptr; // while a run is under way
    QPointer<QProgressDialog> m_wertverlaufDialog;
};

} // namespace ww
