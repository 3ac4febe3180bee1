#pragma once

#include "dialogs/DialogFrame.h"
#include "savings/Sparplan.h"

class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace ww {

class DecimalEdit;
class Session;

// "Sparplan ausführen": one purchase of an active plan, booked into the
// plan, the order book and the depot. The date proposed is the plan's next
// date; the amount is what was actually bought (S × K), not the planned one.
class TForm_SparExec final : public DialogFrame {
    Q_OBJECT
public:
    TForm_SparExec(Session& session, const Sparplan& plan, QWidget* parent);

public Q_SLOTS:
    void FloatSpinEditExSparExecStueckExit() { betragNachrechnen(); }
    void FloatSpinEditExSparExecKursExit() { betragNachrechnen(); }
    void BitBtnSparExecSpeichernClick();
    void BitBtnSparExecAbbrechenClick() { reject(); }

private:
    // With a quantity other than 0: P := S × K; else P keeps its value.
    void betragNachrechnen();

    Session& m_session;
    Sparplan m_plan;
    QDateTimeEdit* DateTimePicker;
    QLineEdit* EditSparExecBroker;
    QLineEdit* EditSparExecWertpapier;
    QLineEdit* EditSparExecISIN;
    QLineEdit* EditSparExecTyp;
    QLineEdit* EditSparExecIntervall;
    DecimalEdit* FloatSpinEditExSparExecBetrag;
    DecimalEdit* FloatSpinEditExSparExecStueck;
    DecimalEdit* FloatSpinEditExSparExecKurs;
    DecimalEdit* FloatSpinEditExSparExecGebuehren;
    QPushButton* BitBtnSparExecSpeichern;
    QPushButton* BitBtnSparExecAbbrechen;
};

} // namespace ww
