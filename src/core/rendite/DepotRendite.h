#pragma once

#include "rendite/Izf.h"
#include "rendite/Ttwror.h"

#include <map>
#include <QDate>
#include <QString>
#include <vector>

namespace ww {

class Database;

// The deposits (as money put in, < 0) and withdrawals (as money back, > 0)
// of all settlement accounts (broker empty) or of the account of that
// broker, ordered by date. The caller adds the end value (market value +
// cash) for the rate. A booking whose date is unreadable (lesbarerTag) is
// left out, as by every figure. Reads only; throws DbError.
std::vector<Zahlung> depotZahlungen(Database& db, const QString& broker);

// The same for the depot and every account at once, from one reading of the
// bookings: `alle` as depotZahlungen(db, ""), `jeKonto` as depotZahlungen(db,
// name) for each account that has any.
struct Zahlungsstroeme {
    std::vector<Zahlung> alle;
    std::map<QString, std::vector<Zahlung>> jeKonto;
};
Zahlungsstroeme zahlungsstroeme(Database& db);

// What the rows with an unreadable date add to the valuation's cash (C = K −
// P + V − A): their bookings' amounts, their orders' gains less fees; in all
// and per broker. The figures that read dates leave these rows out; a rate
// that ends in the valuation's cash takes them off it, so that such a row
// counts on neither side. Reads only; throws DbError.
struct OhneTagImCash {
    double gesamt = 0;
    std::map<QString, double> jeBroker;
    double von(const QString& broker) const;
};
OhneTagImCash ohneTagImCash(Database& db);

// The depot's IZF: all deposits and withdrawals, and at `heute` the value of
// depot and accounts (the valuation's "depotUndKonten") less ohneTag.gesamt.
// mitZahlungen (may be null): whether any deposit or withdrawal counted.
// Reads only; throws DbError.
Rendite depotIzf(Database& db, const QDate& heute, double depotUndKonten, const OhneTagImCash& ohneTag,
                 bool* mitZahlungen = nullptr);
// The same with the period from the first deposit to heute.
Zinsfuss depotZinsfuss(Database& db, const QDate& heute, double depotUndKonten, const OhneTagImCash& ohneTag,
                       bool* mitZahlungen = nullptr);
// The same from the depot's payments already read (depotZahlungen(db, "")).
Zinsfuss depotZinsfuss(std::vector<Zahlung> zahlungen, const QDate& heute, double depotUndKonten,
                       const OhneTagImCash& ohneTag, bool* mitZahlungen = nullptr);

// The depot's two rates as the page "Analyse" and the command line show
// them: "keine Daten" where the book holds no deposit or withdrawal (IZF) or
// its history fewer than two days (TTWROR), else the rate with its period.
QString depotIzfText(const Zinsfuss& z, bool mitZahlungen);
QString depotTtwrorText(const TtwrorErgebnis& t);

// The time-weighted return of the recorded history of that broker ('' = all
// brokers together): one Tageswert per depotwert row, wert = marktwert +
// cash, zufluss = einlage − the previous row's einlage (for the first row
// its einlage); a row whose date is unreadable is left out. When no order or
// booking of the broker (of its account) with a readable date lies before
// the first row, the history begins with the book and its first day is
// linked from 0; otherwise the first row is the starting value.
// A book without the history tables or with fewer than two rows gives
// datenVorhanden false. Reads only; throws DbError.
TtwrorErgebnis depotTtwror(Database& db, const QString& broker);

} // namespace ww
