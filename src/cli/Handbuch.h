#pragma once

#include <QString>

namespace ww::cli {

struct Befehl;

// The text of "wertwacht-cli --help".
QString hilfeText();
// The text of "wertwacht-cli BEFEHL --help": synopsis, description, options.
QString befehlHilfe(const Befehl& b);

// The manual page wertwacht-cli(1) in roff, made at build time from the
// command table ("wertwacht-cli --man").
QString handbuchSeite();

// The bash completion of the tool, made at build time from the same table
// ("wertwacht-cli --bash-completion").
QString bashVervollstaendigung();

} // namespace ww::cli
