/*
 * Creates, changes, pauses, ends, resumes and deletes rows of the table sparplan. Each public
 * command hands alsAenderung a history text and a lambda, and the lambda runs the matching static
 * function that holds the SQL. Input is checked first; commands that depend on the plan's stored
 * state then open a transaction, check that state and write last. A refusal therefore returns its
 * SparFehler before a row has changed. Creating a plan has no state to check, and deleting one
 * ignores it.
 */
#include "savings/SparplanBefehle.h"

#include "common/Eingabefehler.h"
#include "common/Formats.h"
#include "db/Database.h"
#include "savings/Sparplan.h"
#include "undo/Aenderung.h"

namespace ww {

namespace {

// A plan must name its security, hold an amount a field can show, and carry a
// day and an interval from which an execution can form the next date.
SparFehler eingabePruefen(const SparplanEingabe& e, bool mitGesamt) {
    if (e.wp.isEmpty())
        return SparFehler::KeinWertpapier;
    // Creating a plan passes mitGesamt as false because its INSERT does not store betragGesamt. A
    // change does write that column, so there both amounts must be in range.
    if (!imBereich(e.betrag, kGrenzeBetrag) || (mitGesamt && !imBereich(e.betragGesamt, kGrenzeBetrag)))
        return SparFehler::BetragAusserhalb;
    const int tag = sparTagZahl(e.tag);
    if (!planTagGueltig(tag))
        return SparFehler::TagUngueltig;
    // A result of 0 months marks an interval text that intervallMonate does not know. Such a plan
    // could not form a next date after an execution.
    if (intervallMonate(e.intervall) == 0)
        return SparFehler::IntervallUnbekannt;
    return SparFehler::Keiner;
}

// The stored state of a plan, or the refusal of the command in that state.
SparFehler zustandPruefen(Database& db, qint64 id, SparBefehl befehl) {
    const QVariant status = db.value(QStringLiteral("SELECT status FROM sparplan WHERE id = :ID;"),
                                     {{QStringLiteral(":ID"), id}});
    // An invalid QVariant means that no row has this id. A stored status of 0 is still a valid
    // value and goes on to sparBefehlPruefen, so testing the number instead would confuse the two
    // cases.
    if (!status.isValid())
        return SparFehler::PlanFehlt;
    return sparBefehlPruefen(befehl, sparStatusAusZahl(status.toInt()));
}

// Pausing and ending share this path and differ only in the command that is checked and the status
// that is stored.
SparFehler statusSetzen(Database& db, qint64 id, SparBefehl befehl, SparStatus neu) {
    // The transaction opens before the state is read, so the check and the UPDATE belong together.
    // The early return below leaves it without a commit, at a point where nothing has been
    // written.
    Transaction tx(db);
    const SparFehler fehler = zustandPruefen(db, id, befehl);
    if (fehler != SparFehler::Keiner)
        return fehler;
    // A paused or ended plan has no next date, so it is never due.
    db.exec(QStringLiteral("UPDATE sparplan SET status = :Status, datum_neu = :Datum_neu WHERE id = :ID;"),
            {{QStringLiteral(":Status"), sparStatusZahl(neu)},
             {QStringLiteral(":Datum_neu"), QString()},
             {QStringLiteral(":ID"), id}});
    tx.commit();
    return SparFehler::Keiner;
}

} // namespace

// Clamps to the earliest plan date: an invalid date and 1979-12-31 both become 1980-01-01, while
// 1980-01-02 is kept. Writing plan dates through this function keeps one single form of "no date"
// in the table.
QString sparDatumText(const QDate& d) {
    return storedDate(d.isValid() && d >= QDate(1980, 1, 1) ? d : QDate(1980, 1, 1));
}

static SparplanAnlegenErgebnis sparplanAnlegenSchreiben(Database& db, const SparplanEingabe& e) {
    SparplanAnlegenErgebnis result;
    result.fehler = eingabePruefen(e, false);
    if (result.fehler != SparFehler::Keiner)
        return result;
    // The status, the invested total and the last and first dates are not named here, so a new
    // plan takes them from the column defaults of the table. Changing those defaults changes what
    // a new plan starts with.
    db.exec(QStringLiteral("INSERT INTO sparplan (wp, typ, isin, betrag, intervall, datum_neu, tag, broker) "
                           "VALUES (:WP, :Typ, :ISIN, :Betrag, :Intervall, :Datum_neu, :Tag, :Broker);"),
            {{QStringLiteral(":WP"), e.wp},
             {QStringLiteral(":Typ"), e.typ},
             {QStringLiteral(":ISIN"), e.isin},
             {QStringLiteral(":Betrag"), e.betrag},
             {QStringLiteral(":Intervall"), e.intervall},
             {QStringLiteral(":Datum_neu"), sparDatumText(e.datumNeu)},
             {QStringLiteral(":Tag"), e.tag},
             {QStringLiteral(":Broker"), e.broker}});
    // Must follow the INSERT directly, since another insert on this connection would replace the
    // id.
    result.id = db.lastInsertId();
    return result;
}

// Checks the input before the stored state, so a faulty amount is reported even for a plan that
// has vanished. The status column is left out of the UPDATE; it changes only through pausing,
// ending and resuming.
static SparFehler sparplanAendernSchreiben(Database& db, qint64 id, const SparplanEingabe& e) {
    const SparFehler eingabe = eingabePruefen(e, true);
    if (eingabe != SparFehler::Keiner)
        return eingabe;
    Transaction tx(db);
    const SparFehler zustand = zustandPruefen(db, id, SparBefehl::Aendern);
    if (zustand != SparFehler::Keiner)
        return zustand;
    db.exec(QStringLiteral("UPDATE sparplan SET broker = :Broker, wp = :WP, typ = :Typ, isin = :ISIN, "
                           "betrag = :Betrag, betrag_gesamt = :Betrag_gesamt, intervall = :Intervall, "
                           "datum_neu = :Datum_neu, datum_alt = :Datum_alt, datum_erste = :Datum_erste, "
                           "tag = :Tag WHERE id = :ID;"),
            {{QStringLiteral(":Broker"), e.broker},
             {QStringLiteral(":WP"), e.wp},
             {QStringLiteral(":Typ"), e.typ},
             {QStringLiteral(":ISIN"), e.isin},
             {QStringLiteral(":Betrag"), e.betrag},
             {QStringLiteral(":Betrag_gesamt"), e.betragGesamt},
             {QStringLiteral(":Intervall"), e.intervall},
             {QStringLiteral(":Datum_neu"), sparDatumText(e.datumNeu)},
             {QStringLiteral(":Datum_alt"), sparDatumText(e.datumAlt)},
             {QStringLiteral(":Datum_erste"), sparDatumText(e.datumErste)},
             {QStringLiteral(":Tag"), e.tag},
             {QStringLiteral(":ID"), id}});
    tx.commit();
    return SparFehler::Keiner;
}

static SparFehler sparplanPausierenSchreiben(Database& db, qint64 id) {
    return statusSetzen(db, id, SparBefehl::Pausieren, SparStatus::Pausiert);
}

static SparFehler sparplanBeendenSchreiben(Database& db, qint64 id) {
    return statusSetzen(db, id, SparBefehl::Beenden, SparStatus::Beendet);
}

// Resuming replaces just the amount, interval, day and next date. Security, broker, total and the
// earlier dates stay as stored, which is why eingabePruefen with its full input is not used here.
static SparFehler sparplanAktivierenSchreiben(Database& db, qint64 id, double betrag,
                                              const QString& intervall, const QString& tag,
                                              const QDate& datumNeu) {
    if (!imBereich(betrag, kGrenzeBetrag))
        return SparFehler::BetragAusserhalb;
    // Written as a negation so that NaN is refused too: every comparison with NaN is false, and
    // betrag <= 0 would let it pass.
    if (!(betrag > 0))
        return SparFehler::BetragNichtPositiv;
    const int tagZahl = sparTagZahl(tag);
    if (!planTagGueltig(tagZahl))
        return SparFehler::TagUngueltig;
    if (intervallMonate(intervall) == 0)
        return SparFehler::IntervallUnbekannt;
    Transaction tx(db);
    const SparFehler zustand = zustandPruefen(db, id, SparBefehl::Aktivieren);
    if (zustand != SparFehler::Keiner)
        return zustand;
    // Status and next date change in one statement, because pausing had cleared the date and an
    // active plan needs one to become due.
    db.exec(QStringLiteral("UPDATE sparplan SET betrag = :Betrag, intervall = :Intervall, datum_neu = "
                           ":Datum_neu, tag = :Tag, status = :Status WHERE id = :ID;"),
            {{QStringLiteral(":Betrag"), betrag},
             {QStringLiteral(":Intervall"), intervall},
             {QStringLiteral(":Datum_neu"), sparDatumText(datumNeu)},
             {QStringLiteral(":Tag"), tag},
             {QStringLiteral(":Status"), sparStatusZahl(SparStatus::Aktiv)},
             {QStringLiteral(":ID"), id}});
    tx.commit();
    return SparFehler::Keiner;
}

static SparFehler sparplanLoeschenSchreiben(Database& db, qint64 id) {
    db.exec(QStringLiteral("DELETE FROM sparplan WHERE id = :ID;"), {{QStringLiteral(":ID"), id}});
    // The row count of the DELETE tells whether the plan existed, so no SELECT is needed
    // beforehand. It has to be read before any further statement runs.
    return db.changes() > 0 ? SparFehler::Keiner : SparFehler::PlanFehlt;
}

namespace {

// "Sparplan pausieren BASF SE": the history names the plan by its security.
QString planBeschreibung(const QString& was, const QString& wertpapier) {
    return wertpapier.isEmpty() ? was : was + QLatin1Char(' ') + wertpapier;
}

} // namespace

// A missing plan yields an empty name and the text is then `was` alone. The lookup does not fail,
// so the command itself can still answer with PlanFehlt.
QString sparplanBeschreibung(Database& db, const QString& was, qint64 id) {
    return planBeschreibung(was, db.value(QStringLiteral("SELECT wp FROM sparplan WHERE id = :ID;"),
                                          {{QStringLiteral(":ID"), id}})
                                     .toString());
}

SparplanAnlegenErgebnis sparplanAnlegen(Database& db, const SparplanEingabe& e) {
    return alsAenderung(db, planBeschreibung(QStringLiteral("Sparplan anlegen"), e.wp),
                        [&] { return sparplanAnlegenSchreiben(db, e); });
}

SparFehler sparplanAendern(Database& db, qint64 id, const SparplanEingabe& e) {
    // The text is built before alsAenderung runs the lambda, so a plan whose security is being
    // changed appears in the history under its former name.
    return alsAenderung(db, sparplanBeschreibung(db, QStringLiteral("Sparplan bearbeiten"), id),
                        [&] { return sparplanAendernSchreiben(db, id, e); });
}

SparFehler sparplanPausieren(Database& db, qint64 id) {
    return alsAenderung(db, sparplanBeschreibung(db, QStringLiteral("Sparplan pausieren"), id),
                        [&] { return sparplanPausierenSchreiben(db, id); });
}

SparFehler sparplanBeenden(Database& db, qint64 id) {
    return alsAenderung(db, sparplanBeschreibung(db, QStringLiteral("Sparplan beenden"), id),
                        [&] { return sparplanBeendenSchreiben(db, id); });
}

SparFehler sparplanAktivieren(Database& db, qint64 id, double betrag, const QString& intervall,
                              const QString& tag, const QDate& datumNeu) {
    return alsAenderung(db, sparplanBeschreibung(db, QStringLiteral("Sparplan fortsetzen"), id), [&] {
        return sparplanAktivierenSchreiben(db, id, betrag, intervall, tag, datumNeu);
    });
}

SparFehler sparplanLoeschen(Database& db, qint64 id) {
    // The name has to be fetched before the deletion, as the row that holds it is gone afterwards.
    return alsAenderung(db, sparplanBeschreibung(db, QStringLiteral("Sparplan löschen"), id),
                        [&] { return sparplanLoeschenSchreiben(db, id); });
}

} // namespace ww
