#include "Befehle.h"

#include "Buch.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Konsistenz.h"
#include "db/UnlesbareDaten.h"

namespace ww::cli {

int befehlPruefen(QStringList args, Konsole& k) {
    BuchWahl wahl;
    if (!nurBuchWaehlen(args, k, &wahl))
        return Aufruf;
    // The file first, as it lies on disk: a damaged book is reported line by
    // line instead of being refused by the opening's own quick check.
    {
        const std::unique_ptr<Database> datei = dateiOeffnen(wahl, k);
        if (!datei)
            return Fehler;
        try {
            const QStringList dateifehler = dateiPruefen(*datei);
            for (const QString& z : dateifehler)
                k.out << "Datei: " << z << '\n';
            if (!dateifehler.isEmpty()) {
                k.out.flush();
                return fehler(k, QStringLiteral("Die Datenbankdatei ist beschädigt."));
            }
        } catch (const DbError& e) {
            return dbFehler(k, e);
        }
    }
    // The book's rules on the book as the program sees it: a newer one is
    // refused, an older one is checked in a migrated copy in memory.
    // The file has just passed the whole check: the opening's quick check is left out.
    OffenesBuch buch = befehlBuchOeffnen(wahl, k, Zugriff::Lesen, Dateipruefung::Erledigt);
    if (!buch)
        return Fehler;
    try {
        QStringList befunde = regelnPruefen(*buch.db);
        befunde << unlesbareDatenBefunde(*buch.db);
        for (const QString& z : befunde)
            k.out << z << '\n';
        k.out << (befunde.isEmpty() ? QStringLiteral("Keine Befunde: Datei und Buchhaltung sind in Ordnung.")
                                    : QStringLiteral("%1 Befund(e).").arg(befunde.size()))
              << Qt::endl;
        return befunde.isEmpty() ? Erfolg : Befunde;
    } catch (const DbError& e) {
        return dbFehler(k, e);
    }
}

} // namespace ww::cli
