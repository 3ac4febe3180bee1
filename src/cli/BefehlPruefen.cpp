#include "Befehle.h"

#include "Buch.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/DbMeldung.h"
#include "db/Konsistenz.h"

namespace ww::cli {

int befehlPruefen(QStringList args, Konsole& k) {
    BuchWahl wahl;
    if (!buchWaehlen(args, k, &wahl))
        return Fehler;
    if (!args.isEmpty())
        return Aufruf;
    OffenesBuch buch = buchOeffnen(wahl, k, Zugriff::Roh);
    if (!buch)
        return Fehler;
    Database* db = buch.db.get();
    try {
        const Pruefbericht b = buchPruefen(*db);
        for (const QString& z : b.dateifehler)
            k.out << "Datei: " << z << '\n';
        for (const QString& z : b.befunde)
            k.out << z << '\n';
        if (!b.dateifehler.isEmpty()) {
            k.out.flush();
            return fehler(k, QStringLiteral("Die Datenbankdatei ist beschädigt."));
        }
        k.out << (b.ok() ? QStringLiteral("Keine Befunde: Datei und Buchhaltung sind in Ordnung.")
                         : QStringLiteral("%1 Befund(e).").arg(b.befunde.size()))
              << Qt::endl;
        return b.ok() ? Erfolg : Befunde;
    } catch (const DbError& e) {
        return fehler(k, dbFehlerMeldung(e));
    }
}

} // namespace ww::cli
