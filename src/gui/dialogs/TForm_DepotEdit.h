#pragma once

#include "common/Eingabefehler.h"
#include "depot/DepotRows.h"
#include "dialogs/DialogFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ww {

class DecimalEdit;
class Session;

// "Position bearbeiten": corrects security, broker, quantity, purchase rate
// and price of the position selected in the depot grid, without any order.
// The depot page reloads after it closes.
class TForm_DepotEdit final : public DialogFrame {
    Q_OBJECT
public:
    TForm_DepotEdit(Session& session, const DepotPosition& position, QWidget* parent);

public Q_SLOTS:
    // ISIN and type of the named security from the master data; an empty
    // name clears both. Stück decimals follow the type.
    void DBLookupComboBoxDepotEditWertpapierExit();
    // A negative rate turned positive, then Preis := Stück × Kurs.
    void FloatSpinEditExDepotEditKursExit();
    // Preis := Stück × Kurs.
    void FloatSpinEditExDepotEditStueckExit();
    void BitBtnDepotEditSpeichernClick();
    void BitBtnDepotEditAbbrechenClick() { reject(); }

private:
    void einheit(DecimalEdit* field, const QString& label, const QString& unit);
    void ablehnen(Eingabefehler fehler);

    Session& m_session;
    // What the position was when the dialog opened: it names the row.
    QString m_isinAlt;
    QString m_brokerAlt;
    QComboBox* DBLookupComboBoxDepotEditBroker;
    QComboBox* DBLookupComboBoxDepotEditWertpapier;
    QLineEdit* EditDepotEditISIN;
    QLineEdit* EditDepotEditTyp;
    DecimalEdit* FloatSpinEditExDepotEditStueck;
    DecimalEdit* FloatSpinEditExDepotEditKurs;
    DecimalEdit* FloatSpinEditExDepotEditPreis;
    QLabel* LabelID;
    QPushButton* BitBtnDepotEditSpeichern;
    QPushButton* BitBtnDepotEditAbbrechen;
};

} // namespace ww
