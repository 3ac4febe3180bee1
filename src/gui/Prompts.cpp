/*
 * Each dialog call takes one of two paths. While a script is active, it records what would have
 * been shown and, if it is a question, takes the next prepared answer; otherwise it builds a modal
 * Qt dialog and waits for the user. Both paths hand results back in the same form, so callers need
 * not know which one ran. The script state is a single object shared by the whole process and has
 * no lock.
 */
#include "Prompts.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace ww {

namespace {

// unanswered holds copies of entries that are also in shown, so one question can stand in both
// lists.
struct Script {
    bool active = false;
    QVariantList answers;
    QList<Prompts::Shown> shown;
    QList<Prompts::Shown> unanswered;
};

Script& script() {
    static Script s;
    return s;
}

// A question without a prepared answer is recorded, so a test notices a
// question it did not expect instead of silently taking "Nein".
QVariant nextAnswer() {
    // Relies on the caller having called record() first: last() needs a non-empty list and must be
    // the question now being asked. The invalid QVariant then reads as false in toBool(), as an
    // empty string in toString() and as cancelled where isValid() is tested. With answers {true}
    // and two calls of ask(), the first returns true, the second returns false and adds one entry
    // to unanswered.
    if (script().answers.isEmpty()) {
        script().unanswered.append(script().shown.last());
        return QVariant();
    }
    return script().answers.takeFirst();
}

void record(const QString& kind, const QString& caption, const QString& text) {
    script().shown.append({kind, caption, text});
}

// Takes no answer from the script, so a message between two questions does not shift the answers
// prepared for them.
void messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& kind, const QString& caption,
                const QString& text, const QString& button) {
    if (script().active) {
        record(kind, caption, text);
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    // Messages may carry a server's or a file's text: never read as markup.
    box.setTextFormat(Qt::PlainText);
    // As the only button it also serves Escape and the window's close button.
    box.addButton(button, QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

void Prompts::info(QWidget* parent, const QString& caption, const QString& text, const QString& button) {
    messageBox(parent, QMessageBox::Information, QStringLiteral("info"), caption, text, button);
}

void Prompts::error(QWidget* parent, const QString& caption, const QString& text, const QString& button) {
    messageBox(parent, QMessageBox::Critical, QStringLiteral("error"), caption, text, button);
}

void Prompts::warning(QWidget* parent, const QString& caption, const QString& text, const QString& button) {
    messageBox(parent, QMessageBox::Warning, QStringLiteral("warning"), caption, text, button);
}

namespace {

// A two-button question: true only for "Ja"; the other button also answers Escape.
bool yesOr(QWidget* parent, QMessageBox::Icon icon, const QString& kind, const QString& caption,
           const QString& text, const QString& otherText, QMessageBox::ButtonRole otherRole,
           bool yesIsDefault) {
    if (script().active) {
        record(kind, caption, text);
        return nextAnswer().toBool();
    }
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* other = box.addButton(otherText, otherRole);
    box.setDefaultButton(yesIsDefault ? yes : other);
    box.setEscapeButton(other);
    box.exec();
    // Compared by pointer, because the return value of exec() has no defined meaning for buttons
    // added by hand.
    return box.clickedButton() == yes;
}

} // namespace

bool Prompts::ask(QWidget* parent, const QString& caption, const QString& text) {
    return yesOr(parent, QMessageBox::Question, QStringLiteral("ask"), caption, text, QStringLiteral("Nein"),
                 QMessageBox::NoRole, false);
}

bool Prompts::confirm(QWidget* parent, const QString& caption, const QString& text) {
    return yesOr(parent, QMessageBox::Information, QStringLiteral("confirm"), caption, text,
                 QStringLiteral("Abbrechen"), QMessageBox::RejectRole, true);
}

// value must not be null: it supplies the initial text of the dialog and receives the result. On
// cancel it keeps its old content. A valid but empty answer counts as accepted and empties it.
bool Prompts::text(QWidget* parent, const QString& caption, const QString& prompt, QString* value) {
    if (script().active) {
        record(QStringLiteral("text"), caption, prompt);
        const QVariant answer = nextAnswer();
        if (!answer.isValid())
            return false;
        *value = answer.toString();
        return true;
    }
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    // Set before the loop below, which can only reach a label that already exists.
    dialog.setLabelText(prompt);
    // The dialog offers no text format of its own; its one label is the prompt.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(*value);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *value = dialog.textValue();
    return true;
}

QString Prompts::openFile(QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter) {
    if (script().active) {
        // The entry's text is the filter here, while saveFile() records the proposed path.
        record(QStringLiteral("openFile"), caption, filter);
        return nextAnswer().toString();
    }
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString Prompts::saveFile(QWidget* parent, const QString& caption, const QString& path,
                          const QString& filter) {
    if (script().active) {
        record(QStringLiteral("saveFile"), caption, path);
        return nextAnswer().toString();
    }
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}

// colour is the initial selection as well as the result, so it must not be null; cancelling leaves
// it unchanged.
bool Prompts::colour(QWidget* parent, const QString& caption, QColor* colour,
                     const QList<QColor>& customColours) {
    if (script().active) {
        record(QStringLiteral("colour"), caption, colour->name());
        const QVariant answer = nextAnswer();
        if (!answer.isValid())
            return false;
        *colour = answer.value<QColor>();
        return true;
    }
    // The custom slots belong to QColorDialog as a whole, not to this call. Colours beyond
    // customCount() are dropped, and a shorter list leaves the remaining slots as they were.
    for (int i = 0; i < customColours.size() && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, customColours[i]);
    const QColor chosen = QColorDialog::getColor(*colour, parent, caption);
    if (!chosen.isValid())
        return false;
    *colour = chosen;
    return true;
}

// Starts afresh even if a script is already running: leftover answers and both records are
// discarded.
void Prompts::startScript(const QVariantList& answers) {
    script().active = true;
    script().answers = answers;
    script().shown.clear();
    script().unanswered.clear();
}

// Appends behind the answers still waiting and does not switch scripting on by itself.
void Prompts::addAnswers(const QVariantList& answers) {
    script().answers += answers;
}

// Both records survive for inspection, but the leftover answers go, so answersLeft() has to be
// read before this call.
void Prompts::stopScript() {
    script().active = false;
    script().answers.clear();
}

bool Prompts::scripted() {
    return script().active;
}

// A reference to the live list: later prompts, clearShown() and startScript() change what the
// caller sees.
const QList<Prompts::Shown>& Prompts::shown() {
    return script().shown;
}

// Leaves the unanswered questions and the waiting answers alone.
void Prompts::clearShown() {
    script().shown.clear();
}

const QList<Prompts::Shown>& Prompts::unanswered() {
    return script().unanswered;
}

int Prompts::answersLeft() {
    return int(script().answers.size());
}

} // namespace ww
