/*
 * Collects the name of a new broker or account and a "Standard" flag, and passes both to
 * brokerAnlegen. The constructor builds the fields and connects the buttons. The save handler
 * stops on an empty name and otherwise runs the creation through speichernUndSchliessen.
 */
#include "dialogs/TForm_BrokerNeu.h"

#include "dialogs/Speichern.h"
#include "Prompts.h"
#include "settings/Broker.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

TForm_BrokerNeu::TForm_BrokerNeu(Database& db, QWidget* parent)
    : DialogFrame(QStringLiteral("Form_BrokerNeu"), QStringLiteral("Neuen Broker / Neues Konto anlegen"),
                  parent),
      m_db(db) {
    EditBrokerNeu = new QLineEdit(this);
    EditBrokerNeu->setObjectName(QStringLiteral("EditBrokerNeu"));
    // Qt cuts typed and pasted text at 20 characters, so the save handler does not see a longer
    // name from the user.
    EditBrokerNeu->setMaxLength(20);
    EditBrokerNeu->setMinimumWidth(220);
    addRow(QStringLiteral("Name:"), EditBrokerNeu);
    CheckBoxBroker = new QCheckBox(QStringLiteral("Standard"), this);
    CheckBoxBroker->setObjectName(QStringLiteral("CheckBoxBroker"));
    form()->addRow(QString(), CheckBoxBroker);
    BitBtnBrokerNeuSpeichern = saveButton(QStringLiteral("BitBtnBrokerNeuSpeichern"));
    BitBtnBrokerNeuAbbrechen = closeButton(QStringLiteral("BitBtnBrokerNeuAbbrechen"));
    connect(BitBtnBrokerNeuAbbrechen, &QPushButton::clicked, this,
            &TForm_BrokerNeu::BitBtnBrokerNeuAbbrechenClick);
    connect(BitBtnBrokerNeuSpeichern, &QPushButton::clicked, this,
            &TForm_BrokerNeu::BitBtnBrokerNeuSpeichernClick);
    // Has to follow the last row and button: sizeHint() is measured once here, and anything added
    // later would not be counted.
    setFixedSize(sizeHint());
}

void TForm_BrokerNeu::BitBtnBrokerNeuSpeichernClick() {
    if (EditBrokerNeu->text().isEmpty()) {
        Prompts::info(this, QStringLiteral("Neuen Broker anlegen"),
                      QStringLiteral("Bitte geben Sie einen Namen für den neuen Broker ein!"));
        // Returns with the dialog still open and the flag as it was set.
        return;
    }
    speichernUndSchliessen(
        this, [this] { brokerAnlegen(m_db, EditBrokerNeu->text(), CheckBoxBroker->isChecked()); });
}

} // namespace ww
