/*
 * Lists, clears and undoes the recorded changes of a book. Listing opens the book for reading,
 * while clearing and undoing open it for writing. Both list and undo rest on the order aenderungen
 * gives, newest first: the table prints it as it comes, and undo counts its N from the front.
 * Wrong calls return Aufruf before a book is opened, and a DbError thrown while working on the
 * open book ends in dbFehler.
 */
#include "Befehle.h"

#include "Buch.h"
#include "common/Formats.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "undo/Rueckgaengig.h"
#include "undo/Verlauf.h"
#include "undo/VerlaufLeeren.h"

#include <unistd.h>

namespace ww::cli {

namespace {

// Only 1 takes the singular; 0 gives "0 Änderungen".
QString aenderungenText(qint64 n) {
    return n == 1 ? QStringLiteral("1 Änderung")
                  : QStringLiteral("%1 Änderungen").arg(formatNumber(double(n), 0));
}

// "aenderungen --leeren": asks on the terminal first; without one only with --ja.
int verlaufLeerenBefehl(QStringList& args, Konsole& k, bool ja) {
    BuchWahl wahl;
    if (!nurBuchWaehlen(args, k, &wahl))
        return Aufruf;
    // Checked before the book is opened: a script without --ja ends here instead of waiting for an
    // answer nobody can give.
    if (!ja && !isatty(STDIN_FILENO))
        return fehler(k, QStringLiteral("Ohne Terminal wird der Änderungsverlauf nur mit --ja geleert."));
    OffenesBuch buch = befehlBuchOeffnen(wahl, k, Zugriff::Schreiben);
    if (!buch)
        return Fehler;
    try {
        // Counted before the question, so that the user sees how much would go. The closing
        // message uses the count in the result of verlaufLeeren instead.
        const qint64 anzahl = aenderungen(*buch.db).size();
        if (!ja &&
            !jaImTerminal(k, QStringLiteral("Den Änderungsverlauf leeren (%1)? Danach kann nichts davon "
                                            "rückgängig gemacht oder wiederholt werden.")
                                 .arg(aenderungenText(anzahl)))) {
            // A declined question is a regular end, not an error: nothing was cleared and the exit
            // code is Erfolg.
            k.out << "Der Änderungsverlauf bleibt unverändert." << Qt::endl;
            return Erfolg;
        }
        const LeerenErgebnis e = verlaufLeeren(*buch.db);
        if (e.status != LeerenStatus::Erledigt)
            return fehler(k, leerenMeldung(e));
        k.out << "Änderungsverlauf geleert: " << aenderungenText(e.anzahl)
              << " entfernt, die Datei ist verdichtet." << Qt::endl;
    } catch (const DbError& e) {
        return dbFehler(k, e);
    }
    return Erfolg;
}

} // namespace

int befehlAenderungen(QStringList args, Konsole& k) {
    // Both switches are taken out of args first, whichever is set, so that only the words choosing
    // the book are left for the calls below.
    const bool leeren = schalterNehmen(args, QStringLiteral("--leeren"));
    const bool ja = schalterNehmen(args, QStringLiteral("--ja"));
    if (leeren)
        return verlaufLeerenBefehl(args, k, ja);
    if (ja)
        return Aufruf; // --ja confirms --leeren only
    OffenesBuch buch;
    if (const int ende = befehlsBuch(args, k, Zugriff::Lesen, &buch); ende != Erfolg)
        return ende;
    try {
        const QVector<AenderungsEintrag> liste = aenderungen(*buch.db);
        if (liste.isEmpty()) {
            k.out << "Keine Änderungen aufgezeichnet." << Qt::endl;
            return Erfolg;
        }
        // 3 is the length of the heading "Was", the least width of the column. The longest
        // description widens it: with one of 25 characters the heading and all rows are padded to
        // 25, and the column "Zeilen" stays aligned.
        qsizetype breite = 3;
        for (const AenderungsEintrag& e : liste)
            breite = std::max(breite, e.beschreibung.size());
        k.out << QStringLiteral("Zeit").leftJustified(16) << "  "
              << QStringLiteral("Was").leftJustified(breite) << "  "
              << QStringLiteral("Zeilen").rightJustified(8) << '\n';
        for (const AenderungsEintrag& e : liste) {
            QString zeile = formatOrderDateTime(e.zeit).leftJustified(16) + QStringLiteral("  ") +
                            e.beschreibung.leftJustified(breite) + QStringLiteral("  ") +
                            formatNumber(double(e.zeilen), 0).rightJustified(8);
            // Appended after the last column, so the mark does not shift the others.
            if (e.rueckgaengig)
                zeile += QStringLiteral("  rückgängig");
            k.out << zeile << '\n';
        }
        k.out.flush();
    } catch (const DbError& e) {
        return dbFehler(k, e);
    }
    return Erfolg;
}

// With the book's options taken out, at most one word may remain, the count N. Without it N is 1;
// zero, a negative number or a word that is no int is a wrong call.
int befehlRueckgaengig(QStringList args, Konsole& k) {
    BuchWahl wahl;
    if (!buchWaehlen(args, k, &wahl))
        return Aufruf;
    int anzahl = 1;
    if (args.size() > 1)
        return Aufruf;
    if (args.size() == 1) {
        bool ok = false;
        anzahl = args.first().toInt(&ok);
        if (!ok || anzahl < 1)
            return Aufruf;
    }
    OffenesBuch buch = befehlBuchOeffnen(wahl, k, Zugriff::Schreiben);
    if (!buch)
        return Fehler;
    Database& db = *buch.db;
    try {
        // Undone changes are always the newest ones; the rest, newest first.
        QVector<AenderungsEintrag> offen;
        for (const AenderungsEintrag& e : aenderungen(db))
            if (!e.rueckgaengig)
                offen.append(e);
        if (offen.isEmpty()) {
            // Nothing has been tried yet; the result is built by hand only to get the text
            // undoMeldung has for this case.
            UndoErgebnis leer;
            leer.status = UndoStatus::NichtsRueckgaengig;
            return fehler(k, undoMeldung(leer));
        }
        // Asking for more than there is undoes nothing, rather than as many as possible. The check
        // also keeps the index anzahl - 1 below within the list.
        if (anzahl > offen.size())
            return fehler(k,
                          offen.size() == 1
                              ? QStringLiteral("Es gibt nur 1 Änderung, die rückgängig gemacht werden kann.")
                              : QStringLiteral("Es gibt nur %1 Änderungen, die rückgängig gemacht werden "
                                               "können.")
                                    .arg(offen.size()));
        // The Nth newest and every later one, in one step.
        const UndoErgebnis ergebnis = bisHierherRueckgaengig(db, offen[anzahl - 1].id);
        // The list is zero-based and newest first: N = 3 passes the id of offen[2], which takes
        // offen[0] and offen[1] with it.
        if (ergebnis.status != UndoStatus::Erledigt)
            return fehler(k, undoMeldung(ergebnis));
        // offen was read before the undo and still holds the descriptions. They are printed only
        // after success, so a failed undo never reports a change as undone.
        for (int i = 0; i < anzahl; ++i)
            k.out << "Rückgängig gemacht: " << offen[i].beschreibung << '\n';
        k.out.flush();
    } catch (const DbError& e) {
        return dbFehler(k, e);
    }
    return Erfolg;
}

} // namespace ww::cli
