/*
 * Draws the current colour as a bordered square and reports mouse presses and the opening keys
 * through one signal, leaving the choice of a new colour to the receiver.
 */
#include "widgets/ColourSwatch.h"

#include <QKeyEvent>
#include <QPainter>

namespace ww {

ColourSwatch::ColourSwatch(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // Reachable by keyboard: Space or Enter opens the colour dialog.
    setFocusPolicy(Qt::StrongFocus);
}

void ColourSwatch::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : QColor(Qt::gray), 1));
    p.setBrush(m_colour);
    // Moving each edge in by half a pixel keeps the one-pixel border inside the widget: 24 by 18
    // becomes 23 by 17.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void ColourSwatch::mousePressEvent(QMouseEvent*) {
    Q_EMIT pressed();
}

void ColourSwatch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Q_EMIT pressed();
    else
        QWidget::keyPressEvent(event);
}

} // namespace ww
