#pragma once

#include <optional>
#include <QDateTime>
#include <QString>

namespace ww {

class Database;

// What the sale dialog delivers, every number as its field displays it.
struct Verkauf {
    qint64 positionId = 0;
    QDateTime datum; // order date and time
    QString broker;
    QString wertpapier;
    QString isin;
    QString typ;
    double stueck = 0;     // S, sold
    double kurs = 0;       // K, sale rate
    double preis = 0;      // P
    double gebuehr = 0;    // G, enters no figure
    double steuern = 0;    // T
    double gv = 0;         // V, after taxes
    double gvp = 0;        // W; an empty per-cent field counts as 0
    double verfuegbar = 0; // A, the position's quantity
    double kaufkurs = 0;   // B, the position's average purchase rate
};

struct VerkaufErgebnis {
    bool vollverkauf = false; // the position was deleted
    qint64 orderId = 0;
};

// Books a sale in one transaction: deletes the position when all of it is sold,
// else reduces its quantity and purchase price (rate, fees, tranches and date
// stay); then appends the "Verkauf" order with all its values.
// Throws DbError on a database failure (nothing is written then), when the
// quantity is not above 0 or above the available one, and when the position
// no longer exists.
VerkaufErgebnis DepotVerkaufBuchen(Database& db, const Verkauf& v);

// The figures the sale dialog shows while the user types.
struct VerkaufZahlen {
    double preis = 0;          // P = K × S
    double gv = 0;             // V = K × S − B × S − T
    std::optional<double> gvp; // W = V / (B × S) × 100; empty when B × S is 0
};
// Inputs are taken as their fields display them; the results are rounded as shown.
VerkaufZahlen verkaufRechnen(double stueck, double kurs, double kaufkurs, double steuern, const QString& typ);

// Quantity check on leaving Stück or after "Alle": the message when S > A, else empty.
QString verkaufStueckPruefen(double stueck, double verfuegbar, const QString& typ);
// Check on "Speichern": the message when S ≤ 0, else empty. The dialog sets Stück to 0 after either.
QString verkaufPruefen(double stueck, const QString& typ);
inline QString verkaufMeldungstitel() {
    return QStringLiteral("Wertpapier Verkauf");
}

} // namespace ww
