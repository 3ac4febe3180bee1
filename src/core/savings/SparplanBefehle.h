#pragma once

#include "savings/SparFehler.h"

#include <QDate>
#include <QString>

namespace ww {

class Database;

// What the new-plan and change dialogs deliver, every amount as its field
// displays it.
struct SparplanEingabe {
    QString wp = {};
    QString typ = {};
    QString isin = {};
    QString intervall = {};
    QString tag = {};
    QString broker = {};
    double betrag = 0;
    QDate datumNeu = {};
    // Change dialog only. An invalid date ("kein Datum") is stored as
    // 1980-01-01, which the program reads as no date.
    double betragGesamt = 0;
    QDate datumAlt = {};
    QDate datumErste = {};
};

struct SparplanAnlegenErgebnis {
    SparFehler fehler = SparFehler::Keiner;
    qint64 id = 0;
};

// "Speichern" in the new-plan dialog: an active plan with nothing invested
// yet. Refused without a security, or with a day or interval outside the lists.
SparplanAnlegenErgebnis sparplanAnlegen(Database& db, const SparplanEingabe& e);
// "Speichern" in the change dialog: every column but the state. Refused as
// a new plan is, and for a plan that was ended or deleted meanwhile.
SparFehler sparplanAendern(Database& db, qint64 id, const SparplanEingabe& e);
// Pause and end clear the next date; only the states that allow it are changed.
SparFehler sparplanPausieren(Database& db, qint64 id);
SparFehler sparplanBeenden(Database& db, qint64 id);
// "Speichern" in the resume dialog: a paused plan becomes active with the
// new amount (above 0), interval, day and next date.
SparFehler sparplanAktivieren(Database& db, qint64 id, double betrag, const QString& intervall,
                              const QString& tag, const QDate& datumNeu);
// Deletes the plan whatever its state; PlanFehlt when there was none.
SparFehler sparplanLoeschen(Database& db, qint64 id);

// The same as undoable changes: "Sparplan anlegen", "Sparplan bearbeiten",
// "Sparplan pausieren", "Sparplan beenden", "Sparplan fortsetzen",
// "Sparplan löschen". A refusal records nothing.
// What the history calls a change of plan `id`: `was` and the plan's security.
QString sparplanBeschreibung(Database& db, const QString& was, qint64 id);

// The stored text of a plan date; "no date" as 1980-01-01.
QString sparDatumText(const QDate& d);

} // namespace ww
