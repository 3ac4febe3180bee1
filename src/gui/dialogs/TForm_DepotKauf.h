#pragma once

#include "dialogs/KaufDialog.h"

class QComboBox;
class QLineEdit;

namespace ww {

// "Wertpapier Kauf": a security of the master data at a broker.
// Opened by the depot page's "Kauf"; the depot page reloads after it closes.
class TForm_DepotKauf final : public KaufDialogBasis {
    Q_OBJECT
public:
    TForm_DepotKauf(Session& session, QWidget* parent);

public Q_SLOTS:
    // Security lookup: ISIN and Typ of the first security of that name.
    void DBLookupComboBoxDepotKaufWertpapierExit();
    void FloatSpinEditExDepotKaufKursExit() { kursVerlassen(); }
    void FloatSpinEditExDepotKaufStueckExit() { stueckVerlassen(); }
    void BitBtnDepotKaufSpeichernClick() { speichern(); }
    void BitBtnDepotKaufAbbrechenClick() { reject(); }

protected:
    QString wertpapierText() const override;
    QString isinText() const override;
    QString typText() const override;
    QWidget* wertpapierFeld(Eingabefehler fehler) const override;

private:
    QComboBox* DBLookupComboBoxDepotKaufWertpapier;
    QLineEdit* EditDepotKaufISIN;
    QLineEdit* EditDepotKaufTyp;
};

} // namespace ww
