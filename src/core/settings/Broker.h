#pragma once

#include <QList>
#include <QString>

namespace ww {

class Database;

struct Broker {
    qint64 id = 0;
    bool standard = false;
    QString name;
};

// All brokers ordered by name, case ignored.
QList<Broker> brokerListe(Database& db);
QStringList brokerNamen(Database& db);
// The standard broker's name; empty when there is none.
QString standardBroker(Database& db);

// Adds a broker. The first broker always becomes the standard; a new
// standard takes the mark from the old one. Returns the new id.
// The same as undoable changes: "Broker anlegen", "Standardbroker",
// "Broker löschen".
qint64 brokerAnlegen(Database& db, const QString& name, bool standard);

// The tick of the "Standard" box: ticking moves the mark to this broker,
// clearing it is refused (the broker stays the standard).
void brokerStandardSetzen(Database& db, qint64 id, bool angehakt);

void brokerLoeschen(Database& db, qint64 id);

} // namespace ww
