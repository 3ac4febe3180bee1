/*
 * Declares the dialog that creates a security and lets its caller read the entered name
 * afterwards.
 */
#pragma once

#include "dialogs/DialogFrame.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ww {

class Database;

// "Neues Wertpapier anlegen".
class TForm_WPneu final : public DialogFrame {
    Q_OBJECT
public:
    TForm_WPneu(Database& db, QWidget* parent);
    // Returns the field as it stands, even after a cancel, so the result of exec has to be checked
    // first.
    QString enteredName() const;

public Q_SLOTS:
    void BitBtnWPNeuSpeichernClick();
    void BitBtnWPNeuAbbrechenClick() { reject(); }

private:
    // Held by reference: the database must outlive the dialog.
    Database& m_db;
    QLineEdit* EditWPname;
    QLineEdit* EditWPisin;
    QComboBox* DBLookupComboBoxWPtyp;
    QLineEdit* EditWPnotiz;
    QPushButton* BitBtnWPNeuSpeichern;
    QPushButton* BitBtnWPNeuAbbrechen;
};

} // namespace ww
