#pragma once

#include <QDialog>

class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ww {

// The common shape of the data dialogs: caption "Wertwacht", a framed panel
// with the fields, and the buttons "Speichern" and "Schließen", where
// "Schließen" is the default so that Enter closes without saving.
class DialogFrame : public QDialog {
    Q_OBJECT
public:
    DialogFrame(const QString& objectName, const QString& panelTitle, QWidget* parent);

protected:
    // Adds a labelled row; the label is tied to the field for assistive technology.
    void addRow(const QString& label, QWidget* field);
    // A dialog of one size, with its title and a close button only.
    void festeGroesse();
    // A row that shows a text the dialog books on (the position's broker,
    // name, ISIN, type) and takes no input; at least 300 px wide, or as
    // wide as it comes (breit false).
    QLineEdit* anzeigeZeile(const char* objectName, const QString& label, const QString& text,
                            bool breit = true);
    QFormLayout* form() const { return m_form; }
    // The buttons only; each dialog connects them to its own handlers.
    QPushButton* saveButton(const QString& objectName);
    QPushButton* closeButton(const QString& objectName);
    // The first showing orders the tab stops by the layout.
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* m_panel;
    QFormLayout* m_form;
    QWidget* m_buttons;
    bool m_tabFolgeGesetzt = false;
};

} // namespace ww
