#pragma once

#include <QIcon>
#include <QWidget>

namespace ww {

// A small icon beside a text, as in the legends under the grids: drawn from
// its SVG at the screen's pixel ratio each time it is painted (sharp on any
// screen, also after a move to another one), as large as the grids' icons.
class Symbol final : public QWidget {
    Q_OBJECT
public:
    Symbol(const QString& resource, QWidget* parent);

    const QIcon& icon() const { return m_icon; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_icon;
};

} // namespace ww
