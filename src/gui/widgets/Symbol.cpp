/*
 * Paints one icon centred in its widget, with sizeHint as the one source of the edge length for
 * layout and painting alike.
 */
#include "widgets/Symbol.h"

#include "widgets/Appearance.h"

#include <QPainter>

namespace ww {

Symbol::Symbol(const QString& resource, QWidget* parent) : QWidget(parent), m_icon(resource) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&Appearance::instance(), &Appearance::displayChanged, this, [this] {
        // The fixed size policy holds the widget to its hint, so the layout must fetch the new
        // one; update repaints even when the size stays equal.
        updateGeometry();
        update();
    });
}

QSize Symbol::sizeHint() const {
    const int edge = Appearance::instance().iconSize();
    return {edge, edge};
}

void Symbol::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSize edge = sizeHint();
    // The icon engine renders at the painter's device pixel ratio.
    m_icon.paint(&painter, QRect(QPoint((width() - edge.width()) / 2, (height() - edge.height()) / 2), edge));
}

} // namespace ww
