/*
 * Creates a new database through neuesBuch and prints the name it returns, with .db added where
 * missing.
 */
#include "Befehle.h"

#include "Buch.h"

namespace ww::cli {

int befehlInit(QStringList args, Konsole& k) {
    QString name;
    if (const int ende = neuesBuch(args, k, &name); ende != Erfolg)
        return ende;
    k.out << "Die DB mit dem Namen \"" << name << "\" wurde erfolgreich erstellt!" << Qt::endl;
    return Erfolg;
}

} // namespace ww::cli
