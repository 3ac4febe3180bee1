#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace ww {

class Database;

// A colour value as stored: 0xBBGGRR (0x0000FF is red).
using Farbwert = quint32;

struct StandardFarbe {
    const char* name;
    Farbwert wert;
};

// The twenty named colours in the order of the colour dialog's own colours.
const QList<StandardFarbe>& standardFarben();

// "clRed" for a named colour, else "$" + eight upper-case hex digits.
QString farbText(Farbwert wert);
// The reverse: a name, or an integer ("$" marks hexadecimal); nullopt when neither.
std::optional<Farbwert> farbWert(const QString& text);

struct Farbschema {
    QString name;
    Farbwert hintergrund = 0;  // data cells
    Farbwert alternierend = 0; // every second data row
    Farbwert kopf = 0;         // header row
    Farbwert auswahl = 0;      // selected or focused cell
};

// "Standard", "Minze", "Dunkelgrau", "Erdbeer" in this order.
const QList<Farbschema>& farbschemata();
std::optional<Farbschema> farbschema(const QString& name);

QString gespeichertesFarbschema(Database& db);
// Recorded as one undoable change, "Farbschema".
void farbschemaSpeichern(Database& db, const QString& name);

struct TypFarbe {
    QString typ;
    QString text; // as stored in typ_farbe
};

// All rows of wp_typ; the caller decides which types it knows.
QList<TypFarbe> typFarben(Database& db);
// Recorded as one undoable change, "Typfarbe <Typ>".
void typFarbeSpeichern(Database& db, const QString& typ, Farbwert wert);
// The type names offered by the dialogs, from wp_typ.
QStringList wertpapierTypen(Database& db);

} // namespace ww
