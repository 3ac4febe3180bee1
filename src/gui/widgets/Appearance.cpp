#include "widgets/Appearance.h"

#include "db/Schema.h"

#include <cmath>

namespace ww {

Appearance& Appearance::instance() {
    static Appearance a;
    return a;
}

Appearance::Appearance() {
    // Until a stored scheme is applied the grids use the standard one, so a
    // database naming an unknown scheme still gets readable grids.
    m_scheme = farbschemata().first();
    for (const QString& typ : securityTypes())
        m_typeColours.insert(typ, QColor(Qt::black));
}

void Appearance::setScheme(const Farbschema& scheme) {
    m_scheme = scheme;
    Q_EMIT schemeChanged();
}

void Appearance::setTypeColour(const QString& typ, const QColor& colour) {
    if (!hasSwatch(typ))
        return;
    m_typeColours.insert(typ, colour);
    Q_EMIT typeColoursChanged();
}

bool Appearance::hasSwatch(const QString& typ) {
    return securityTypes().contains(typ);
}

void Appearance::setDisplay(const DisplayScale& scale, double devicePixelRatio) {
    m_display = scale;
    m_devicePixelRatio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    Q_EMIT displayChanged();
}

int Appearance::iconSize() const {
    return int(std::lround(m_display.iconSize() / m_devicePixelRatio));
}

} // namespace ww
