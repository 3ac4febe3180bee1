#pragma once

#include <QString>

namespace ww::app {

// The text of "wertwacht --help".
QString hilfeText();
// The manual page wertwacht(1) in roff, made at build time ("wertwacht --man").
QString handbuchSeite();

} // namespace ww::app
