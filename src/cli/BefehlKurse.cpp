#include "Befehle.h"

#include "app/Session.h"
#include "Buch.h"
#include "common/Clock.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/DbMeldung.h"
#include "depot/Valuation.h"
#include "prices/Kursaktualisierung.h"
#include "settings/Internet.h"
#include "settings/Optionen.h"

#include <QDir>

namespace ww::cli {

int befehlKurse(QStringList args, Konsole& k) {
    OffenesBuch buch;
    if (const int ende = befehlsBuch(args, k, Zugriff::Schreiben, &buch); ende != Erfolg)
        return ende;
    Database& db = *buch.db;
    // The servers of ww.ini in the current folder; without one the public sites.
    const InternetEinstellungen server = internetEinstellungen(Session(QDir::currentPath()).iniPath());
    try {
        const QVector<KursZiel> depotZiele = depotKursZiele(db);
        const QVector<KursZiel> watchlistZiele = watchlistKursZiele(db);
        // Depot and watchlist one after the other, as their two pages do: the
        // ids of the two tables would mix in one run.
        const KursLauf depot = kurseAbrufen(server, depotZiele);
        depotKurseSpeichernAlsAenderung(db, depot.ergebnisse);
        // As on the depot page, the stored valuation follows the new prices.
        const DepotUebersicht u = depotBewerten(db, gschwelleMitDividenden(db), Clock::today());
        const KursLauf watchlist = kurseAbrufen(server, watchlistZiele);
        watchlistKurseSpeichernAlsAenderung(db, watchlist.ergebnisse);

        k.out << "Depot: " << depot.ergebnisse.size() << " von " << depotZiele.size()
              << " Kursen aktualisiert, Marktwert " << betragText(u.marktwert) << ".\n"
              << "Watchlist: " << watchlist.ergebnisse.size() << " von " << watchlistZiele.size()
              << " Kursen aktualisiert." << Qt::endl;
        const QList<KursFehler> fehlerliste = depot.fehler + watchlist.fehler;
        if (fehlerliste.isEmpty())
            return Erfolg;
        k.err << alsZeilen(kursFehlerText(fehlerliste)) << Qt::endl;
        return Teilweise;
    } catch (const DbError& e) {
        return fehler(k, dbFehlerMeldung(e));
    }
}

} // namespace ww::cli
