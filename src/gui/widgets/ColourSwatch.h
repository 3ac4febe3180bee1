#pragma once

#include <QColor>
#include <QWidget>

namespace ww {

// A small rounded square filled with a colour; a press of any mouse button
// reports itself.
class ColourSwatch final : public QWidget {
    Q_OBJECT
public:
    explicit ColourSwatch(const QString& objectName, QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    QSize sizeHint() const override { return {24, 18}; }

Q_SIGNALS:
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_colour = Qt::black;
};

} // namespace ww
