/*
 * Sets a new password for the open database from two masked entries. Saving hands both texts to
 * passwortAendern, which compares and applies them, and then shows its result as a message; a
 * mismatch leads back to empty fields, other results close the dialog.
 */
#include "dialogs/TForm_PWaendern.h"

#include "db/Passwort.h"
#include "Guard.h"
#include "Prompts.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ww {

namespace {
QLineEdit* maskedEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, which is drawn in place of each typed character.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    edit->setMinimumWidth(220);
    return edit;
}
} // namespace

TForm_PWaendern::TForm_PWaendern(Database& db, const QString& databasePath, QWidget* parent)
    : DialogFrame(QStringLiteral("Form_PWaendern"), QStringLiteral("Passwort erstellen / ändern"), parent),
      m_db(db), m_databasePath(databasePath) {
    StaticTextDB = new QLabel(this);
    StaticTextDB->setObjectName(QStringLiteral("StaticTextDB"));
    addRow(QStringLiteral("Datenbank:"), StaticTextDB);
    EditPWneu1 = maskedEdit(QStringLiteral("EditPWneu1"), this);
    addRow(QStringLiteral("Neues Passwort:"), EditPWneu1);
    EditPWneu2 = maskedEdit(QStringLiteral("EditPWneu2"), this);
    addRow(QStringLiteral("Passwort wiederholen:"), EditPWneu2);
    // "Speichern" belongs to the frame; "Schließen" stands below it.
    BitBtnSpeichern = new QPushButton(QStringLiteral("Speichern"), this);
    BitBtnSpeichern->setObjectName(QStringLiteral("BitBtnSpeichern"));
    // Without auto-default, Enter in a password field does not make this button the one that is
    // pressed.
    BitBtnSpeichern->setAutoDefault(false);
    form()->addRow(QString(), BitBtnSpeichern);
    BitBtnAbbrechen = closeButton(QStringLiteral("BitBtnAbbrechen"));
    connect(BitBtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnSpeichern, &QPushButton::clicked, this, &TForm_PWaendern::BitBtnSpeichernClick);
}

// Name and focus are set on showing, and only the file name without its folder is displayed.
void TForm_PWaendern::showEvent(QShowEvent* event) {
    DialogFrame::showEvent(event);
    StaticTextDB->setText(QFileInfo(m_databasePath).fileName());
    EditPWneu1->setFocus();
}

void TForm_PWaendern::BitBtnSpeichernClick() {
    PasswortAenderung ergebnis = PasswortAenderung::NichtGleich;
    // When the change fails with an error, the dialog stays open with both entries kept. The start
    // value of ergebnis is then never shown.
    if (!guarded(this, [&] { ergebnis = passwortAendern(m_db, EditPWneu1->text(), EditPWneu2->text()); }))
        return;
    Prompts::info(this, QStringLiteral("Passwort erstellen / ändern"), passwortAenderungText(ergebnis));
    // Both entries are cleared, since masked text does not reveal which of the two was mistyped.
    if (ergebnis == PasswortAenderung::NichtGleich) {
        EditPWneu1->clear();
        EditPWneu2->clear();
        EditPWneu1->setFocus();
        return;
    }
    accept();
}

} // namespace ww
