#pragma once

#include "common/Eingabefehler.h"
#include "depot/DepotRows.h"
#include "dialogs/DialogFrame.h"

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ww {

class DecimalEdit;
class Session;

// "Aktien (Reverse) Split" of the position selected in the depot grid: a new
// quantity at the same purchase value, optionally a new ISIN. Books through
// positionSplitten; the depot page reloads after it closes.
class TForm_DepotSplit final : public DialogFrame {
    Q_OBJECT
public:
    TForm_DepotSplit(Session& session, const DepotPosition& position, QWidget* parent);

public Q_SLOTS:
    // Shows "ISIN neu:" while "Neue ISIN?" is ticked.
    void CheckBoxISINClick();
    // A minus sign dropped, then the new rate and price.
    void FloatSpinEditExDepotSplitStueckNeuExit();
    // A negative fee turned positive.
    void FloatSpinEditExDepotSplitGebuehrExit();
    void BitBtnDepotVerkaufSpeichernClick();
    void BitBtnDepotVerkaufAbbrechenClick() { reject(); }

private:
    void einheit(DecimalEdit* field, const QString& label, const QString& unit);
    void ablehnen(Eingabefehler fehler);

    Session& m_session;
    QDateTimeEdit* DateTimePicker;
    QLineEdit* EditDepotSplitBroker;
    QLineEdit* EditDepotSplitTyp;
    QLineEdit* EditDepotSplitWP;
    QLineEdit* EditDepotSplitISIN;
    DecimalEdit* FloatSpinEditExDepotSplitStueck;
    DecimalEdit* FloatSpinEditExDepotSplitKaufkurs;
    DecimalEdit* FloatSpinEditExDepotSplitPreis;
    DecimalEdit* FloatSpinEditExDepotSplitStueckNeu;
    DecimalEdit* FloatSpinEditExDepotSplitKaufKursNeu;
    DecimalEdit* FloatSpinEditExDepotSplitPreisNeu;
    DecimalEdit* FloatSpinEditExDepotSplitGebuehr;
    QCheckBox* CheckBoxISIN;
    QLabel* LabelISINneu;
    QLineEdit* EditDepotSplitISINneu;
    QLabel* LabelID;
    QPushButton* BitBtnDepotVerkaufSpeichern;
    QPushButton* BitBtnDepotVerkaufAbbrechen;
};

} // namespace ww
