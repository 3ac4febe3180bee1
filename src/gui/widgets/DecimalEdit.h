#pragma once

#include <QLineEdit>

namespace ww {

// A decimal field: no arrows, no bounds, "," as separator, a fixed number
// of decimals. The value is always read back as the field displays it.
class DecimalEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit DecimalEdit(const QString& objectName, int decimals, QWidget* parent = nullptr);

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    // The displayed value (rounded to the decimals).
    double value() const;
    void setValue(double value);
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
    bool m_positiveOnLeave = false;
};

} // namespace ww
