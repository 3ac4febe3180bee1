#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace ww {

// Every message box, question, text input and file or colour dialog of the
// program. Tests switch on scripting: nothing is shown, each call is
// recorded, and questions take their answers from the script in order.
class Prompts final {
public:
    struct Shown {
        // "info", "error", "warning", "ask", "confirm", "text", "openFile", "saveFile", "colour"
        QString kind;
        QString caption;
        QString text;
    };

    static void info(QWidget* parent, const QString& caption, const QString& text,
                     const QString& button = QStringLiteral("OK"));
    static void error(QWidget* parent, const QString& caption, const QString& text,
                      const QString& button = QStringLiteral("OK"));
    static void warning(QWidget* parent, const QString& caption, const QString& text,
                        const QString& button = QStringLiteral("OK"));
    // "Ja" / "Nein" with "Nein" the default; true only for "Ja".
    static bool ask(QWidget* parent, const QString& caption, const QString& text);
    // An explanation to go on with: information icon, "Ja" / "Abbrechen"; true only for "Ja".
    static bool confirm(QWidget* parent, const QString& caption, const QString& text);
    // Text input; false when cancelled.
    static bool text(QWidget* parent, const QString& caption, const QString& prompt, QString* value);
    // File dialogs; empty when cancelled.
    static QString openFile(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter);
    static QString saveFile(QWidget* parent, const QString& caption, const QString& path,
                            const QString& filter);
    // Colour dialog; false when cancelled. customColours may be shown as the dialog's own colours.
    static bool colour(QWidget* parent, const QString& caption, QColor* colour,
                       const QList<QColor>& customColours = {});

    // Test scripting. Answers: bool for ask, QString for text / file dialogs
    // (an invalid QVariant cancels), QColor for colour.
    static void startScript(const QVariantList& answers = {});
    static void addAnswers(const QVariantList& answers);
    static void stopScript();
    static bool scripted();
    static const QList<Shown>& shown();
    static void clearShown();
    // Questions asked while the script had no answer left (they were answered
    // "Nein" / cancelled), and prepared answers nobody asked for.
    static const QList<Shown>& unanswered();
    static int answersLeft();
};

} // namespace ww
