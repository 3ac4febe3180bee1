#pragma once

#include "common/DisplayScale.h"
#include "settings/Farben.h"

#include <QColor>
#include <QHash>
#include <QObject>

namespace ww {

inline QColor toQColor(Farbwert bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
inline Farbwert toFarbwert(const QColor& c) {
    return Farbwert(c.red()) | Farbwert(c.green()) << 8 | Farbwert(c.blue()) << 16;
}

// The colours every grid paints with: the current colour scheme and the
// colour of each security type. One instance for the run of the program.
class Appearance final : public QObject {
    Q_OBJECT
public:
    static Appearance& instance();

    const Farbschema& scheme() const { return m_scheme; }
    void setScheme(const Farbschema& scheme);

    // The colour of a type; invalid when the type has no swatch.
    QColor typeColour(const QString& typ) const { return m_typeColours.value(typ); }
    void setTypeColour(const QString& typ, const QColor& colour);
    // The seven types that have a swatch.
    static bool hasSwatch(const QString& typ);

    // The screen's scale, fixed at start-up. The toolkit already scales by the
    // device pixel ratio; grids apply only the rest of the factor.
    void setDisplay(const DisplayScale& scale, double devicePixelRatio);
    double gridFactor() const { return m_display.factor / m_devicePixelRatio; }
    // Edge of the small grid and legend icons in device-independent pixels:
    // the density class's size, less what the toolkit scales by itself.
    int iconSize() const;

Q_SIGNALS:
    void schemeChanged();
    void typeColoursChanged();
    void displayChanged();

private:
    Appearance();
    Farbschema m_scheme;
    QHash<QString, QColor> m_typeColours;
    DisplayScale m_display;
    double m_devicePixelRatio = 1.0;
};

} // namespace ww
