#pragma once

#include "dialogs/VKDialog.h"

class QLabel;

namespace ww {

// "Buchung bearbeiten": rewrites one row of `konto`, prefilled from it.
class TForm_VKedit final : public VKDialog {
    Q_OBJECT
public:
    TForm_VKedit(Session& session, const Buchung& buchung, QWidget* parent);

public Q_SLOTS:
    // Colours the prefilled amount by its sign.
    void FormShow() { zeigeBetragFarbe(); }
    void FloatSpinEditExVKeditBetragExit() { betragExit(); }
    // A new kind applies the sign rule to the amount already there.
    void DBLookupComboBoxVKeditBuchungsartChange() { betragExit(); }
    void FloatSpinEditExVKeditSteuernExit() { steuernExit(); }
    void DBLookupComboBoxVKeditWertpapierExit() { wertpapierExit(); }
    void BitBtnVKeditSpeichernClick() { speichern(); }
    void BitBtnVKeditAbbrechenClick() { reject(); }

protected:
    BuchungsFehler schreiben(Database& db, const Buchung& b) override;
    qint64 buchungsId() const override;

private:
    QLabel* LabelID;
};

} // namespace ww
