/*
 * Writes and loads single rows of konto in two layers. The inner functions check the amounts where
 * there are any, run one statement and report the outcome as an id or a bool. The outer ones run
 * the same write inside an Aenderung, which makes it one undoable step. Inserts and full updates
 * share buchungParams, so both store amounts by the same sign rule.
 */
#include "accounts/Buchungen.h"

#include "accounts/KontoSql.h"
#include "common/Formats.h"
#include "common/Money.h"
#include "db/Database.h"
#include "undo/Aenderung.h"

namespace ww {

namespace {

// Amounts are normalised here, not by the callers: an "Auszahlung" entered as 50 is bound as -50.
// The names must match the placeholders of both the INSERT and the UPDATE.
Params buchungParams(const Buchung& b) {
    const QDate tag = b.datumAlsDatum();
    return {
        {QStringLiteral(":Datum"), tag.isValid() ? storedDate(tag) : b.datum},
        {QStringLiteral(":Buchungsart"), b.buchungsart},
        {QStringLiteral(":Kontoname"), b.kontoname},
        {QStringLiteral(":Betrag"), betragNachBuchungsart(b.buchungsart, b.betrag)},
        {QStringLiteral(":Steuern"), steuernBetrag(b.steuern)},
        {QStringLiteral(":ISIN"), b.isin},
        {QStringLiteral(":Wertpapier"), b.wertpapier},
        {QStringLiteral(":Notiz"), b.notiz},
    };
}

} // namespace

qint64 buchungEinfuegen(Database& db, const Buchung& b) {
    // Checked before any SQL runs, so a refused booking leaves the table untouched; 0 serves as
    // the refusal because the caller expects a row id.
    if (pruefeBuchungsBetraege(b) != BuchungsFehler::Keiner)
        return 0;
    db.exec(
        QStringLiteral("INSERT INTO konto (datum, buchungsart, kontoname, betrag, steuern, isin, wertpapier, "
                       "notiz) VALUES (:Datum, :Buchungsart, :Kontoname, :Betrag, :Steuern, :ISIN, "
                       ":Wertpapier, :Notiz);"),
        buchungParams(b));
    return db.lastInsertId();
}

bool buchungAendern(Database& db, const Buchung& b) {
    if (pruefeBuchungsBetraege(b) != BuchungsFehler::Keiner)
        return false;
    Params p = buchungParams(b);
    // Added only here, since the INSERT has no :ID placeholder.
    p.emplace_back(QStringLiteral(":ID"), b.id);
    db.exec(
        QStringLiteral("UPDATE konto SET datum = :Datum, buchungsart = :Buchungsart, kontoname = :Kontoname, "
                       "betrag = :Betrag, steuern = :Steuern, isin = :ISIN, wertpapier = :Wertpapier, "
                       "notiz = :Notiz WHERE id = :ID;"),
        p);
    // SQLite counts a matched row even when its values stay the same, so saving an unchanged
    // booking still gives true and 0 means that no row has this id.
    return db.changes() > 0;
}

bool buchungLoeschen(Database& db, qint64 id) {
    db.exec(QStringLiteral("DELETE FROM konto WHERE id = :ID;"), {{QStringLiteral(":ID"), id}});
    return db.changes() > 0;
}

qint64 buchungNeuErfassen(Database& db, const Buchung& b) {
    // The Aenderung must exist before the write and be committed after it; an exception from the
    // write skips the commit. A refused booking reaches the commit too, with nothing written.
    Aenderung a(db, QStringLiteral("Neue Buchung"));
    const qint64 id = buchungEinfuegen(db, b);
    a.commit();
    return id;
}

bool buchungBearbeiten(Database& db, const Buchung& b) {
    Aenderung a(db, QStringLiteral("Buchung bearbeiten"));
    const bool geaendert = buchungAendern(db, b);
    a.commit();
    return geaendert;
}

bool buchungEntfernen(Database& db, qint64 id) {
    Aenderung a(db, QStringLiteral("Buchung löschen"));
    const bool geloescht = buchungLoeschen(db, id);
    a.commit();
    return geloescht;
}

static bool notizAendernSchreiben(Database& db, qint64 id, const QString& notiz) {
    db.exec(QStringLiteral("UPDATE konto SET notiz = :Notiz WHERE id = :ID;"),
            {{QStringLiteral(":Notiz"), notiz}, {QStringLiteral(":ID"), id}});
    return db.changes() > 0;
}

std::optional<Buchung> buchungLaden(Database& db, qint64 id) {
    // The column list and buchungAusZeile belong together: a column added to one needs its
    // counterpart in the other.
    Statement st(db, QStringLiteral("SELECT ") + detail::kBuchungSpalten +
                         QStringLiteral(" FROM konto WHERE id = :ID;"));
    st.bind(QStringLiteral(":ID"), id);
    if (!st.step())
        return std::nullopt;
    Buchung b = detail::buchungAusZeile(st);
    // Rounded after reading, so the dialog starts from four-decimal amounts even if the row holds
    // more digits.
    b.betrag = money4(b.betrag);
    b.steuern = money4(b.steuern);
    return b;
}

static qint64 dividendeBuchenSchreiben(Database& db, Buchung b) {
    // b is a copy, so the kind can be set here whatever the caller filled in; the sign rule then
    // treats the amount as money in.
    b.buchungsart = kDividende;
    return buchungEinfuegen(db, b);
}

bool notizAendern(Database& db, qint64 id, const QString& notiz) {
    // alsAenderung passes on the lambda's result, so the caller still learns whether the row
    // existed.
    return alsAenderung(db, QStringLiteral("Notiz bearbeiten"),
                        [&] { return notizAendernSchreiben(db, id, notiz); });
}

qint64 dividendeBuchen(Database& db, const Buchung& b) {
    return alsAenderung(db, QStringLiteral("Dividende ") + b.wertpapier,
                        [&] { return dividendeBuchenSchreiben(db, b); });
}

} // namespace ww
