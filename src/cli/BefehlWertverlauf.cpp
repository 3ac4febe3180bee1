/*
 * Recomputes the stored value history of a book and reports the progress on stderr, so that stdout
 * carries only the closing message. Errors and notes on skipped rows go to stderr as well.
 */
#include "Befehle.h"

#include "Buch.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "historie/Wertverlauf.h"

namespace ww::cli {

int befehlWertverlauf(QStringList args, Konsole& k) {
    OffenesBuch buch;
    if (const int ende = befehlsBuch(args, k, Zugriff::Schreiben, &buch); ende != Erfolg)
        return ende;
    WertverlaufErgebnis ergebnis;
    try {
        // One line on stderr, rewritten when the percentage moves on.
        int gezeigt = -1;
        // gezeigt starts at -1 so that even 0 % is printed once.
        ergebnis = wertverlaufAufbauen(*buch.db, [&](int fertig, int gesamt) {
            // Multiplied as qint64, since fertig * 100 could overflow an int. 50 of 200 days give
            // 25; a total of 0 counts as 100 and avoids the division by zero.
            const int prozent = gesamt > 0 ? int(qint64(fertig) * 100 / gesamt) : 100;
            if (prozent != gezeigt) {
                gezeigt = prozent;
                k.err << "\rWertverlauf: " << fertig << " von " << gesamt << " Tagen (" << prozent << " %)"
                      << Qt::flush;
            }
            return true;
        });
        // The progress line has no line end of its own; without this the next message would
        // continue it. If no progress was shown, no blank line appears.
        if (gezeigt >= 0)
            k.err << Qt::endl;
    } catch (const DbError& e) {
        return dbFehler(k, e);
    }
    if (const QString ausgelassen = ausgelassenText(ergebnis.uebersprungen); !ausgelassen.isEmpty())
        k.err << ausgelassen << Qt::endl;
    const QString meldung = wertverlaufMeldung(ergebnis);
    if (ergebnis.nichtsLesbar || ergebnis.geaendert)
        return fehler(k, meldung);
    if (!meldung.isEmpty())
        k.out << meldung << Qt::endl;
    else
        k.out << ergebnis.tage << " Tag(e) nachgerechnet." << Qt::endl;
    return Erfolg;
}

} // namespace ww::cli
