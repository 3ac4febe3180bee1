#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;

namespace ww {

class DonutChart;
class Session;
class WertverlaufChart;

// The page "Analyse": where the depot's money sits (by type, by broker, the
// largest positions), its value over the recorded days beside the capital
// paid in, and the returns of the depot and of each position.
class AnalysePage final : public QWidget {
    Q_OBJECT
public:
    AnalysePage(Session& session, QWidget* parent);

    DonutChart* typChart() const { return ChartAnalyseTyp; }
    DonutChart* brokerChart() const { return ChartAnalyseBroker; }
    DonutChart* positionenChart() const { return ChartAnalysePositionen; }
    WertverlaufChart* wertverlaufChart() const { return ChartAnalyseWertverlauf; }

public Q_SLOTS:
    // Reads the book and shows every part of the page.
    void TabSheetAnalyseEnter();

private:
    QWidget* buildVerteilung();
    QWidget* buildVerlauf();

    Session& m_session;
    DonutChart* ChartAnalyseTyp;
    DonutChart* ChartAnalyseBroker;
    DonutChart* ChartAnalysePositionen;
    WertverlaufChart* ChartAnalyseWertverlauf;
    QComboBox* ComboBoxAnalyseZeitraum;
};

} // namespace ww
