/*
 * Books one execution of a savings plan as a buy: the plan's total and dates, a new order row and
 * the depot position change in one transaction. sparplanAusfuehren is the way in and runs the
 * writing function through alsAenderung. That function checks the entered figures, then the stored
 * plan, then the assembled buy, and only then writes. A refusal comes back in the result, in
 * fehler for the plan and in kaufFehler for the buy.
 */
#include "savings/SparplanAusfuehrung.h"

#include "savings/SparplanBefehle.h"

#include "common/Formats.h"
#include "common/Money.h"
#include "db/Database.h"
#include "depot/Kauf.h"
#include "savings/NaechsteAusfuehrung.h"
#include "savings/Sparplan.h"
#include "undo/Aenderung.h"

namespace ww {

SparFehler sparAusfuehrungPruefen(double kurs, double stueck) {
    // Negated rather than written as kurs <= 0, so that NaN is refused as well; the same holds for
    // stueck.
    if (!(kurs > 0))
        return SparFehler::KursNichtPositiv;
    if (!(stueck > 0))
        return SparFehler::StueckNichtPositiv;
    return SparFehler::Keiner;
}

double sparPreis(double stueck, double kurs, const QString& typ) {
    // The rate is rounded before the multiplication, the product after it. Where stueckFeld leaves
    // 2.5 as it is, a rate of 10.123456 becomes 10.12346, and 25.30865 becomes 25.31.
    return roundDecimals(stueckFeld(stueck, typ) * roundDecimals(kurs, 5), 2);
}

static SparAusfuehrungErgebnis sparplanAusfuehrenSchreiben(Database& db, const SparAusfuehrung& a) {
    SparAusfuehrungErgebnis result;
    result.fehler = sparAusfuehrungPruefen(a.kurs, a.stueck);
    if (result.fehler != SparFehler::Keiner)
        return result;

    // Opened before the plan is read, so the old total and the update built on it belong to the
    // same transaction. Only the commit at the end keeps the writes.
    Transaction tx(db);
    const std::optional<Sparplan> plan = sparplanLaden(db, a.planId);
    if (!plan) {
        result.fehler = SparFehler::PlanFehlt;
        return result;
    }
    result.fehler = sparBefehlPruefen(SparBefehl::Ausfuehren, plan->status);
    if (result.fehler != SparFehler::Keiner)
        return result;
    const int tag = sparTagZahl(plan->tag);
    if (!planTagGueltig(tag)) {
        result.fehler = SparFehler::TagUngueltig;
        return result;
    }
    const int monate = intervallMonate(plan->intervall);
    if (monate == 0) {
        result.fehler = SparFehler::IntervallUnbekannt;
        return result;
    }
    const QDate d = a.datum.date();
    // Counts from the day of this execution, not from the planned datumNeu: a monthly plan for day
    // 5 executed on 2024-01-30 is next due on 2024-02-05.
    result.naechste = naechsteAusfuehrung(d, tag, monate);

    Kauf k;
    k.datum = aufMinute(a.datum);
    k.broker = plan->broker;
    k.wertpapier = plan->wp;
    k.isin = plan->isin;
    k.typ = plan->typ;
    k.stueck = a.stueck;
    k.kurs = a.kurs;
    // Taken as passed in, not recalculated from stueck and kurs; the plan's total below grows by
    // this same figure, without gebuehr.
    k.preis = a.preis;
    k.gebuehr = a.gebuehr;
    k.dialog = KaufDialog::Kauf; // a new position is price-queried like a listed buy
    // Every check of the booking comes before the first write, so a refusal
    // leaves nothing to roll back.
    result.kaufFehler = kaufWertePruefen(k);
    if (result.kaufFehler != Eingabefehler::Keiner)
        return result;

    // The first execution sets datum_erste; later ones write the stored date back unchanged.
    const QDate erste = plan->datumErste;
    db.exec(QStringLiteral("UPDATE sparplan SET betrag_gesamt = :Betrag_gesamt, datum_neu = :Datum_neu, "
                           "datum_alt = :Datum_alt, datum_erste = :Datum_erste WHERE id = :ID;"),
            {{QStringLiteral(":Betrag_gesamt"), plan->betragGesamt + a.preis},
             {QStringLiteral(":Datum_neu"), storedDate(result.naechste)},
             {QStringLiteral(":Datum_alt"), storedDate(d)},
             {QStringLiteral(":Datum_erste"), storedDate(erste.isValid() ? erste : d)},
             {QStringLiteral(":ID"), plan->id}});
    // Uses k.datum after aufMinute, so the order row and the position booking work from the same
    // time.
    result.orderId = kaufOrderAnfuegen(db, k, storedDateTimeLong(k.datum));
    const KaufErgebnis kauf = DepotPositionZubuchen(db, k);
    result.kaufFehler = kauf.fehler;
    if (kauf.fehler != Eingabefehler::Keiner) {
        // The row this id names does not outlast the rollback, so the caller must not receive it.
        result.orderId = 0;
        // Checked above already; should the position rule refuse after all,
        // the plan update and the order row roll back with it.
        return result;
    }
    result.positionId = kauf.positionId;
    result.neuePosition = kauf.neuePosition;
    tx.commit();
    return result;
}

// The description is an argument and therefore built before alsAenderung starts, while the plan is
// still as it was before the execution.
SparAusfuehrungErgebnis sparplanAusfuehren(Database& db, const SparAusfuehrung& a) {
    return alsAenderung(db, sparplanBeschreibung(db, QStringLiteral("Sparplan ausführen"), a.planId),
                        [&] { return sparplanAusfuehrenSchreiben(db, a); });
}

} // namespace ww
