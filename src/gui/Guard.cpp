#include "Guard.h"

#include "db/DbError.h"
#include "db/DbMeldung.h"
#include "Prompts.h"

#include <QApplication>
#include <QTimer>

namespace ww {

namespace {

// The error text shown during the current pass of the event loop.
QString& zuletztGezeigt() {
    static QString text;
    return text;
}

void zeigeEinmal(QWidget* parent, const QString& text) {
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // One user action often runs several guarded steps that fail for the same
    // reason (a locked or read-only book): the user is told once.
    if (!text.isEmpty() && zuletztGezeigt() == text)
        return;
    zuletztGezeigt() = text;
    Prompts::error(parent, QStringLiteral("Wertwacht"), text);
    // Cleared once control is back in the event loop, when the action is over.
    QTimer::singleShot(0, qApp, [] { zuletztGezeigt().clear(); });
}

} // namespace

bool guarded(QWidget* parent, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const DbError& e) {
        zeigeEinmal(parent, dbFehlerMeldung(e));
    } catch (const std::exception& e) {
        zeigeEinmal(parent, QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace ww
