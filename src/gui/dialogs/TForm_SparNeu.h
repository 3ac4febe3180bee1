#pragma once

#include "dialogs/SparDialog.h"

namespace ww {

// "Sparplan anlegen": a new active plan, due from the chosen date on.
// Opened by "Neu" on the plan page, which refills after it closes.
class TForm_SparNeu final : public SparDialog {
    Q_OBJECT
public:
    TForm_SparNeu(Session& session, QWidget* parent);

public Q_SLOTS:
    void DBLookupComboBoxSparNeuWertpapierExit() { wertpapierVerlassen(); }
    void BitBtnSparNeuSpeichernClick() { speichern(); }
    void BitBtnSparNeuAbbrechenClick() { reject(); }

protected:
    void speichern() override;
};

} // namespace ww
