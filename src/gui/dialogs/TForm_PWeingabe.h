#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ww {

class Database;

// The password gate of a book: it closes only on the right password or on
// "Beenden"; Escape and the title bar cannot close it.
class TForm_PWeingabe final : public QDialog {
    Q_OBJECT
public:
    TForm_PWeingabe(Database& db, const QString& databasePath, QWidget* parent);

    // After exec: the right password was entered; otherwise "Beenden" was chosen.
    bool passed() const { return m_passed; }

public Q_SLOTS:
    void BitBtnOKClick();
    void BitBtnCancelClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Database& m_db;
    QString m_databasePath;
    bool m_passed = false;
    bool m_beenden = false;
    QLabel* StaticTextDB;
    QLineEdit* EditPW;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnCancel;
};

} // namespace ww
