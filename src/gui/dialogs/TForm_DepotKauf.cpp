/*
 * Buys a security chosen by name from the master data. KaufDialogBasis brings the shared part,
 * with broker, quantity, rate, buttons and saving; this class adds the rows for the security and
 * answers the questions of the base class through the overrides at the end. ISIN and type are
 * read-only and are filled by the name lookup, which runs when the name field is left or an entry
 * is picked.
 */
#include "dialogs/TForm_DepotKauf.h"

#include "buch/Session.h"
#include "dialogs/DialogFelder.h"
#include "Guard.h"
#include "settings/Wertpapiere.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

TForm_DepotKauf::TForm_DepotKauf(Session& session, QWidget* parent)
    : KaufDialogBasis(session, KaufDialog::Kauf, QStringLiteral("DepotKauf"),
                      QStringLiteral("Wertpapier Kauf"), parent) {
    DBLookupComboBoxDepotKaufWertpapier = new QComboBox(this);
    DBLookupComboBoxDepotKaufWertpapier->setObjectName(QStringLiteral("DBLookupComboBoxDepotKaufWertpapier"));
    mitVervollstaendigung(DBLookupComboBoxDepotKaufWertpapier);
    // The constructor parameter hides the method session(), hence this->session() here and further
    // down.
    guarded(this, [this] {
        for (const Wertpapier& wp : wertpapierListe(this->session().db()))
            DBLookupComboBoxDepotKaufWertpapier->addItem(wp.name);
    });
    // Qt selects the first entry when an empty list is filled. Clearing index and text makes the
    // dialog open without a security, so none is bought by oversight.
    DBLookupComboBoxDepotKaufWertpapier->setCurrentIndex(-1);
    DBLookupComboBoxDepotKaufWertpapier->clearEditText();
    addRow(QStringLiteral("Wertpapier:"), DBLookupComboBoxDepotKaufWertpapier);

    EditDepotKaufISIN = new QLineEdit(this);
    EditDepotKaufISIN->setObjectName(QStringLiteral("EditDepotKaufISIN"));
    nurLesen(EditDepotKaufISIN);
    addRow(QStringLiteral("ISIN:"), EditDepotKaufISIN);

    EditDepotKaufTyp = new QLineEdit(this);
    EditDepotKaufTyp->setObjectName(QStringLiteral("EditDepotKaufTyp"));
    nurLesen(EditDepotKaufTyp);
    addRow(QStringLiteral("Typ:"), EditDepotKaufTyp);

    // Its place decides the layout: rows appear in the order they are added, so the security stays
    // on top. The base class members connected below must exist by then.
    baueBetraege();
    connect(m_speichern, &QPushButton::clicked, this, &TForm_DepotKauf::BitBtnDepotKaufSpeichernClick);
    connect(m_schliessen, &QPushButton::clicked, this, &TForm_DepotKauf::BitBtnDepotKaufAbbrechenClick);
    beimVerlassen(m_kurs, this, [this] { FloatSpinEditExDepotKaufKursExit(); });
    beimVerlassen(m_stueck, this, [this] { FloatSpinEditExDepotKaufStueckExit(); });
    waehleEintrag(m_broker, this->session().standardBroker);

    beimVerlassen(DBLookupComboBoxDepotKaufWertpapier, this,
                  [this] { DBLookupComboBoxDepotKaufWertpapierExit(); });
    // A name picked from the list is looked up at once as well.
    connect(DBLookupComboBoxDepotKaufWertpapier, &QComboBox::textActivated, this,
            &TForm_DepotKauf::DBLookupComboBoxDepotKaufWertpapierExit);
    DBLookupComboBoxDepotKaufWertpapier->setFocus();
}

void TForm_DepotKauf::DBLookupComboBoxDepotKaufWertpapierExit() {
    const QString name = DBLookupComboBoxDepotKaufWertpapier->currentText();
    guarded(this, [&] {
        if (const auto stamm = wertpapierNachName(session().db(), name)) {
            EditDepotKaufISIN->setText(stamm->isin);
            EditDepotKaufTyp->setText(stamm->typ);
        }
    });
    DBLookupComboBoxDepotKaufWertpapier->setEditText(name);
    // Follows the lookup because the decimals depend on the type, and typText() reads the field
    // that was just filled.
    stueckStellenNachTyp();
}

// This and the next two overrides read the fields at the time of the call, so the base class gets
// the current entries and not a copy from an earlier lookup.
QString TForm_DepotKauf::wertpapierText() const {
    return DBLookupComboBoxDepotKaufWertpapier->currentText();
}
QString TForm_DepotKauf::isinText() const {
    return EditDepotKaufISIN->text();
}
QString TForm_DepotKauf::typText() const {
    return EditDepotKaufTyp->text();
}
// The error makes no difference here: ISIN and type cannot be edited, so the name is the only
// place to correct any of the three.
QWidget* TForm_DepotKauf::wertpapierFeld(Eingabefehler) const {
    return DBLookupComboBoxDepotKaufWertpapier;
}

} // namespace ww
