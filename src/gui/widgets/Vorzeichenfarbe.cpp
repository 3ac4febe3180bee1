/*
 * Maps signed figures to text colours and writes or reads such a colour in a widget's palette. The
 * choosing functions differ in whether the exact or the rounded value decides, and in whether zero
 * is green or black.
 */
#include "widgets/Vorzeichenfarbe.h"

#include "common/Formats.h"
#include "common/Money.h"
#include "depot/Valuation.h"

#include <QPalette>
#include <QWidget>

namespace ww {

QColor vorzeichenfarbe(double wert) {
    return istGruen(wert) ? kGewinnGruen : kVerlustRot;
}

QColor gezeigteVorzeichenfarbe(double wert, int dezimalen) {
    return showsMinus(wert, dezimalen) ? kVerlustRot : kGewinnGruen;
}

QColor centfarbeMitNull(double wert) {
    // Rounding comes before the comparison, so 0.004 counts as zero and stays black, while 0.006
    // becomes 0.01 and turns green.
    const double gezeigt = roundDecimals(wert, 2);
    if (gezeigt > 0)
        return kGewinnGruen;
    return gezeigt < 0 ? kVerlustRot : QColor(Qt::black);
}

QColor verlustfarbe(double wert) {
    return wert < 0 ? kVerlustRot : QColor(Qt::black);
}

void setzeTextfarbe(QWidget* widget, const QColor& farbe) {
    QPalette p = widget->palette();
    // A field draws with Text, a label with WindowText: the widget knows its own.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, widget->foregroundRole(), farbe);
    widget->setPalette(p);
}

QColor textfarbe(const QWidget* field) {
    // This matches setzeTextfarbe only for widgets whose foreground role is Text.
    return field->palette().color(QPalette::Active, QPalette::Text);
}

} // namespace ww
