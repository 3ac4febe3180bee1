#pragma once

class QCoreApplication;

namespace ww {

// German throughout: Qt's own texts ("Abbrechen", file dialogs) and the
// default locale of date and number widgets.
void installGerman(QCoreApplication& app);

} // namespace ww
