#pragma once

#include "dialogs/DialogFrame.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ww {

class Database;

// Creates, changes or removes the password of the open book. The old
// password is not asked for: whoever passed the gate may change it.
class TForm_PWaendern final : public DialogFrame {
    Q_OBJECT
public:
    TForm_PWaendern(Database& db, const QString& databasePath, QWidget* parent);

public Q_SLOTS:
    void BitBtnSpeichernClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Database& m_db;
    QString m_databasePath;
    QLabel* StaticTextDB;
    QLineEdit* EditPWneu1;
    QLineEdit* EditPWneu2;
    QPushButton* BitBtnSpeichern;
    QPushButton* BitBtnAbbrechen;
};

} // namespace ww
