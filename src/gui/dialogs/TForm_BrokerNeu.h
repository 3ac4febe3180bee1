/*
 * Declares the dialog that adds a broker: saving writes through the database reference, cancelling
 * rejects without writing.
 */
#pragma once

#include "dialogs/DialogFrame.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ww {

class Database;

// "Neuen Broker / Neues Konto anlegen".
class TForm_BrokerNeu final : public DialogFrame {
    Q_OBJECT
public:
    TForm_BrokerNeu(Database& db, QWidget* parent);

public Q_SLOTS:
    void BitBtnBrokerNeuSpeichernClick();
    void BitBtnBrokerNeuAbbrechenClick() { reject(); }

private:
    // Held by reference, so the database must outlive the dialog.
    Database& m_db;
    QLineEdit* EditBrokerNeu;
    QCheckBox* CheckBoxBroker;
    QPushButton* BitBtnBrokerNeuSpeichern;
    QPushButton* BitBtnBrokerNeuAbbrechen;
};

} // namespace ww
