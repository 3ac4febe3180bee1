#pragma once

#include <QDate>
#include <QString>

namespace ww {

class Database;

// Every figure of the two summary panels of the depot page, as the
// valuation computes it. Amounts are floating-point results built from sums read as four-decimal values; the
// page shows an amount with betragText() (rounded to four decimals, then "#,0.00 €"), except depotUndKonten,
// which is formatted unrounded with formatEuro(). Percentages are shown with formatPercentGrouped(). The
// coloured figures (gvGesamt, rendite, gvAktiv, gvpAktiv) are green when istGruen(value), red otherwise.
struct DepotUebersicht {
    // Panel "Depotübersicht".
    double kapitaleinlage = 0; // E: deposits less withdrawals
    double steuern = 0;        // Tk + To − S ("Abgeführte Steuern")
    double gebuehren = 0;      // F := A − Fk
    double zinsen = 0;         // Z
    double investiert = 0;     // P ("Investiertes Kapital")
    double gewinnVerlust = 0;  // V + S
    double dividenden = 0;     // D
    double gvGesamt = 0;       // G := V + S + D − F + Z (coloured)
    double rendite = 0;        // R in percent; 0 when K − D − S − Z is 0 (coloured)
    double kontenstand = 0;    // C := K − P + V − A ("Kontenstand (Cash)")

    // Panel "Aktives Depot".
    double investiertAktiv = 0; // P
    double marktwert = 0;       // M
    double cashquote = 0;       // C / (M + C) × 100; 0 when M + C is 0
    double depotUndKonten = 0;  // M + C, not rounded to four decimals
    double gvAktiv = 0;         // U (coloured)
    double gvpAktiv = 0;        // U / P × 100; 0 when P is 0 (coloured)

    int positionen = 0; // "Positionsanzahl:"
    QString datumZeile; // "Dienstag, 15. Dezember 2026"
};

// Re-values the depot: writes marktwert, gv, gvp, dividenden,
// gschwelle and gewichtung of every position in one transaction (joining the
// caller's when one is open) and returns the panel figures. Throws DbError;
// on failure nothing of the run is kept. It also stores the day's rows of
// `depotwert` (historie/Depotwert.h). A book open for reading only gives
// the figures of depotUebersichtLesen instead.
DepotUebersicht depotBewerten(Database& db, bool gschwelleMitDividenden, const QDate& heute);

// The same figures from what the book holds, without writing anything: for
// a book that is open for reading only.
DepotUebersicht depotUebersichtLesen(Database& db, const QDate& heute);

// "dddd, dd. mmmm yyyy" with German day and month names.
QString datumZeile(const QDate& heute);

// A panel amount as shown: rounded to four decimals (ties to even), then "#,0.00 €".
QString betragText(double betrag);

// Colour rule of the signed figures: green when ≥ 0, red when < 0.
inline bool istGruen(double wert) {
    return wert >= 0;
}

} // namespace ww
