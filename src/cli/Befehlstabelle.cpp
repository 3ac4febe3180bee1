/*
 * Holds the command line's vocabulary in three constant tables: commands with their functions,
 * options, and exit codes, each with its help text. The spans hand out whole tables, and the
 * search functions find one entry by its name. The option and argument names of a command are not
 * stored separately but read out of its call line, so that line is both help text and data.
 * Nothing here changes at run time, and pointers and spans into the tables stay valid as long as
 * the program runs.
 */
#include "Befehlstabelle.h"

#include "Befehle.h"

#include <QRegularExpression>

namespace ww::cli {

namespace {

// The call line is parsed by optionenVon and argumenteVon, so its form matters: the command's name
// first, words parted by spaces, each option in its own square brackets with at most one word as
// its value. Option names there use lower-case letters and hyphens only. An option added to a call
// line needs an entry in kOptionen too, or optionSuchen returns nullptr for it. The command's
// function has to take the option out of args itself; the table only describes it.
const Befehl kBefehle[] = {
    {"init", befehlInit, "init NAME [--force] [--ini]",
     "Legt die Datenbank NAME.db mit allen Tabellen an. --force ersetzt eine vorhandene Datei (erst\n"
     "wenn die neue vollständig ist), --ini trägt sie in ww.ini als aktive Datenbank ein."},
    {"demo", befehlDemo, "demo NAME [--positionen N] [--jahre J] [--seed S] [--force] [--ini]",
     "Legt NAME.db als Demo-Depot an: Broker, Wertpapiere aller Typen, Käufe, Verkäufe, Dividenden,\n"
     "Buchungen, Sparpläne und Kurse über J Jahre (Vorgabe 3) mit N offenen Positionen (Vorgabe 20).\n"
     "Derselbe Startwert S ergibt dasselbe Depot."},
    {"bewertung", befehlBewertung, "bewertung [--db DATEI] [--passwort-datei DATEI] [--csv] [--rendite]",
     "Bewertet das Depot wie die Depot-Seite und gibt die Übersicht und die Positionen als Tabelle\n"
     "aus, mit --csv nur die Positionen (Semikolon, Dezimalkomma). Die Bewertung wird gespeichert,\n"
     "außer ein anderes laufendes Programm hat die Datenbank geöffnet. --rendite fügt jeder Position\n"
     "ihren internen Zinsfuß (IZF) an und darunter IZF und zeitgewichtete Rendite (TTWROR) des Depots."},
    {"pruefen", befehlPruefen, "pruefen [--db DATEI] [--passwort-datei DATEI]",
     "Prüft die Datei (PRAGMA integrity_check) und die Buchhaltung: stimmen Orders und Positionen\n"
     "in den Stückzahlen überein, sind alle Broker- und Wertpapiernamen bekannt, hat jede Order,\n"
     "Buchung, Position und jeder Kurs ein lesbares Datum?\n"
     "Ende 0: alles in Ordnung, 4: Befunde, 1: Datei beschädigt."},
    {"kurse", befehlKurse, "kurse [--db DATEI] [--passwort-datei DATEI]",
     "Fragt die Kurse des Depots (Positionen mit Haken bei \"Abfrage\") und der Watchlist ab wie\n"
     "\"Kurse abfragen\", speichert sie und bewertet das Depot neu. Die Server stehen in ww.ini\n"
     "(Abschnitt [Internet]). Ein Kurs, der nicht abgefragt werden kann, behält seinen gespeicherten\n"
     "Wert und steht mit Name, ISIN und Grund auf stderr. Braucht kein Terminal (für cron).\n"
     "Ende 0: alle Kurse aktualisiert, 3: nicht alle, 1: Fehler."},
    {"export", befehlExport, "export ART DATEI [--db DATEI] [--passwort-datei DATEI] [--force]",
     "Schreibt die Daten der Art ART als CSV-Datei DATEI, im selben Format wie das Menü\n"
     "\"Im- und Export\". ART: depot, orders, konten oder wertpapiere. Eine vorhandene Datei wird\n"
     "nur mit --force ersetzt (erst wenn die neue vollständig ist), und nur eine gewöhnliche Datei,\n"
     "nie ein Ordner, ein Gerät oder eine Pipe. DATEI \"-\" schreibt die CSV-Daten auf die Standardausgabe."},
    {"import", befehlImport, "import ART DATEI [--db DATEI] [--passwort-datei DATEI]",
     "Liest die CSV-Datei DATEI der Art ART ein, im selben Format wie das Menü \"Im- und Export\".\n"
     "ART: depot, orders, konten oder wertpapiere. Ganz oder gar nicht: bei einer fehlerhaften\n"
     "Zeile wird nichts importiert, die Meldung nennt die Zeile. ART kurshistorie liest Kurse von\n"
     "anderswo: die Kopfzeile ISIN;Datum;Kurs (oder gleich der erste Kurs), dann je Zeile\n"
     "ISIN;Datum;Kurs (gültige ISIN; TT.MM.JJJJ oder JJJJ-MM-TT, nicht nach heute; Dezimalkomma,\n"
     "über 0 bis 10^12). ISINs, die das Buch nicht kennt, nennt die Zusammenfassung."},
    {"wertverlauf", befehlWertverlauf, "wertverlauf [--db DATEI] [--passwort-datei DATEI]",
     "Rechnet den Wert des Depots für jeden vergangenen Tag ohne gespeicherte Bewertung nach, aus\n"
     "Orders, Buchungen und der Kurshistorie (für die Seite \"Analyse\"). Fortschritt auf stderr.\n"
     "Zeilen mit unlesbarem Datum bleiben außen vor und stehen auf stderr; hat keine Order und keine\n"
     "Buchung ein lesbares Datum, bleibt der Wertverlauf, wie er war (Ende 1)."},
    {"aenderungen", befehlAenderungen, "aenderungen [--leeren] [--ja] [--db DATEI] [--passwort-datei DATEI]",
     "Listet die aufgezeichneten Änderungen, die neueste zuerst: Zeit, was geändert wurde, wie viele\n"
     "Zeilen es betraf, und \"rückgängig\" bei rückgängig gemachten; Texte aus dem Buch ohne\n"
     "Steuerzeichen. Mit --leeren wird der Änderungsverlauf nach einer Rückfrage im Terminal geleert\n"
     "und die Datei verdichtet, so dass frühere Werte nicht mehr in ihr stehen; ohne Terminal nur\n"
     "mit --ja."},
    {"rueckgaengig", befehlRueckgaengig, "rueckgaengig [N] [--db DATEI] [--passwort-datei DATEI]",
     "Macht die letzten N Änderungen (Vorgabe 1) in einem Schritt rückgängig, wie \"Bearbeiten\" im\n"
     "Programm, und bewertet das Depot neu. Ganz oder gar nicht: passt eine Änderung nicht mehr zu den\n"
     "Daten oder ist ihr Eintrag beschädigt, bleibt die Datenbank unverändert (Ende 1, mit Meldung)."},
};

// An entry names the option, then the placeholder of its value, or nullptr for a plain switch,
// then the help text. The ranges given for --positionen, --jahre and --seed repeat the limits
// befehlDemo passes to zahlNehmen, so both places have to change together. --help stands in no
// call line; optionenVon therefore does not return it for any command.
const Option kOptionen[] = {
    {"--db", "DATEI",
     "Arbeitet auf der Datenbank DATEI statt auf der aktiven aus ww.ini im aktuellen Ordner."},
    {"--passwort-datei", "DATEI",
     "Das Passwort der Datenbank steht in der ersten Zeile von DATEI (ein CR/LF am Zeilenende wird\n"
     "entfernt). Ohne diese Option wird es im Terminal ohne Anzeige abgefragt; ohne Terminal (cron)\n"
     "endet der Befehl mit 1."},
    {"--force", nullptr,
     "Ersetzt eine vorhandene Datei, erst wenn die neue vollständig ist; eine Datenbank, die ein\n"
     "anderes laufendes Programm geöffnet hat, wird nicht ersetzt."},
    {"--ini", nullptr, "Trägt die neue Datenbank in ww.ini im aktuellen Ordner als aktive Datenbank ein."},
    {"--positionen", "N", "Zahl der offenen Positionen (0 bis 100000, Vorgabe 20)."},
    {"--jahre", "J", "Zeitraum in Jahren bis heute (1 bis 50, Vorgabe 3)."},
    {"--seed", "S", "Startwert des Zufalls (0 bis 1000000000); derselbe Startwert ergibt dasselbe Depot."},
    {"--csv", nullptr, "Gibt nur die Positionen aus, mit Semikolon und Dezimalkomma."},
    {"--rendite", nullptr,
     "Fügt jeder Position ihren internen Zinsfuß (IZF) an und gibt darunter IZF und zeitgewichtete\n"
     "Rendite (TTWROR) des Depots aus. Jede Rendite steht mit ihrem Zeitraum (\"5,00 % in 5 Tagen\"),\n"
     "ab einem Jahr mit dem Jahreswert daneben (\"21,00 % in 2 Jahren (10,00 % p. a.)\"); die CSV\n"
     "nennt den IZF p. a., die Rendite des Zeitraums und seine Tage."},
    {"--leeren", nullptr,
     "Leert den Änderungsverlauf: alle aufgezeichneten Änderungen werden entfernt (danach kann nichts\n"
     "mehr rückgängig gemacht werden) und die Datei wird verdichtet, so dass die Werte rückgängig\n"
     "gemachter und gelöschter Zeilen nicht mehr in ihr stehen. Fragt vorher im Terminal nach."},
    {"--ja", nullptr, "Bestätigt --leeren ohne Rückfrage; ohne Terminal (Skript, cron) ist es nötig."},
    {"--help", nullptr, "Beschreibt den Befehl (auch -h)."},
};

// The short texts have no full stop, because endeZeile strings them together in one sentence, in
// the order of this table. Teilweise comes from befehlKurse and Befunde from befehlPruefen. Some
// descriptions in kBefehle write the numbers out, such as 3 for kurse and 4 for pruefen; a changed
// value has to be changed there as well.
const EndeCode kEndeCodes[] = {
    {Erfolg, "Erfolg", "Erfolg."},
    {Fehler, "Fehler",
     "Fehler, mit Meldung auf stderr: auch ein falsches oder fehlendes Passwort, eine beschädigte\n"
     "oder fremde Datei, eine Datenbank einer neueren Version oder eine, die ein anderes laufendes\n"
     "Programm geöffnet hat."},
    {Aufruf, "falscher Aufruf",
     "Falscher Aufruf: unbekannter Befehl oder unbekannte Option, eine Option ohne ihren Wert, ein\n"
     "fehlendes oder überzähliges Argument."},
    {Teilweise, "nicht alle Kurse aktualisiert (kurse)",
     "kurse: nicht alle Kurse konnten abgefragt werden; die übrigen sind gespeichert."},
    {Befunde, "Befunde (pruefen)", "pruefen: die Prüfung der Buchhaltung hat Befunde."},
};

} // namespace

// A view of the static table, not a copy: callers neither own nor free anything, and the order is
// that of the table.
std::span<const Befehl> befehle() {
    return kBefehle;
}

std::span<const Option> optionen() {
    return kOptionen;
}

std::span<const EndeCode> endeCodes() {
    return kEndeCodes;
}

// The whole name has to match, including case: "Export" or "exp" finds nothing and gives nullptr,
// which the caller must check before use. The pointer leads into the table and must not be
// deleted.
const Befehl* befehlSuchen(const QString& name) {
    for (const Befehl& b : kBefehle)
        if (name == QLatin1String(b.name))
            return &b;
    return nullptr;
}

// The name is looked up with its leading hyphens, "--db" and not "db". The short form -h is no
// entry of its own, so it gives nullptr here.
const Option* optionSuchen(const QString& name) {
    for (const Option& o : kOptionen)
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

// The writing commands named in the text are those that open their book with Zugriff::Schreiben. A
// command that starts or stops doing so has to be added to or taken out of this list by hand.
QString allgemeinerText() {
    return QStringLiteral(
        "Ohne --db arbeiten die Befehle auf der aktiven Datenbank aus ww.ini im aktuellen Ordner.\n\n"
        "Hat die Datenbank ein Passwort, steht es in der ersten Zeile von --passwort-datei DATEI\n"
        "oder wird im Terminal (ohne Anzeige) abgefragt; auf der Befehlszeile wird es nie angenommen.\n\n"
        "Befehle, die schreiben (kurse, import, wertverlauf, rueckgaengig, aenderungen --leeren), "
        "verweigern\n"
        "eine Datenbank, die ein anderes laufendes Programm geöffnet hat; bewertung liest sie dann nur.");
}

// Builds one line from kEndeCodes, beginning "Ende 0: Erfolg, 1: Fehler". A new exit code appears
// in it as soon as it has an entry in the table.
QString endeZeile() {
    QStringList teile;
    // The number is filled in first; being digits only, it cannot bring in a place marker that the
    // second arg would take for its own.
    for (const EndeCode& e : kEndeCodes)
        teile << QStringLiteral("%1: %2").arg(int(e.code)).arg(QString::fromUtf8(e.kurz));
    return QStringLiteral("Ende ") + teile.join(QStringLiteral(", ")) + u'.';
}

// Gives the options in the order of the call line, with their hyphens but without brackets and
// values. For export these are --db, --passwort-datei and --force.
QStringList optionenVon(const Befehl& b) {
    // The hyphen belongs to the character class, so --passwort-datei is matched as a whole; the
    // match ends at the space before a value or at the closing bracket. Being static, the
    // expression is built only once.
    static const QRegularExpression option(QStringLiteral("(--[a-z-]+)"));
    QStringList namen;
    for (const QRegularExpressionMatch& m : option.globalMatch(QString::fromUtf8(b.aufruf)))
        namen << m.captured(1);
    return namen;
}

// Gives the placeholders of the arguments that belong to no option. "export ART DATEI [--db DATEI]
// [--passwort-datei DATEI] [--force]" gives ART and DATEI; the later two DATEI are option values
// and are left out.
QStringList argumenteVon(const Befehl& b) {
    // mid(1) drops the command's name, which is no argument.
    QStringList woerter = QString::fromUtf8(b.aufruf).split(u' ', Qt::SkipEmptyParts).mid(1);
    QStringList argumente;
    for (int i = 0; i < woerter.size(); ++i) {
        const QString wort = woerter[i];
        // Splitting at spaces tears "[--db DATEI]" into "[--db" and "DATEI]". A first part without
        // the closing bracket therefore has a value behind it, which is skipped too; "[--force]"
        // is complete and skips only itself. A value of two words would leave its second word
        // among the arguments.
        if (wort.startsWith(QLatin1String("[--"))) {
            // The option's value, if it takes one, belongs to it.
            if (!wort.endsWith(u']'))
                ++i;
            continue;
        }
        QString platz = wort;
        // An optional argument loses its brackets: "[N]" of rueckgaengig becomes "N". The result
        // thus no longer tells optional arguments from required ones.
        platz.remove(u'[').remove(u']');
        argumente << platz;
    }
    return argumente;
}

} // namespace ww::cli
