#pragma once

#include <QLineEdit>

namespace ww {

// A decimal field: no arrows, "," as separator, a fixed number of decimals.
// The value is always read back as the field displays it. Only values that
// can be stored sensibly can be typed: finite, and no larger than the bound
// (amounts, with two decimals, 10^13; quantities and rates 10^12).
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
    void setGrenze(double grenze) { m_grenze = grenze; }
    // Turns a negative entry positive whenever the field is left.
    void setPositiveOnLeave(bool on) { m_positiveOnLeave = on; }

Q_SIGNALS:
    // The field was left (after its text was normalised).
    void left();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void normalise();
    int m_decimals;
    double m_grenze;
    bool m_positiveOnLeave = false;
};

} // namespace ww
