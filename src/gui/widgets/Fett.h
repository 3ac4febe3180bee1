#pragma once

class QWidget;

namespace ww {

// Draws the widget's text bold in its own font (size and family kept).
void setBold(QWidget* widget);

} // namespace ww
