#pragma once

#include <QString>

namespace ww {

// What lies at the path a file is about to be written to. A symbolic link
// counts as what it points to: a link to a regular file stands for that file
// (the file is replaced, the link stays), a link that leads nowhere is refused,
// since the new file would appear wherever it points.
enum class Ziel { Frei, Datei, Ordner, Sonderdatei, VerweisInsLeere };

Ziel schreibzielPruefen(const QString& path);

// Only a regular file is replaced by a new one; devices, folders, pipes and
// sockets are refused.
inline bool zielErsetzbar(Ziel ziel) {
    return ziel == Ziel::Frei || ziel == Ziel::Datei;
}

// The German sentence refusing a target that is not a regular file; empty when
// it may be written.
QString meldungZielKeineDatei(const QString& path, Ziel ziel);

// Why a file could not be written, read from the system's error number.
enum class Schreibfehler { KeinPlatz, KeineBerechtigung, Sonstiger };

Schreibfehler schreibfehler(int fehlernummer);

// The German sentence for the cause; for Sonstiger it carries the system's
// own text of fehlernummer.
QString schreibfehlerSatz(int fehlernummer);

} // namespace ww
