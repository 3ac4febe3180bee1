// wertwacht-cli: the book's work without a window, for scripts and cron jobs.
#include "Befehle.h"
#include "common/Schreibziel.h"

#include <cerrno>
#include <cstdio>
#include <QCoreApplication>
#include <QFileDevice>

namespace {

using namespace ww::cli;

struct Befehl {
    const char* name;
    int (*ausfuehren)(QStringList, Konsole&);
    const char* aufruf;
    const char* hilfe;
};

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
     "in den Stückzahlen überein, sind alle Broker- und Wertpapiernamen bekannt?\n"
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
     "anderswo: Kopfzeile, dann je Zeile ISIN;Datum;Kurs (TT.MM.JJJJ oder JJJJ-MM-TT, Dezimalkomma)."},
    {"wertverlauf", befehlWertverlauf, "wertverlauf [--db DATEI] [--passwort-datei DATEI]",
     "Rechnet den Wert des Depots für jeden vergangenen Tag ohne gespeicherte Bewertung nach, aus\n"
     "Orders, Buchungen und der Kurshistorie (für die Seite \"Analyse\"). Fortschritt auf stderr."},
    {"aenderungen", befehlAenderungen, "aenderungen [--db DATEI] [--passwort-datei DATEI]",
     "Listet die aufgezeichneten Änderungen, die neueste zuerst: Zeit, was geändert wurde, wie viele\n"
     "Zeilen es betraf, und \"rückgängig\" bei rückgängig gemachten."},
    {"rueckgaengig", befehlRueckgaengig, "rueckgaengig [N] [--db DATEI] [--passwort-datei DATEI]",
     "Macht die letzten N Änderungen (Vorgabe 1) in einem Schritt rückgängig, wie \"Bearbeiten\" im\n"
     "Programm, und bewertet das Depot neu. Ganz oder gar nicht: passt eine Änderung nicht mehr zu den\n"
     "Daten, bleibt die Datenbank unverändert (Ende 1, mit Meldung)."},
};

void hilfeAusgeben(Konsole& k) {
    k.out << "Aufruf: wertwacht-cli BEFEHL [OPTIONEN]\n\n"
             "Ohne --db arbeiten die Befehle auf der aktiven Datenbank aus ww.ini im aktuellen Ordner.\n"
             "Ende 0: Erfolg, 1: Fehler, 2: falscher Aufruf.\n\n"
             "Hat die Datenbank ein Passwort, steht es in der ersten Zeile von --passwort-datei DATEI\n"
             "oder wird im Terminal (ohne Anzeige) abgefragt; auf der Befehlszeile wird es nie angenommen.\n"
             "Befehle, die schreiben (kurse, import, wertverlauf, rueckgaengig), verweigern eine Datenbank, "
             "die ein\n"
             "anderes laufendes Programm geöffnet hat; bewertung liest sie dann nur.\n\nBefehle:\n";
    for (const Befehl& b : kBefehle)
        k.out << "  " << b.aufruf << '\n';
    k.out << "\n\"wertwacht-cli BEFEHL --help\" beschreibt einen Befehl." << Qt::endl;
}

// A result that could not be written (a full disk, a closed file behind
// stdout) is no success: the command ends with exit code 1.
int ausgabePruefen(Konsole& k, int ende) {
    errno = 0;
    k.out.flush();
    // Bytes written to the stream's device directly (the CSV of "export -")
    // may still wait in its buffer.
    auto* geraet = qobject_cast<QFileDevice*>(k.out.device());
    const bool geschrieben = k.out.status() == QTextStream::Ok && (!geraet || geraet->flush()) &&
                             std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (geschrieben)
        return ende;
    // The cause is known when the failure showed only now.
    const int fehlernummer = errno;
    k.err << "Fehler: Die Ausgabe konnte nicht geschrieben werden.";
    if (fehlernummer != 0)
        k.err << ' ' << ww::schreibfehlerSatz(fehlernummer);
    k.err << Qt::endl;
    return Fehler;
}

int aufrufFalsch(const Befehl& b, Konsole& k) {
    k.err << "Falscher Aufruf von \"" << b.name << "\".\nAufruf: wertwacht-cli " << b.aufruf << Qt::endl;
    return Aufruf;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    Konsole k{out, err};
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        hilfeAusgeben(k);
        return Aufruf;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("hilfe")) {
        hilfeAusgeben(k);
        return Erfolg;
    }
    for (const Befehl& b : kBefehle) {
        if (name != QLatin1String(b.name))
            continue;
        if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
            out << "Aufruf: wertwacht-cli " << b.aufruf << "\n\n" << b.hilfe << Qt::endl;
            return Erfolg;
        }
        const int ende = b.ausfuehren(args, k);
        return ausgabePruefen(k, ende == Aufruf ? aufrufFalsch(b, k) : ende);
    }
    err << "Unbekannter Befehl \"" << name << "\". \"wertwacht-cli --help\" listet die Befehle." << Qt::endl;
    return Aufruf;
}
