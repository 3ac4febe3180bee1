#pragma once

#include <optional>
#include <QHash>
#include <QList>
#include <QString>

namespace ww {

class Database;

struct Wertpapier {
    qint64 id = 0;
    QString name;
    QString isin;
    QString typ;
    QString notiz;
    bool watchlist = false;
};

// All securities ordered by name, case ignored.
QList<Wertpapier> wertpapierListe(Database& db);
int wertpapierAnzahl(Database& db);
// The same as undoable changes: "Wertpapier anlegen", "Wertpapier
// bearbeiten", "Watchlist <Name>", "Wertpapier löschen".
qint64 wertpapierAnlegen(Database& db, const QString& name, const QString& isin, const QString& typ,
                         const QString& notiz);
// Stores name, ISIN, type and note of one security as they stand.
void wertpapierAendern(Database& db, const Wertpapier& wp);
void watchlistSetzen(Database& db, qint64 id, bool aufWatchlist);
void wertpapierLoeschen(Database& db, qint64 id);

// The note of the first security (in table order) of each ISIN, for cell hints.
QHash<QString, QString> notizenNachIsin(Database& db);

// The master-data entry the "Kauf" dialog fills ISIN and type from: the first
// security of that exact name in name order.
struct WertpapierStamm {
    QString isin;
    QString typ;
};
std::optional<WertpapierStamm> wertpapierNachName(Database& db, const QString& name);

} // namespace ww
