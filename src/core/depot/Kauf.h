#pragma once

#include "common/Eingabefehler.h"

#include <QDateTime>
#include <QString>

namespace ww {

class Database;

// The three buy dialogs; they differ in their checks, captions and the price
// query flag of a new position.
enum class KaufDialog { Kauf, Zukauf, KaufOpt };

// What a buy dialog delivers, every number as its field displays it.
struct Kauf {
    QDateTime datum; // order date and time; a new position takes the date
    QString broker;
    QString wertpapier;
    QString isin; // may be empty from "Kauf (opt.)"
    QString typ;
    double stueck = 0;  // S
    double kurs = 0;    // K
    double preis = 0;   // P, as the price field shows it
    double gebuehr = 0; // G
    KaufDialog dialog = KaufDialog::Kauf;
    bool inWertpapierListe = false; // "In Wertpapier Liste übernehmen?" ("Kauf (opt.)" only)
    // An add-buy at the broker of the position it was opened for: that
    // position's id, which must still exist. 0 otherwise.
    qint64 positionId = 0;
};

struct KaufErgebnis {
    Eingabefehler fehler = Eingabefehler::Keiner; // a refused buy writes nothing
    qint64 positionId = 0;
    qint64 orderId = 0; // 0 when the caller appends the order row itself
    bool neuePosition = false;
};

// Books a buy in one transaction: extends the position of the same ISIN and
// broker or inserts a new one, appends the "Kauf" order and, for "Kauf (opt.)"
// with the box ticked, adds the security to the master data.
// A value out of range, a quantity not above 0 or a vanished add-buy position
// is refused (result.fehler) and nothing is written. Throws DbError only on a
// database failure (nothing is written then either).
// DepotKaufBuchen as one undoable change, "Kauf <Wertpapier>" or "Zukauf
// <Wertpapier>" (undo/Aenderung.h); what the dialogs call.
KaufErgebnis DepotKaufBuchen(Database& db, const Kauf& k);

// The position rule alone, for a caller that books a purchase inside its own
// transaction (the savings-plan execution). Does not open a transaction;
// on a refusal it has written nothing.
KaufErgebnis DepotPositionZubuchen(Database& db, const Kauf& k);
// Appends the "Kauf" order row of k with the given stored date text.
qint64 kaufOrderAnfuegen(Database& db, const Kauf& k, const QString& datumText);

// Decimal fields hold what they display: quantities 5 decimals (8 for
// "Krypto"), rates 4, amounts 2.
double stueckFeld(double stueck, const QString& typ);
double kursFeld(double kurs);
double betragFeld(double betrag);
// Leaving the rate field drops a minus sign.
double kursNachEingabe(double kurs);
// P = S × K as the price field shows it; the fee is never part of it.
double kaufPreis(double stueck, double kurs, const QString& typ);

// The caption of a buy dialog's messages ("Wertpapier Kauf", ...).
QString kaufMeldungstitel(KaufDialog dialog);
// The first failing check of a buy dialog's "Speichern". After a quantity
// refusal the dialog sets Stück to 0.
Eingabefehler kaufPruefen(KaufDialog dialog, const QString& broker, const QString& wertpapier,
                          const QString& typ, double stueck);
// What the booking itself refuses, whatever the caller: values not finite or
// out of range, and a quantity not above 0.
Eingabefehler kaufWertePruefen(const Kauf& k);

} // namespace ww
