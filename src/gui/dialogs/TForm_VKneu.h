#pragma once

#include "dialogs/VKDialog.h"

namespace ww {

// "Neue Buchung erstellen": one new row of `konto`.
class TForm_VKneu final : public VKDialog {
    Q_OBJECT
public:
    TForm_VKneu(Session& session, QWidget* parent);

public Q_SLOTS:
    // Presets: today, no kind, the standard broker, amounts 0, the rest empty.
    void FormShow();
    void FloatSpinEditExVKneuBetragExit() { betragExit(); }
    // A new kind applies the sign rule to the amount already typed.
    void DBLookupComboBoxVKneuBuchungsartChange() { betragExit(); }
    void FloatSpinEditExVKneuSteuernExit() { steuernExit(); }
    void DBLookupComboBoxVKneuWertpapierExit() { wertpapierExit(); }
    void BitBtnVKneuSpeichernClick() { speichern(); }
    void BitBtnVKneuAbbrechenClick() { reject(); }

protected:
    BuchungsFehler schreiben(Database& db, const Buchung& b) override;
};

} // namespace ww
