#include "Befehle.h"

#include "Buch.h"
#include "buch/Session.h"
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
        // Depot and watchlist one after the other, as their two pages do: the
        // ids of the two tables would mix in one run.
        const KursLauf depot = kurseAktualisieren(db, server, KursBestand::Depot);
        // The stored valuation followed the new prices as they were stored.
        const DepotUebersicht u = depotUebersichtLesen(db, Clock::today());
        const KursLauf watchlist = kurseAktualisieren(db, server, KursBestand::Watchlist);

        k.out << "Depot: " << depot.ergebnisse.size() << " von " << depot.anzahl
              << " Kursen aktualisiert, Marktwert " << betragText(u.marktwert) << ".\n"
              << "Watchlist: " << watchlist.ergebnisse.size() << " von " << watchlist.anzahl
              << " Kursen aktualisiert." << Qt::endl;
        const QList<KursFehler> fehlerliste = depot.fehler + watchlist.fehler;
        if (fehlerliste.isEmpty())
            return Erfolg;
        k.err << alsZeilen(kursFehlerText(fehlerliste)) << Qt::endl;
        return Teilweise;
    } catch (const DbError& e) {
        return dbFehler(k, e);
    }
}

} // namespace ww::cli
