#pragma once

#include "dialogs/SparDialog.h"

class QDateEdit;

namespace ww {

// "Sparplan ändern": every column of an active or paused plan but its state.
// The three dates show 01.01.1980 for "no date", and a date left at
// 01.01.1980 is stored as no date.
class TForm_SparEdit final : public SparDialog {
    Q_OBJECT
public:
    TForm_SparEdit(Session& session, const Sparplan& plan, QWidget* parent);

public Q_SLOTS:
    void DBLookupComboBoxSparEditWertpapierExit() { wertpapierVerlassen(); }
    void BitBtnSparEditSpeichernClick() { speichern(); }
    void BitBtnSparEditAbbrechenClick() { reject(); }

protected:
    void speichern() override;

private:
    QDateEdit* DateTimePicker2;
    QDateEdit* DateTimePicker3;
    DecimalEdit* FloatSpinEditExSparEditBetrag_gesamt;
    qint64 m_id;
};

} // namespace ww
