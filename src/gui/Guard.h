#pragma once

#include <functional>

class QWidget;

namespace ww {

// The program's general error handler: runs work and shows the text of a
// database error (or any other exception) instead of letting it cross the
// event loop. Returns false when work failed.
bool guarded(QWidget* parent, const std::function<void()>& work);

} // namespace ww
