/*
 * Holds the German manual texts about the working folder and the database lock as fixed literals.
 * Nothing is read from the disk or from the settings, so a change in how files are named, rotated
 * or locked has to be repeated here by hand.
 */
#include "Dateien.h"

namespace ww::handbuch {

// The entries keep the order of this list. Their texts carry no roff escapes, so they can be
// printed as they stand and are escaped only when a manual page is built.
QList<Datei> dateien() {
    return {
        {QStringLiteral("ww.ini"),
         QStringLiteral("Die Einstellungen im Arbeitsordner: im Abschnitt [Datenbank] die aktive Datenbank "
                        "(DB_aktiv) und die zwei zuletzt benutzten (DB_Verlauf1, DB_Verlauf2), im Abschnitt "
                        "[Internet] die Server der Kursabfrage (TradegateURL, ArivaURL, UpdateURL).")},
        {QStringLiteral("NAME.db"),
         QStringLiteral(
             "Eine SQLite-Datenbank je Depot. Jede Änderung wird sofort gespeichert; die Datenbank "
             "enthält auch den Änderungsverlauf für Rückgängig und Wiederholen.")},
        {QStringLiteral("BackupDB/"),
         QStringLiteral(
             "Fünf rollierende Kopien der aktiven Datenbank (NAME.db.bak1 ist die neueste), angelegt "
             "bei jedem Start des Programms, bei \"DB auswählen\" und vor dem Umstellen einer Datenbank "
             "älterer Version.")},
        {QStringLiteral("SicherungDB/"),
         QStringLiteral("Datierte Kopien (JJJJ-MM-TT_NAME.db), angelegt mit \"Aktuelle DB sichern\".")},
        {QStringLiteral("Depot_JJJJ-MM-TT.csv, Orders_JJJJ-MM-TT.csv, …"),
         QStringLiteral("CSV-Dateien aus dem Menü \"Im- und Export\", benannt nach Art und Tag.")},
    };
}

// One paragraph without line breaks; RoffSeite::absatz would split it at a blank line.
QString sperreText() {
    return QStringLiteral(
        "Eine Sperrdatei gibt es nicht: solange ein Programm eine Datenbank schreibt, hält es eine "
        "exklusive Sperre (flock) auf der Datenbankdatei selbst. Das System gibt sie frei, wenn das "
        "Programm endet, auch nach einem Absturz. Ein zweites Programm auf derselben Datenbank meldet "
        "\"Wertwacht läuft bereits mit dieser Datenbank.\"");
}

} // namespace ww::handbuch
