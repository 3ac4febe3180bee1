#include "Befehle.h"

#include "Buch.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/DbMeldung.h"
#include "historie/Wertverlauf.h"

namespace ww::cli {

int befehlWertverlauf(QStringList args, Konsole& k) {
    BuchWahl wahl;
    if (!buchWaehlen(args, k, &wahl))
        return Aufruf;
    if (!args.isEmpty())
        return Aufruf;
    OffenesBuch buch = buchOeffnen(wahl, k, Zugriff::Schreiben);
    if (!buch)
        return Fehler;
    WertverlaufErgebnis ergebnis;
    try {
        // One line on stderr, rewritten when the percentage moves on.
        int gezeigt = -1;
        ergebnis = wertverlaufAufbauen(*buch.db, [&](int fertig, int gesamt) {
            const int prozent = gesamt > 0 ? int(qint64(fertig) * 100 / gesamt) : 100;
            if (prozent != gezeigt) {
                gezeigt = prozent;
                k.err << "\rWertverlauf: " << fertig << " von " << gesamt << " Tagen (" << prozent << " %)"
                      << Qt::flush;
            }
            return true;
        });
        if (gezeigt >= 0)
            k.err << Qt::endl;
    } catch (const DbError& e) {
        return fehler(k, dbFehlerMeldung(e));
    }
    k.out << ergebnis.tage << " Tag(e) nachgerechnet." << Qt::endl;
    return Erfolg;
}

} // namespace ww::cli
