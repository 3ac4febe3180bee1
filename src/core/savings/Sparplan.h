#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace ww {

class Database;

// A plan runs on a day of the month every month has: 1 to 28.
inline constexpr int kLetzterPlanTag = 28;
inline bool planTagGueltig(int tag) {
    return tag >= 1 && tag <= kLetzterPlanTag;
}

// The three states of a plan, stored as 0, 1, 2 in sparplan.status. Any
// other stored number keeps its value: it is none of the three and counts as
// ended.
enum class SparStatus : int { Aktiv = 0, Pausiert = 1, Beendet = 2 };

// The state of a stored number, and the number stored for a state.
inline SparStatus sparStatusAusZahl(int zahl) {
    return static_cast<SparStatus>(zahl);
}
inline int sparStatusZahl(SparStatus status) {
    return static_cast<int>(status);
}

// One plan. The stored date texts are read into dates when the row is
// loaded; an invalid date is "no date" (empty, or 1980-01-01).
struct Sparplan {
    qint64 id = 0;
    QString wp;
    QString typ;
    QString isin;
    QString intervall;
    QString tag; // " 01." for day 1
    double betrag = 0;
    QDate datumNeu;
    QDate datumAlt;
    double betragGesamt = 0;
    QDate datumErste;
    SparStatus status = SparStatus::Aktiv;
    QString broker;
};

// A stored plan date; invalid for an empty text and for 1980-01-01, which
// both mean "no date" (1980-01-01 is the lowest date the pickers hold).
QDate sparDatum(const QString& stored);

// The day list of the dialogs: " 01." to " 25.".
const QStringList& sparTage();
// The interval list: "monatlich" to "jährlich".
const QStringList& sparIntervalle();
// The execution day of a stored day text (" 05." gives 5); 0 when the text
// holds no day.
int sparTagZahl(const QString& tag);
// Months between two executions; 0 for an unknown interval text.
int intervallMonate(const QString& intervall);

// Every plan in the order of the page: active, paused, ended; within a state
// by next date, then by security name, case ignored.
QVector<Sparplan> sparplanListe(Database& db);
std::optional<Sparplan> sparplanLaden(Database& db, qint64 id);

} // namespace ww
