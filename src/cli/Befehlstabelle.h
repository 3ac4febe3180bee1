#pragma once

#include "Konsole.h"

#include <span>

namespace ww::cli {

// One command of the tool. aufruf is its synopsis; the options and arguments
// it takes are read from there, so --help, the manual page and the shell
// completion cannot drift apart.
struct Befehl {
    const char* name;
    int (*ausfuehren)(QStringList, Konsole&);
    const char* aufruf;
    const char* hilfe;
};

// An option and what it does, for every command that names it.
struct Option {
    const char* name;
    const char* wert; // the placeholder of its value; nullptr for a flag
    const char* text;
};

struct EndeCode {
    Ende code;
    const char* kurz; // for the one line of --help
    const char* text;
};

std::span<const Befehl> befehle();
std::span<const Option> optionen();
std::span<const EndeCode> endeCodes();
const Befehl* befehlSuchen(const QString& name);
const Option* optionSuchen(const QString& name);

// What holds for every command (the paragraphs at the top of --help).
QString allgemeinerText();
// "Ende 0: Erfolg, 1: Fehler, …".
QString endeZeile();

// The options of a command's synopsis ("--db", "--force", …), in order.
QStringList optionenVon(const Befehl& b);
// The placeholders of its arguments ("ART", "DATEI", "[N]" as "N"), in order.
QStringList argumenteVon(const Befehl& b);

} // namespace ww::cli
