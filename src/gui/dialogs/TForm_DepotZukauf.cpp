/*
 * Records a further purchase of a security already in the depot. The shared buying logic sits in
 * KaufDialogBasis; this class supplies fixed, read-only security data in place of inputs and
 * decides whether the purchase belongs to the given position.
 */
#include "dialogs/TForm_DepotZukauf.h"

#include "dialogs/DialogFelder.h"
#include "widgets/DecimalEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

TForm_DepotZukauf::TForm_DepotZukauf(Session& session, const DepotPosition& position, QWidget* parent)
    : KaufDialogBasis(session, KaufDialog::Zukauf, QStringLiteral("DepotZukauf"),
                      QStringLiteral("Wertpapier Zukauf"), parent),
      m_position(position) {
    const auto feld = [this](const char* objectName, const QString& label, const QString& text) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(objectName));
        nurLesen(edit);
        addRow(label, edit);
        return edit;
    };
    EditDepotZukaufWertpapier =
        feld("EditDepotZukaufWertpapier", QStringLiteral("Wertpapier:"), position.wertpapier);
    EditDepotZukaufISIN = feld("EditDepotZukaufISIN", QStringLiteral("ISIN:"), position.isin);
    EditDepotZukaufTyp = feld("EditDepotZukaufTyp", QStringLiteral("Typ:"), position.typ);
    LabelID = new QLabel(QString::number(position.id), this);
    LabelID->setObjectName(QStringLiteral("LabelID"));
    LabelID->hide();

    // Comes before the connections below, which use the base's amount fields and buttons.
    baueBetraege();
    connect(m_speichern, &QPushButton::clicked, this, &TForm_DepotZukauf::BitBtnDepotZukaufSpeichernClick);
    connect(m_schliessen, &QPushButton::clicked, this, &TForm_DepotZukauf::BitBtnDepotZukaufAbbrechenClick);
    beimVerlassen(m_kurs, this, [this] { FloatSpinEditExDepotZukaufkursExit(); });
    beimVerlassen(m_stueck, this, [this] { FloatSpinEditExDepotZukaufStueckExit(); });
    // Starts with the position's own broker, the choice for which zukaufPosition returns its id.
    waehleEintrag(m_broker, position.broker);
    stueckStellenNachTyp();
    m_stueck->setFocus();
}

// This and the next two overrides give the base the fixed texts of the position.
QString TForm_DepotZukauf::wertpapierText() const {
    return EditDepotZukaufWertpapier->text();
}
QString TForm_DepotZukauf::isinText() const {
    return EditDepotZukaufISIN->text();
}
QString TForm_DepotZukauf::typText() const {
    return EditDepotZukaufTyp->text();
}
// The security cannot be edited here, so whatever the error, the broker box is returned instead.
QWidget* TForm_DepotZukauf::wertpapierFeld(Eingabefehler) const {
    return m_broker;
}

// For position 7, its own broker gives 7 and any other broker gives 0, meaning no existing
// position.
qint64 TForm_DepotZukauf::zukaufPosition() const {
    // Bought at another broker, it is a buy of its own, not this position's add-buy.
    return m_broker->currentText() == m_position.broker ? m_position.id : 0;
}

} // namespace ww
