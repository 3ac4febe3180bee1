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

// Creates NAME.db (".db" appended unless given) with the complete schema;
// with ersetzen an existing file is replaced only by a complete new one; with
// ini, ww.ini in the current folder names it as the active database.
// Returns the file name, or empty after a message on err.
QString neueDatenbank(QString name, bool ersetzen, bool ini, Konsole& k);

// The words ART of export takes; import also takes "kurshistorie".
QStringList csvArten(bool mitKurshistorie);

} // namespace ww::cli
