#pragma once

#include "Konsole.h"

namespace ww::cli {

// One function per command; args are the words after the command's name.
int befehlInit(QStringList args, Konsole& k);
int befehlDemo(QStringList args, Konsole& k);
int befehlBewertung(QStringList args, Konsole& k);
int befehlPruefen(QStringList args, Konsole& k);
int befehlKurse(QStringList args, Konsole& k);
int befehlExport(QStringList args, Konsole& k);
int befehlImport(QStringList args, Konsole& k);
int befehlWertverlauf(QStringList args, Konsole& k);
int befehlAenderungen(QStringList args, Konsole& k);
int befehlRueckgaengig(QStringList args, Konsole& k);

// The words ART of export takes; import also takes "kurshistorie".
QStringList csvArten(bool mitKurshistorie);

} // namespace ww::cli
