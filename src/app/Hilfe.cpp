/*
 * Builds the program's help text and its manual page from the same German text blocks, so that
 * both describe the program in the same words. The blocks are UTF-8 literals, converted to QString
 * where they are used. Both functions also walk handbuch::dateien(), the help taking only the
 * names and the manual page the descriptions too, so a file added there appears in both. Each call
 * builds its text anew and keeps no state.
 */
#include "Hilfe.h"

#include "Dateien.h"
#include "Roff.h"

namespace ww::app {

namespace {

const char* const kKurz = "Depotverwaltung für Privatanleger";

// The line breaks belong to the text: hilfeText passes them on unchanged, so a changed sentence
// has to be wrapped by hand here.
const char* const kBeschreibung =
    "Wertwacht führt die Bücher eines Wertpapierdepots: offene Positionen, Orders, die Buchungen der\n"
    "Verrechnungskonten, Sparpläne, eine Watchlist, Kurse aus dem Internet, Bewertung, realisierte\n"
    "Gewinne und Verluste, Wertverlauf, CSV-Austausch, Sicherungen und ein Datenbankpasswort.";

const char* const kArbeitsordner =
    "Das Programm arbeitet im aktuellen Ordner: es öffnet die Datenbank, die ww.ini dort als aktive\n"
    "nennt, und legt dort seine Sicherungen und Exporte ab. Jede Änderung wird sofort gespeichert.";

const char* const kStarter =
    "wertwacht-start, der Eintrag im Anwendungsmenü, wechselt in den Datenordner $WERTWACHT_HOME\n"
    "(Vorgabe ~/Wertwacht), legt dort beim ersten Start die Datenbank Wertwacht.db und eine ww.ini\n"
    "an, die sie nennt, und startet wertwacht.";

// The help appends its pointer to the manual page directly after this sentence, so it must end as
// a full sentence without a line break.
const char* const kCli = "Dieselbe Arbeit ohne Fenster, für Skripte und cron: wertwacht-cli.";

} // namespace

// The blocks are joined by blank lines. The result has no line break at its end; main() adds one
// for --help, while it writes the manual page as it is.
QString hilfeText() {
    QString t = QStringLiteral("Aufruf: wertwacht [--help]\n\n") + QString::fromUtf8(kBeschreibung) +
                QStringLiteral("\n\n") + QString::fromUtf8(kArbeitsordner) + QStringLiteral("\n\n") +
                QString::fromUtf8(kStarter) + QStringLiteral("\n\nDateien im Arbeitsordner:\n");
    for (const handbuch::Datei& d : handbuch::dateien())
        t += QStringLiteral("  ") + d.name + u'\n';
    t += QStringLiteral("\n") + QString::fromUtf8(kCli) + QStringLiteral(" Mehr: \"man wertwacht\".");
    return t;
}

// The calls stand in the order of the page, with each heading ahead of the paragraphs and entries
// that belong to it. Moving a call moves its text to another section.
QString handbuchSeite() {
    handbuch::RoffSeite s(QStringLiteral("wertwacht"), QString::fromUtf8(kKurz),
                          QStringLiteral("wertwacht-start"));
    s.abschnitt(QStringLiteral("Übersicht"));
    s.aufruf(QStringLiteral("wertwacht [--help]"));
    s.aufruf(QStringLiteral("wertwacht-start"));
    s.abschnitt(QStringLiteral("Beschreibung"));
    s.absatz(QString::fromUtf8(kBeschreibung));
    s.absatz(QString::fromUtf8(kArbeitsordner));
    s.absatz(QString::fromUtf8(kStarter));
    s.abschnitt(QStringLiteral("Optionen"));
    // The switch --man is named neither here nor in the help, as it serves the build and not the
    // user.
    s.eintrag(QStringLiteral("--help"), QStringLiteral("Gibt eine kurze Hilfe aus und endet (auch -h)."));
    s.abschnitt(QStringLiteral("Exit-Status"));
    s.eintrag(QStringLiteral("0"), QStringLiteral("Das Programm wurde beendet."));
    // Matches main(), which returns 1 when the window reports startFailed().
    s.eintrag(QStringLiteral("1"), QStringLiteral("Die Datenbank konnte beim Start nicht geöffnet werden."));
    s.abschnitt(QStringLiteral("Umgebung"));
    s.eintrag(QStringLiteral("WERTWACHT_HOME"),
              QStringLiteral(
                  "Der Datenordner, in dem wertwacht-start das Programm startet (Vorgabe ~/Wertwacht)."));
    s.abschnitt(QStringLiteral("Dateien"));
    s.absatz(QStringLiteral("Im aktuellen Ordner (dem Arbeitsordner):"));
    for (const handbuch::Datei& d : handbuch::dateien())
        s.eintrag(d.name, d.text);
    // Stands after the loop and so closes the list of files, still under their heading.
    s.absatz(handbuch::sperreText());
    s.abschnitt(QStringLiteral("Siehe auch"));
    s.absatz(QString::fromUtf8(kCli));
    s.absatz(QStringLiteral("wertwacht-cli(1)"));
    return s.text();
}

} // namespace ww::app
