/*
 * Builds the shared body of a modal dialog: a framed panel holding a form, and below it a strip
 * for the buttons. The constructor creates both empty, and derived dialogs fill them from their
 * own constructors through the row and button helpers. When the window is first shown, the tab
 * order is taken from the finished layout, so it need not follow the order of creation.
 */
#include "dialogs/DialogFrame.h"

#include "dialogs/DialogFelder.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ww {

DialogFrame::DialogFrame(const QString& objectName, const QString& panelTitle, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Wertwacht"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    m_panel = new QGroupBox(panelTitle, this);
    m_form = new QFormLayout(m_panel);
    outer->addWidget(m_panel);
    m_buttons = new QWidget(this);
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch comes first, so buttons added later stand at the right edge, left to right in
    // the order they are created.
    row->addStretch();
    outer->addWidget(m_buttons);
}

void DialogFrame::festeGroesse() {
    // setWindowFlags replaces the whole set, so Qt::Dialog has to be named again; it also hides a
    // visible window, so this belongs before the first showing.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* DialogFrame::anzeigeZeile(const char* objectName, const QString& label, const QString& text,
                                     bool breit) {
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(QString::fromLatin1(objectName));
    if (breit)
        edit->setMinimumWidth(300);
    nurLesen(edit);
    addRow(label, edit);
    return edit;
}

void DialogFrame::addRow(const QString& label, QWidget* field) {
    auto* caption = new QLabel(label, m_panel);
    beschriften(caption, field);
    m_form->addRow(caption, field);
}

QPushButton* DialogFrame::saveButton(const QString& objectName) {
    auto* b = new QPushButton(QStringLiteral("Speichern"), m_buttons);
    b->setObjectName(objectName);
    // Qt makes push buttons in a dialog auto-default, and one with the focus would then take Enter
    // for itself; switched off, Enter still goes to the default button.
    b->setAutoDefault(false);
    m_buttons->layout()->addWidget(b);
    return b;
}

QPushButton* DialogFrame::closeButton(const QString& objectName) {
    auto* b = new QPushButton(QStringLiteral("Schließen"), m_buttons);
    b->setObjectName(objectName);
    b->setDefault(true);
    m_buttons->layout()->addWidget(b);
    return b;
}

} // namespace ww

namespace ww {

void DialogFrame::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event can come more than once, for instance after hiding, so the flag limits the
    // ordering to the first. The layout is activated beforehand because the order is read from the
    // fields' positions.
    if (!m_tabFolgeGesetzt) {
        m_tabFolgeGesetzt = true;
        layout()->activate();
        tabFolgeNachLayout(this);
    }
}

} // namespace ww
