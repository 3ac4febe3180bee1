/*
 * Bolds a widget, which must not be null, by setting back an altered copy of its font.
 */
#include "widgets/Fett.h"

#include <QFont>
#include <QWidget>

namespace ww {

void setBold(QWidget* widget) {
    QFont f = widget->font();
    f.setBold(true);
    widget->setFont(f);
}

} // namespace ww
