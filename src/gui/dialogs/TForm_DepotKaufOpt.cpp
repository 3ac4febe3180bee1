/*
 * Buys a security that is typed in freely. As in TForm_DepotKauf, KaufDialogBasis does the shared
 * work and asks for the security through the overrides below. Here, however, name and ISIN are
 * plain input without a lookup, the type is picked from a list, and a check box tells the base
 * class whether the security should join the master data.
 */
#include "dialogs/TForm_DepotKaufOpt.h"

#include "buch/Session.h"
#include "dialogs/DialogFelder.h"
#include "Guard.h"
#include "settings/Farben.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

TForm_DepotKaufOpt::TForm_DepotKaufOpt(Session& session, QWidget* parent)
    : KaufDialogBasis(session, KaufDialog::KaufOpt, QStringLiteral("DepotKaufOpt"),
                      kaufMeldungstitel(KaufDialog::KaufOpt), parent) {
    EditDepotKaufOptWertpapier = new QLineEdit(this);
    EditDepotKaufOptWertpapier->setObjectName(QStringLiteral("EditDepotKaufOptWertpapier"));
    addRow(QStringLiteral("Wertpapier:"), EditDepotKaufOptWertpapier);

    EditDepotKaufOptISIN = new QLineEdit(this);
    EditDepotKaufOptISIN->setObjectName(QStringLiteral("EditDepotKaufOptISIN"));
    addRow(QStringLiteral("ISIN:"), EditDepotKaufOptISIN);

    DBLookupComboBoxDepotKaufOptTyp = new QComboBox(this);
    DBLookupComboBoxDepotKaufOptTyp->setObjectName(QStringLiteral("DBLookupComboBoxDepotKaufOptTyp"));
    guarded(this,
            [this] { DBLookupComboBoxDepotKaufOptTyp->addItems(wertpapierTypen(this->session().db())); });
    // Undoes Qt's selection of the first type, so the user has to choose one. Until then typText()
    // returns an empty text.
    DBLookupComboBoxDepotKaufOptTyp->setCurrentIndex(-1);
    addRow(QStringLiteral("Typ:"), DBLookupComboBoxDepotKaufOptTyp);

    baueBetraege();
    connect(m_speichern, &QPushButton::clicked, this, &TForm_DepotKaufOpt::BitBtnDepotKaufOptSpeichernClick);
    connect(m_schliessen, &QPushButton::clicked, this, &TForm_DepotKaufOpt::BitBtnDepotKaufOptAbbrechenClick);
    beimVerlassen(m_kurs, this, [this] { FloatSpinEditExDepotKaufOptKursExit(); });
    beimVerlassen(m_stueck, this, [this] { FloatSpinEditExDepotKaufOptStueckExit(); });

    // Added after baueBetraege() so that the check box and the hint stand at the bottom. addRow
    // with a single widget lets each span both columns.
    CheckBox = new QCheckBox(QStringLiteral("In Wertpapier Liste übernehmen?"), this);
    CheckBox->setObjectName(QStringLiteral("CheckBox"));
    form()->addRow(CheckBox);
    auto* hinweis = new QLabel(QStringLiteral("Wertpapiere können hier auch\n"
                                              "ohne ISIN und Eintrag in der\n"
                                              "WP-Liste gekauft werden."),
                               this);
    hinweis->setObjectName(QStringLiteral("LabelHinweis"));
    einzeilig(hinweis);
    hinweis->setFrameShape(QFrame::Box);
    hinweis->setAlignment(Qt::AlignCenter);
    hinweis->setStyleSheet(
        QStringLiteral("QLabel { color: #ff0000; border: 1px solid #ff0000; padding: 4px; }"));
    form()->addRow(hinweis);

    waehleEintrag(m_broker, this->session().standardBroker);

    // Connected only now because currentIndexChanged, unlike textActivated, is also sent for
    // changes made by code. Filling the list and the reset to -1 above would otherwise already run
    // the handler.
    beimVerlassen(DBLookupComboBoxDepotKaufOptTyp, this, [this] { DBLookupComboBoxDepotKaufOptTypExit(); });
    // Choosing a type with the keyboard or the list shows its decimals at once.
    connect(DBLookupComboBoxDepotKaufOptTyp, &QComboBox::currentIndexChanged, this,
            &TForm_DepotKaufOpt::DBLookupComboBoxDepotKaufOptTypExit);
    EditDepotKaufOptWertpapier->setFocus();
}

QString TForm_DepotKaufOpt::wertpapierText() const {
    return EditDepotKaufOptWertpapier->text();
}
// The ISIN is passed on as typed and may be empty; no check is made here.
QString TForm_DepotKaufOpt::isinText() const {
    return EditDepotKaufOptISIN->text();
}
QString TForm_DepotKaufOpt::typText() const {
    return DBLookupComboBoxDepotKaufOptTyp->currentText();
}
// The box starts unticked, so the security is added to the list only if the user asks for it.
bool TForm_DepotKaufOpt::inWertpapierListe() const {
    return CheckBox->isChecked();
}
// Unlike in TForm_DepotKauf the error matters, since the type is a choice of its own. KeinTyp
// leads to the type list; every other error passed in leads to the name, even one that concerns
// the ISIN.
QWidget* TForm_DepotKaufOpt::wertpapierFeld(Eingabefehler fehler) const {
    if (fehler == Eingabefehler::KeinTyp)
        return DBLookupComboBoxDepotKaufOptTyp;
    return EditDepotKaufOptWertpapier;
}

} // namespace ww
