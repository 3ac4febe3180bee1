#include "Guard.h"

#include "db/DbError.h"
#include "Prompts.h"

#include <QApplication>

namespace ww {

bool guarded(QWidget* parent, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const DbError& e) {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        Prompts::error(parent, QStringLiteral("Wertwacht"), e.message());
    } catch (const std::exception& e) {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        Prompts::error(parent, QStringLiteral("Wertwacht"), QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace ww
