#include "widgets/DecimalEdit.h"

#include "common/Eingabefehler.h"
#include "common/Formats.h"

#include <algorithm>
#include <QKeyEvent>
#include <QValidator>

namespace ww {

namespace {

// How many characters an edit put in: what stands between the part both
// texts begin with and the part both end with.
qsizetype eingefuegt(const QString& vorher, const QString& nachher) {
    const qsizetype n = std::min(vorher.size(), nachher.size());
    qsizetype anfang = 0;
    while (anfang < n && vorher[anfang] == nachher[anfang])
        ++anfang;
    qsizetype ende = 0;
    while (ende < n - anfang && vorher[vorher.size() - 1 - ende] == nachher[nachher.size() - 1 - ende])
        ++ende;
    return nachher.size() - anfang - ende;
}

// The German number forms (readGermanNumber), "€" the only unit, and a value
// no larger than the field's bound: a keystroke or paste beyond it is
// refused, the beginning of a number ("-", "1.234.") is let through while
// typing. Several characters put in at once (a paste, a drop) show at once
// as the value the field will store.
class DecimalValidator final : public QValidator {
public:
    DecimalValidator(const DecimalEdit* field, QObject* parent) : QValidator(parent), m_field(field) {}

    State validate(QString& input, int& pos) const override {
        const NumberReading r = readGermanNumber(input);
        if (r.state == NumberReading::State::Invalid || r.unit == u'%')
            return Invalid;
        if (r.state == NumberReading::State::Partial)
            return Intermediate;
        if (!imBereich(r.value, m_field->grenze()))
            return Invalid;
        // Set by the program (setText) the text stays as given.
        if (m_field->isModified() && eingefuegt(m_field->bisherigerText(), input) > 1) {
            input = m_field->feldtext(r.value);
            pos = int(input.size());
        }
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
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { m_bisher = text; });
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
    setText(feldtext(value));
}

QString DecimalEdit::feldtext(double value) const {
    return formatNumber(value, m_decimals, false);
}

bool DecimalEdit::eindeutig() const {
    const NumberReading r = readGermanNumber(text());
    if (r.state == NumberReading::State::Number)
        return !r.groupingGuessed;
    // "", "-": nothing typed yet, stored as 0.
    return std::none_of(text().cbegin(), text().cend(), [](QChar c) { return c.isDigit(); });
}

void DecimalEdit::normalise() {
    double v = value();
    if (m_positiveOnLeave && v < 0)
        v = -v;
    setValue(v);
}

void DecimalEdit::keyPressEvent(QKeyEvent* event) {
    // Enter saves or closes the dialog; "1.234" (1234 or 1,234?) or an
    // unfinished number is first shown as the value it stands for.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !isReadOnly() && !eindeutig()) {
        setValue(value());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DecimalEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    normalise();
    Q_EMIT left();
}

} // namespace ww
