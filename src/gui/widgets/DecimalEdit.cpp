#include "widgets/DecimalEdit.h"

#include "common/Eingabefehler.h"
#include "common/Formats.h"

#include <QRegularExpression>
#include <QValidator>

namespace ww {

namespace {

// Digits with an optional sign and one decimal comma, and a value no larger
// than the field's bound: a keystroke or paste beyond it is refused.
class DecimalValidator final : public QValidator {
public:
    DecimalValidator(const DecimalEdit* field, QObject* parent) : QValidator(parent), m_field(field) {}

    State validate(QString& input, int&) const override {
        static const QRegularExpression form(QStringLiteral("^-?[0-9]*,?[0-9]*$"));
        if (!form.match(input).hasMatch())
            return Invalid;
        bool ok = false;
        const double v = parseGermanNumber(input, &ok);
        if (ok && !imBereich(v, m_field->grenze()))
            return Invalid;
        return Acceptable;
    }

private:
    const DecimalEdit* m_field;
};

} // namespace

DecimalEdit::DecimalEdit(const QString& objectName, int decimals, QWidget* parent)
    : QLineEdit(parent), m_decimals(decimals),
      // Two decimals mark an amount; quantities and rates have four or more.
      m_grenze(decimals <= 2 ? kGrenzeBetrag : kGrenzeKurs) {
    setObjectName(objectName);
    setAlignment(Qt::AlignRight);
    setValidator(new DecimalValidator(this, this));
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
