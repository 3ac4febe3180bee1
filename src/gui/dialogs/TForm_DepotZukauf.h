#pragma once

#include "depot/DepotRows.h"
#include "dialogs/KaufDialog.h"

class QLabel;
class QLineEdit;

namespace ww {

// "Wertpapier Zukauf": more of the position selected in the depot grid,
// prefilled from it; the broker may be changed. Opened by the depot
// grid's "Zukauf"; the depot page reloads after it closes.
class TForm_DepotZukauf final : public KaufDialogBasis {
    Q_OBJECT
public:
    TForm_DepotZukauf(Session& session, const DepotPosition& position, QWidget* parent);

public Q_SLOTS:
    void FloatSpinEditExDepotZukaufkursExit() { kursVerlassen(); }
    void FloatSpinEditExDepotZukaufStueckExit() { stueckVerlassen(); }
    void BitBtnDepotZukaufSpeichernClick() { speichern(); }
    void BitBtnDepotZukaufAbbrechenClick() { reject(); }

protected:
    QString wertpapierText() const override;
    QString isinText() const override;
    QString typText() const override;
    QWidget* wertpapierFeld(Eingabefehler fehler) const override;
    qint64 zukaufPosition() const override;

private:
    QLineEdit* EditDepotZukaufWertpapier;
    QLineEdit* EditDepotZukaufISIN;
    QLineEdit* EditDepotZukaufTyp;
    QLabel* LabelID;
    DepotPosition m_position;
};

} // namespace ww
