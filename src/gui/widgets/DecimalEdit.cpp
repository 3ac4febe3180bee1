#include "widgets/DecimalEdit.h"

#include "common/Formats.h"

#include <QRegularExpressionValidator>

namespace ww {

DecimalEdit::DecimalEdit(const QString& objectName, int decimals, QWidget* parent)
    : QLineEdit(parent), m_decimals(decimals) {
    setObjectName(objectName);
    setAlignment(Qt::AlignRight);
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*,?[0-9]*")), this));
    setValue(0);
}

void DecimalEdit::setDecimals(int decimals) {
    const double v = value();
    m_decimals = decimals;
    setValue(v);
}

double DecimalEdit::value() const {
    const double raw = parseGermanNumber(text());
    return fixedText(raw, m_decimals).toDouble();
}

void DecimalEdit::setValue(double value) {
    setText(formatNumber(value, m_decimals, false));
}

void DecimalEdit::normalise() {
    double v = value();
    if (m_positiveOnLeave && v < 0)
        v = -v;
    setValue(v);
}

void DecimalEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    normalise();
    Q_EMIT left();
}

} // namespace ww
