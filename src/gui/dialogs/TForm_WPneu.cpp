/*
 * Asks for the data of a new security and stores it. The constructor builds the fields and loads
 * the selectable types from the database; the save handler insists on a name and a type before it
 * writes. enteredName() lets the caller ask for the name afterwards, as long as the dialog object
 * exists.
 */
#include "dialogs/TForm_WPneu.h"

#include "common/Eingabefehler.h"
#include "dialogs/Speichern.h"
#include "Guard.h"
#include "Prompts.h"
#include "settings/Farben.h"
#include "settings/Wertpapiere.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

TForm_WPneu::TForm_WPneu(Database& db, QWidget* parent)
    : DialogFrame(QStringLiteral("Form_WPneu"), QStringLiteral("Neues Wertpapier anlegen"), parent),
      m_db(db) {
    EditWPname = new QLineEdit(this);
    EditWPname->setObjectName(QStringLiteral("EditWPname"));
    EditWPname->setMaxLength(60);
    EditWPname->setMinimumWidth(320);
    addRow(QStringLiteral("Name:"), EditWPname);
    EditWPisin = new QLineEdit(this);
    EditWPisin->setObjectName(QStringLiteral("EditWPisin"));
    // An ISIN is twelve characters long by its standard.
    EditWPisin->setMaxLength(12);
    addRow(QStringLiteral("ISIN:"), EditWPisin);
    DBLookupComboBoxWPtyp = new QComboBox(this);
    DBLookupComboBoxWPtyp->setObjectName(QStringLiteral("DBLookupComboBoxWPtyp"));
    guarded(this, [this] { DBLookupComboBoxWPtyp->addItems(wertpapierTypen(m_db)); });
    // Filling a combo box selects its first entry. Clearing the choice makes the user pick a type,
    // and the empty text is what the save handler tests for.
    DBLookupComboBoxWPtyp->setCurrentIndex(-1);
    addRow(QStringLiteral("Typ:"), DBLookupComboBoxWPtyp);
    EditWPnotiz = new QLineEdit(this);
    EditWPnotiz->setObjectName(QStringLiteral("EditWPnotiz"));
    EditWPnotiz->setMaxLength(100);
    addRow(QStringLiteral("Notiz:"), EditWPnotiz);
    BitBtnWPNeuSpeichern = saveButton(QStringLiteral("BitBtnWPNeuSpeichern"));
    BitBtnWPNeuAbbrechen = closeButton(QStringLiteral("BitBtnWPNeuAbbrechen"));
    connect(BitBtnWPNeuAbbrechen, &QPushButton::clicked, this, &TForm_WPneu::BitBtnWPNeuAbbrechenClick);
    connect(BitBtnWPNeuSpeichern, &QPushButton::clicked, this, &TForm_WPneu::BitBtnWPNeuSpeichernClick);
}

QString TForm_WPneu::enteredName() const {
    // Reads the field itself, so it gives the current text whether or not anything was saved.
    return EditWPname->text();
}

void TForm_WPneu::BitBtnWPNeuSpeichernClick() {
    const QString caption = QStringLiteral("Wertpapier anlegen");
    // Name and type are required and are checked in the order of the fields, one message at a
    // time. Each refusal returns before the write and leaves the dialog open. ISIN and note are
    // passed on even when empty.
    if (EditWPname->text().isEmpty()) {
        Prompts::info(this, caption, eingabefehlerText(Eingabefehler::KeineBezeichnung));
        return;
    }
    if (DBLookupComboBoxWPtyp->currentText().isEmpty()) {
        Prompts::info(this, caption, QStringLiteral("Bitte geben Sie einen Wertpapiertyp ein!"));
        return;
    }
    speichernUndSchliessen(this, [this] {
        wertpapierAnlegen(m_db, EditWPname->text(), EditWPisin->text(), DBLookupComboBoxWPtyp->currentText(),
                          EditWPnotiz->text());
    });
}

} // namespace ww
