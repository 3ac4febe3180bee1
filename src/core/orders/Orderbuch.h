#pragma once

#include "common/Eingabefehler.h"
#include "common/Sortierrichtung.h"
#include "db/Fenster.h"

#include <optional>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace ww {

class Database;

// One row of `orderbuch`.
struct Order {
    qint64 id = 0;
    QString datum; // stored text: "yyyy-mm-dd hh:nn" or the long date-time form
    QString art;   // "Kauf", "Verkauf", "Einbuchung", "Ausbuchung"
    QString isin;
    QString wertpapier;
    QString typ;
    double stueck = 0;
    double kurs = 0;
    double gebuehr = 0;
    double steuern = 0;
    double preis = 0;
    double gv = 0;
    double gvp = 0; // already a percentage
    QString broker;

    QDateTime datumZeit() const;
};

// Kinds that realise nothing show no gain/loss, whatever is stored.
bool orderZeigtGewinn(const QString& art);

// The sorts the database performs; anything else is sorted in the grid.
enum class OrderSortierung { Datum, Gewinn, Prozent };

// The page's rows by date as a list read a window at a time (db/Fenster.h).
Fensterliste orderFensterliste(Sortierrichtung folge);
QVector<Order> orderFenster(Database& db, const Fensterliste& l, qint64 anzahl, qint64 erste, int n,
                            const Fensteranker* davor, const Fensteranker* danach, Fensterrand* rand);
// The ids of all orders in a sort of the database (the id settles equal values).
QVector<qint64> orderIdsSortiert(Database& db, OrderSortierung spalte, Sortierrichtung folge);
// The orders with these ids, in the order of the ids; ids no longer stored are left out.
QVector<Order> ordersMitIds(Database& db, const QVector<qint64>& ids);
// The columns the grid sorts by their text.
enum class OrderTextSpalte { Art, ISIN, Wertpapier, Typ, Broker };
// The ids of `bisher` sorted by the column's text as the grid shows it (a
// missing text as empty), case ignored; equal texts keep their order in `bisher`.
QVector<qint64> orderIdsNachText(Database& db, OrderTextSpalte spalte, const QVector<qint64>& bisher,
                                 bool aufsteigend);

// "Orderanzahl".
qint64 orderAnzahl(Database& db);

std::optional<Order> orderLesen(Database& db, qint64 id);

// Writes every column of the order with o.id; the depot is not touched.
// o.datum is stored as given (the dialog writes "yyyy-mm-dd hh:nn").
// Refused, with nothing written: values not finite or out of range
// (orderWertePruefen), and an order that no longer exists (OrderFehlt).
// The two writes of the order book as undoable changes, "Order bearbeiten"
// and "Order löschen".
Eingabefehler orderAendern(Database& db, const Order& o);
Eingabefehler orderWertePruefen(const Order& o);
// Deletes one order; the depot is not touched. False when no order has that id.
bool orderLoeschen(Database& db, qint64 id);

// The values the edit dialog was opened with; the gain of a "Verkauf" is
// recomputed from them.
struct OrderEditStart {
    double preis = 0;   // P0
    double gv = 0;      // G0
    double steuern = 0; // T0
};
struct OrderEditZahlen {
    double preis = 0;          // Stück × Kurs as displayed
    bool gewinnNeu = false;    // only "Verkauf" recomputes; other kinds keep their gain fields
    double gv = 0;             // P1 − C − Steuern, C = P0 − G0 − T0
    std::optional<double> gvp; // gv / C × 100; empty when C is 0
};
// Inputs are taken as their fields display them (a negative rate made positive
// by leaving the rate field is the caller's kursNachEingabe).
OrderEditZahlen orderNeuRechnen(const QString& art, double stueck, double kurs, double steuern,
                                const QString& typ, const OrderEditStart& start);

// The first failing check of the edit dialog's "Speichern".
Eingabefehler orderPruefen(const QString& wertpapier, double stueck, const QString& typ);
inline QString orderMeldungstitel() {
    return QStringLiteral("Order bearbeiten");
}

} // namespace ww
