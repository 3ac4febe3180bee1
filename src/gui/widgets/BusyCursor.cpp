/*
 * Pairs each override cursor pushed on Qt's stack with a count of open scopes, from which Pause
 * decides once, on construction, whether to push an arrow.
 */
#include "widgets/BusyCursor.h"

#include <QApplication>

namespace ww {

int BusyCursor::s_offen = 0;

BusyCursor::BusyCursor(Qt::CursorShape form) {
    QApplication::setOverrideCursor(form);
    ++s_offen;
}

BusyCursor::~BusyCursor() {
    --s_offen;
    QApplication::restoreOverrideCursor();
}

bool BusyCursor::aktiv() {
    return s_offen > 0;
}

BusyCursor::Pause::Pause() : m_gesetzt(aktiv()) {
    if (m_gesetzt)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

BusyCursor::Pause::~Pause() {
    if (m_gesetzt)
        QApplication::restoreOverrideCursor();
}

} // namespace ww
