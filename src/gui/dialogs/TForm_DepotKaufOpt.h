#pragma once

#include "dialogs/KaufDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ww {

// "Wertpapier Kauf (opt.)": a security typed in freely, with or without ISIN,
// optionally added to the master data. A new position starts
// without web price query. Opened by the depot page's "Kauf (opt.)"; the
// depot page reloads after it closes.
class TForm_DepotKaufOpt final : public KaufDialogBasis {
    Q_OBJECT
public:
    TForm_DepotKaufOpt(Session& session, QWidget* parent);

public Q_SLOTS:
    // Stück decimals follow the chosen type.
    void DBLookupComboBoxDepotKaufOptTypExit() { stueckStellenNachTyp(); }
    void FloatSpinEditExDepotKaufOptKursExit() { kursVerlassen(); }
    void FloatSpinEditExDepotKaufOptStueckExit() { stueckVerlassen(); }
    void BitBtnDepotKaufOptSpeichernClick() { speichern(); }
    void BitBtnDepotKaufOptAbbrechenClick() { reject(); }

protected:
    QString wertpapierText() const override;
    QString isinText() const override;
    QString typText() const override;
    bool inWertpapierListe() const override;
    QWidget* wertpapierFeld(Eingabefehler fehler) const override;

private:
    QLineEdit* EditDepotKaufOptWertpapier;
    QLineEdit* EditDepotKaufOptISIN;
    QComboBox* DBLookupComboBoxDepotKaufOptTyp;
    QCheckBox* CheckBox;
};

} // namespace ww
