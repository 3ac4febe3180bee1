/*
 * Values the depot as of today and prints the result to the console, either as an overview with an
 * aligned table or as semicolon-separated rows. The command takes its switches, opens the book,
 * runs the valuation, and only then reads the positions that both forms print. The rates of return
 * are optional: they travel as a pointer to a hash keyed by depot id, and a null pointer leaves
 * their columns out. Table and CSV share one column list, so their order and titles stay the same.
 * A database error on the way ends the command with the code from dbFehler.
 */
#include "Befehle.h"

#include "Buch.h"
#include "common/Clock.h"
#include "common/Formats.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "depot/DepotAnzeige.h"
#include "depot/DepotRows.h"
#include "depot/Valuation.h"
#include "rendite/DepotRendite.h"
#include "rendite/PositionsRendite.h"
#include "rendite/RenditeZeitraum.h"
#include "settings/Optionen.h"

#include <QHash>

namespace ww::cli {

namespace {

// The columns a reader of the valuation needs; the check box and the id stay out.
const int kSpalten[] = {DS_Wertpapier,    DS_Typ,       DS_ISIN,      DS_DepotProzent, DS_Stueck,
                        DS_Kaufkurs,      DS_Kaufpreis, DS_SL,        DS_Kurs,         DS_Marktwert,
                        DS_VortagProzent, DS_GV,        DS_GVProzent, DS_Kurszeit,     DS_Broker};

// The rate of each position by its depot id; empty without --rendite.
using Renditen = QHash<qint64, PositionsRendite>;

// Title and value fill 26 and 20 characters, so values end at column 46. Longer texts are not cut;
// they push the line wider.
void zeileAusgeben(QTextStream& out, const QString& titel, const QString& wert) {
    out << titel.leftJustified(26) << wert.rightJustified(20) << '\n';
}

void uebersichtAusgeben(const DepotUebersicht& u, QTextStream& out) {
    const auto zeile = [&out](const QString& titel, const QString& wert) { zeileAusgeben(out, titel, wert); };
    out << u.datumZeile << "\n\nDepotübersicht\n";
    zeile(QStringLiteral("Kapitaleinlage:"), betragText(u.kapitaleinlage));
    zeile(QStringLiteral("Abgeführte Steuern:"), betragText(u.steuern));
    zeile(QStringLiteral("Gebühren:"), betragText(u.gebuehren));
    zeile(QStringLiteral("Zinsen:"), betragText(u.zinsen));
    zeile(QStringLiteral("Investiertes Kapital:"), betragText(u.investiert));
    zeile(QStringLiteral("Gewinn/Verlust:"), betragText(u.gewinnVerlust));
    zeile(QStringLiteral("Dividenden:"), betragText(u.dividenden));
    zeile(QStringLiteral("GV gesamt:"), betragText(u.gvGesamt));
    zeile(QStringLiteral("Rendite:"), formatPercentGrouped(u.rendite));
    zeile(QStringLiteral("Kontenstand (Cash):"), betragText(u.kontenstand));
    out << "\nAktives Depot\n";
    zeile(QStringLiteral("Investiertes Kapital:"), betragText(u.investiertAktiv));
    zeile(QStringLiteral("Marktwert:"), betragText(u.marktwert));
    zeile(QStringLiteral("Cashquote:"), formatPercentGrouped(u.cashquote));
    zeile(QStringLiteral("Depot & Konten:"), formatEuro(u.depotUndKonten));
    zeile(QStringLiteral("Gewinn/Verlust:"), betragText(u.gvAktiv));
    zeile(QStringLiteral("Gewinn/Verlust %:"), formatPercentGrouped(u.gvpAktiv));
    zeile(QStringLiteral("Positionsanzahl:"), QString::number(u.positionen));
    out << '\n';
}

// Aligned columns: text columns to the left, figures to the right.
void tabelleAusgeben(const QVector<DepotPosition>& positionen, const Renditen* renditen, QTextStream& out) {
    // The header is row 0 of the same list, so it counts towards the column widths and is aligned
    // like the figures below it.
    QList<QStringList> zeilen;
    QStringList kopf;
    for (int s : kSpalten)
        kopf << depotSpaltentitel(s);
    // This column has no entry in kSpalten; its index equals the size of that array, which the
    // alignment below has to allow for.
    if (renditen)
        kopf << QStringLiteral("IZF");
    zeilen << kopf;
    for (const DepotPosition& p : positionen) {
        QStringList z;
        for (int s : kSpalten)
            z << depotZelle(p, s);
        if (renditen) {
            // value() gives a default-constructed entry for an id without a rate and adds nothing
            // to the hash.
            const PositionsRendite r = renditen->value(p.id);
            z << renditeMitZeitraum(r.izfZeitraum, r.haltedauerTage);
        }
        zeilen << z;
    }
    // Each column becomes as wide as its longest cell: with cells of 4, 12 and 9 characters, all
    // are padded to 12.
    QList<qsizetype> breite(kopf.size(), 0);
    for (const QStringList& z : zeilen)
        for (qsizetype i = 0; i < z.size(); ++i)
            breite[i] = std::max(breite[i], z[i].size());
    const auto links = [](int s) {
        return s == DS_Wertpapier || s == DS_Typ || s == DS_ISIN || s == DS_Broker;
    };
    for (const QStringList& z : zeilen) {
        QStringList teile;
        // The index test must come before links(), since the added IZF column would read past the
        // end of kSpalten. That column falls through to right alignment.
        for (qsizetype i = 0; i < z.size(); ++i)
            teile << (i < qsizetype(std::size(kSpalten)) && links(kSpalten[i])
                          ? z[i].leftJustified(breite[i])
                          : z[i].rightJustified(breite[i]));
        // Without rates the last column is the left-aligned broker, whose padding would otherwise
        // leave spaces at the line end.
        out << teile.join(QStringLiteral("  ")).trimmed() << '\n';
    }
}

// Semicolons and the German decimal comma without grouping; a text holding
// a semicolon or quote is quoted.
QString csvFeld(const DepotPosition& p, int s) {
    // The price time counts as text here although the table aligns it to the right: it is written
    // as displayed, not turned into a number.
    const bool text = s == DS_Wertpapier || s == DS_Typ || s == DS_ISIN || s == DS_Broker || s == DS_Kurszeit;
    if (!text) {
        // Figures come from the raw value, not the display cell. The decimals of a quantity depend
        // on the type of security, those of other columns on the column alone.
        const int stellen = s == DS_Stueck ? quantityDecimals(p.typ) : depotDezimalen(s);
        return formatNumber(depotWert(p, s).toDouble(), stellen, false);
    }
    QString t = depotZelle(p, s);
    // Inner quotes are doubled before the outer ones are added: A;"B" becomes "A;""B""".
    if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')))
        t = QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return t;
}

void csvAusgeben(const QVector<DepotPosition>& positionen, const Renditen* renditen, QTextStream& out) {
    QStringList kopf;
    for (int s : kSpalten)
        kopf << depotSpaltentitel(s);
    // Three titles here match the three fields appended per row below; change both together, or
    // the columns shift.
    if (renditen)
        kopf << QStringLiteral("IZF %") << QStringLiteral("IZF Zeitraum %") << QStringLiteral("IZF Tage");
    out << kopf.join(QLatin1Char(';')) << '\n';
    for (const DepotPosition& p : positionen) {
        QStringList z;
        for (int s : kSpalten)
            z << csvFeld(p, s);
        if (renditen) {
            // The annual rate and the return of the holding period in
            // percent with the decimal comma, and the period's days; empty
            // when there is no rate.
            const PositionsRendite r = renditen->value(p.id);
            // The rate is stored as a fraction: 0.0534 becomes 5,34. A rate that can't be computed
            // gives an empty field, which keeps the number of fields per row constant.
            const auto prozent = [](const Rendite& x) {
                return x.berechenbar ? formatNumber(x.wert * 100, 2, false) : QString();
            };
            z << prozent(r.izf) << prozent(r.izfZeitraum)
              << (r.izfZeitraum.berechenbar ? QString::number(r.haltedauerTage) : QString());
        }
        out << z.join(QLatin1Char(';')) << '\n';
    }
}

// The depot's rates below the table: IZF of deposits, withdrawals and the
// value of depot and accounts today; TTWROR over the recorded history.
void depotRenditeAusgeben(Database& db, const DepotUebersicht& u, const QDate& heute, QTextStream& out) {
    out << "\nRendite\n";
    bool mitZahlungen = false;
    // The call also fills mitZahlungen, which depotIzfText needs for its wording, so it has to run
    // first.
    const Zinsfuss z = depotZinsfuss(db, heute, u.depotUndKonten, ohneTagImCash(db), &mitZahlungen);
    zeileAusgeben(out, QStringLiteral("IZF Depot:"), depotIzfText(z, mitZahlungen));
    const TtwrorErgebnis t = depotTtwror(db, QString());
    zeileAusgeben(out, QStringLiteral("TTWROR:"), depotTtwrorText(t));
    if (!t.datenVorhanden)
        return;
    // A calendar year's own return, never annualised.
    for (const TtwrorJahr& j : t.jahre)
        zeileAusgeben(out, QStringLiteral("TTWROR %1:").arg(j.jahr), renditeText(j.rendite));
    // Reached only with recorded data, as the start and end dates come from that history.
    zeileAusgeben(out, QStringLiteral("Zeitraum:"),
                  formatDate(t.von) + QStringLiteral(" - ") + formatDate(t.bis));
}

} // namespace

int befehlBewertung(QStringList args, Konsole& k) {
    const bool csv = schalterNehmen(args, QStringLiteral("--csv"));
    const bool mitRendite = schalterNehmen(args, QStringLiteral("--rendite"));
    // The valuation is stored when the book is free; beside a running program it is only shown.
    OffenesBuch buch;
    if (const int ende = befehlsBuch(args, k, Zugriff::SchreibenSonstLesen, &buch); ende != Erfolg)
        return ende;
    // Borrowed from buch, which has to stay alive until the last query below.
    Database* db = buch.db.get();
    try {
        // Taken once, so that valuation and rates use the same day even if midnight passes during
        // the run.
        const QDate heute = Clock::today();
        // Runs before the positions are read, so that the rows listed include what the valuation
        // stores.
        const DepotUebersicht u = depotBewerten(*db, gschwelleMitDividenden(*db), heute);
        const QVector<DepotPosition> positionen = depotPositionen(*db);
        Renditen renditen;
        if (mitRendite)
            for (const PositionsRendite& r : positionsRenditen(*db, heute))
                renditen.insert(r.depotId, r);
        // Null means the switch was not given. An empty hash with the switch set still prints the
        // rate columns.
        const Renditen* spalte = mitRendite ? &renditen : nullptr;
        if (csv) {
            // The overview and the depot's own rates are left out here, so the output stays one
            // header followed by one row per position.
            csvAusgeben(positionen, spalte, k.out);
        } else {
            uebersichtAusgeben(u, k.out);
            tabelleAusgeben(positionen, spalte, k.out);
            if (mitRendite)
                depotRenditeAusgeben(*db, u, heute, k.out);
        }
        k.out.flush();
    } catch (const DbError& e) {
        // The overview and table may already be written when the depot's rates fail, so the exit
        // code tells success, not the presence of output.
        return dbFehler(k, e);
    }
    return Erfolg;
}

} // namespace ww::cli
