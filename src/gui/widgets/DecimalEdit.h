#pragma once

#include <QLineEdit>

namespace ww {

// A decimal field: no arrows, "," as separator, a fixed number of decimals.
// The value is always read back as the field displays it. It reads the
// German forms a user types or pastes ("1.234,56", "12,50 €", "12.5"); a
// paste, leaving the field, and Enter on an ambiguous "1.234" show the text
// in the field's own form ("1234,00") before the value is used. Only values
// that can be stored sensibly can be typed: finite, and no larger than the
// bound (amounts, with two decimals, 10^13; quantities and rates 10^12).
class DecimalEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit DecimalEdit(const QString& objectName, int decimals, QWidget* parent = nullptr);

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    // The displayed value (rounded to the decimals).
    double value() const;
    void setValue(double value);
    // The largest magnitude the field accepts.
    double grenze() const { return m_grenze; }
    // Turns a negative entry positive whenever the field is left.
    void setPositiveOnLeave(bool on) { m_positiveOnLeave = on; }
    // The field's own text for a value: "1234,50".
    QString feldtext(double value) const;
    // The text before the edit being checked (for the validator).
    const QString& bisherigerText() const { return m_bisher; }

Q_SIGNALS:
    // The field was left (after its text was normalised).
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void normalise();
    // Whether the text stands for one value as it is: not "1.234", not "1.234.".
    bool eindeutig() const;
    QString m_bisher;
    int m_decimals;
    double m_grenze;
    bool m_positiveOnLeave = false;
};

} // namespace ww
