/*
 * Asks for the database password and stays open until it is correct or the user chooses "Beenden".
 * Two flags carry that decision: OK sets m_passed after a successful check, and "Beenden" sets
 * m_beenden. Both reject() and closeEvent() look at them and refuse to close while neither is set.
 */
#include "dialogs/TForm_PWeingabe.h"

#include "db/Passwort.h"
#include "dialogs/DialogFelder.h"
#include "Guard.h"
#include "Prompts.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ww {

TForm_PWeingabe::TForm_PWeingabe(Database& db, const QString& databasePath, QWidget* parent)
    // No close button in the title bar: the gate ends by a password or "Beenden".
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_db(db),
      m_databasePath(databasePath) {
    setObjectName(QStringLiteral("Form_PWeingabe"));
    setWindowTitle(QStringLiteral("Wertwacht - Passwort"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* dbCaption = new QLabel(QStringLiteral("Datenbank:"), this);
    StaticTextDB = new QLabel(this);
    StaticTextDB->setObjectName(QStringLiteral("StaticTextDB"));
    dbCaption->setBuddy(StaticTextDB);
    grid->addWidget(dbCaption, 0, 0);
    grid->addWidget(StaticTextDB, 0, 1);
    auto* pwCaption = new QLabel(QStringLiteral("Bitte Passwort eingeben:"), this);
    EditPW = new QLineEdit(this);
    EditPW->setObjectName(QStringLiteral("EditPW"));
    EditPW->setEchoMode(QLineEdit::Password);
    // "*" for every character, whatever the style would draw.
    EditPW->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    EditPW->setMinimumWidth(220);
    beschriften(pwCaption, EditPW);
    grid->addWidget(pwCaption, 1, 0, 1, 2);
    grid->addWidget(EditPW, 2, 0, 1, 2);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    // With OK as the default and "Beenden" taken out of the autoDefault choice, Enter in the field
    // submits the password.
    BitBtnOK->setDefault(true);
    BitBtnCancel = new QPushButton(QStringLiteral("Beenden"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnCancel->setAutoDefault(false);
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    layout->addLayout(buttons);
    connect(BitBtnOK, &QPushButton::clicked, this, &TForm_PWeingabe::BitBtnOKClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TForm_PWeingabe::BitBtnCancelClick);
}

// The entry is cleared on showing, so text from an earlier display does not remain.
void TForm_PWeingabe::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    StaticTextDB->setText(QFileInfo(m_databasePath).fileName());
    EditPW->clear();
    EditPW->setFocus();
}

// If the check itself fails under guarded, neither flag changes and the typed text stays for
// another try. A wrong password, in contrast, empties the field.
void TForm_PWeingabe::BitBtnOKClick() {
    bool richtig = false;
    if (!guarded(this, [&] { richtig = passwortRichtig(m_db, EditPW->text()); }))
        return;
    if (richtig) {
        // The flag is set before accept(), so the closing guards already let the dialog go.
        m_passed = true;
        accept();
        return;
    }
    // No limit on attempts: the file itself is not encrypted, so a limit
    // would guard nothing.
    Prompts::warning(this, QStringLiteral("Passwort Eingabe"),
                     QStringLiteral("Das eingegebene Passwort ist falsch!"));
    EditPW->clear();
    EditPW->setFocus();
}

// The flag records a deliberate exit, and the caller sees the dialog result Rejected.
void TForm_PWeingabe::BitBtnCancelClick() {
    m_beenden = true;
    QDialog::reject();
}

// QDialog turns the Escape key into reject(), so without this override Escape would close the
// dialog with no decision made.
void TForm_PWeingabe::reject() {
    if (m_passed || m_beenden)
        QDialog::reject();
}

// Close requests from the window system, such as Alt+F4, arrive here and not at a button; ignoring
// the event keeps the window open.
void TForm_PWeingabe::closeEvent(QCloseEvent* event) {
    if (m_passed || m_beenden)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace ww
