#pragma once

#include "dialogs/DialogFrame.h"
#include "orders/Orderbuch.h"

class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ww {

class DecimalEdit;
class Session;

// "Order bearbeiten": corrects one row of the order book. The gain
// of a "Verkauf" is recomputed from the values the dialog was opened with.
// Saving writes the order only; the depot is never touched.
class TForm_OBedit final : public DialogFrame {
    Q_OBJECT
public:
    // Reads the order with that id and fills the fields from it.
    TForm_OBedit(Session& session, qint64 id, QWidget* parent);

    qint64 orderId() const;

public Q_SLOTS:
    // Remembers G0, P0 and T0 (done when the dialog is filled).
    void FormShow();
    // ISIN and type of the first security of that name; decimals by type.
    void DBLookupComboBoxOBeditWertpapierExit();
    void FloatSpinEditExOBeditStueckExit();
    void FloatSpinEditExOBeditKursExit();
    void FloatSpinEditExOBeditSteuernExit();
    void BitBtnOBeditSpeichernClick();
    void BitBtnOBeditAbbrechenClick() { reject(); }

private:
    void fuellen(const Order& o);
    // Preis := Stück × Kurs; for "Verkauf" also Gewinn/Verlust and GV %.
    // Shows a refusal with the dialog's caption and focuses its field (Stück
    // set to 0 and selected after the quantity message).
    void ablehnen(Eingabefehler fehler);
    void neuRechnen();
    void zelle(QGridLayout* grid, int row, int col, const QString& label, DecimalEdit* field,
               const QString& unit);

    Session& m_session;
    OrderEditStart m_start;
    QDateTimeEdit* DateTimePicker;
    QComboBox* ComboBoxOBeditArt;
    QComboBox* DBLookupComboBoxOBeditWertpapier;
    QLineEdit* EditOBeditISIN;
    QLineEdit* EditOBeditTyp;
    DecimalEdit* FloatSpinEditExOBeditStueck;
    DecimalEdit* FloatSpinEditExOBeditPreis;
    DecimalEdit* FloatSpinEditExOBeditKurs;
    DecimalEdit* FloatSpinEditExOBeditGV;
    DecimalEdit* FloatSpinEditExOBeditGebuehr;
    DecimalEdit* FloatSpinEditExOBeditGVP;
    DecimalEdit* FloatSpinEditExOBeditSteuern;
    QComboBox* DBLookupComboBoxOBeditBroker;
    QLabel* LabelID;
    QPushButton* BitBtnOBeditSpeichern;
    QPushButton* BitBtnOBeditAbbrechen;
};

} // namespace ww
