/*
 * Turns the command, option and exit code tables into the texts a user reads, so an entry added
 * there appears here without a second edit. hilfeText and befehlHilfe return plain text for the
 * terminal without a final newline, which the caller adds. handbuchSeite feeds a RoffSeite piece
 * by piece, so the order of its calls is the order of the page. Nothing is kept between calls.
 */
#include "Handbuch.h"

#include "Befehlstabelle.h"
#include "Dateien.h"
#include "Roff.h"

namespace ww::cli {

namespace {

// A flag has a null wert and is shown by its name alone. An option with a value gets its
// placeholder after a space, as in "--db DATEI".
QString optionZeile(const Option& o) {
    return o.wert ? QStringLiteral("%1 %2").arg(QLatin1String(o.name), QLatin1String(o.wert))
                  : QString::fromLatin1(o.name);
}

// The commands whose synopsis names the option.
QStringList befehleMit(const QString& option) {
    // The comparison is by exact text, so the option must be spelled in the table as optionenVon
    // yields it. The names come back in table order.
    QStringList namen;
    for (const Befehl& b : befehle())
        if (optionenVon(b).contains(option))
            namen << QString::fromLatin1(b.name);
    return namen;
}

} // namespace

QString hilfeText() {
    QString t = QStringLiteral("Aufruf: wertwacht-cli BEFEHL [OPTIONEN]\n\n") + allgemeinerText() +
                QStringLiteral("\n\n") + endeZeile() + QStringLiteral("\n\nBefehle:\n");
    for (const Befehl& b : befehle())
        t += QStringLiteral("  ") + QString::fromUtf8(b.aufruf) + u'\n';
    // No newline at the end: hilfeAusgeben closes the text with Qt::endl.
    t += QStringLiteral(
        "\n\"wertwacht-cli BEFEHL --help\" beschreibt einen Befehl, \"man wertwacht-cli\" alle.");
    return t;
}

QString befehlHilfe(const Befehl& b) {
    QString t = QStringLiteral("Aufruf: wertwacht-cli ") + QString::fromUtf8(b.aufruf) +
                QStringLiteral("\n\n") + QString::fromUtf8(b.hilfe);
    const QStringList namen = optionenVon(b);
    // Leaving here keeps an empty "Optionen:" heading out of the help.
    if (namen.isEmpty())
        return t;
    t += QStringLiteral("\n\nOptionen:");
    // A name that optionSuchen does not find is skipped. The replace indents continuation lines
    // like the first: a text "a\nb" becomes two lines, each six spaces in.
    for (const QString& name : namen)
        if (const Option* o = optionSuchen(name))
            t += QStringLiteral("\n  %1\n      %2")
                     .arg(optionZeile(*o),
                          QString::fromUtf8(o->text).replace(u'\n', QStringLiteral("\n      ")));
    return t;
}

QString handbuchSeite() {
    using handbuch::RoffSeite;
    RoffSeite s(QStringLiteral("wertwacht-cli"),
                QStringLiteral("die Depotverwaltung Wertwacht ohne Fenster, für Skripte und cron"));
    s.abschnitt(QStringLiteral("Übersicht"));
    s.aufruf(QStringLiteral("wertwacht-cli BEFEHL [OPTIONEN]"));
    // The synopses come from the same aufruf text that befehlHilfe prints, so page and help agree.
    for (const Befehl& b : befehle())
        s.aufruf(QStringLiteral("wertwacht-cli ") + QString::fromUtf8(b.aufruf));
    s.aufruf(QStringLiteral("wertwacht-cli [BEFEHL] --help"));

    s.abschnitt(QStringLiteral("Beschreibung"));
    s.absatz(QStringLiteral(
        "wertwacht-cli erledigt die Arbeit an einem Depot von Wertwacht ohne Fenster: Datenbanken\n"
        "anlegen, bewerten, prüfen, Kurse abfragen, CSV-Dateien aus- und einlesen, den Wertverlauf\n"
        "nachrechnen und Änderungen rückgängig machen. Die Ausgabe ist deutsch, Zahlen und Daten\n"
        "stehen in deutscher Schreibweise."));
    s.absatz(allgemeinerText());

    s.abschnitt(QStringLiteral("Befehle"));
    for (const Befehl& b : befehle())
        s.eintrag(QString::fromUtf8(b.aufruf), QString::fromUtf8(b.hilfe));

    s.abschnitt(QStringLiteral("Optionen"));
    for (const Option& o : optionen()) {
        // A copy, because the list of commands is appended to it for the page only; befehlHilfe
        // shows the table's text without it.
        QString text = QString::fromUtf8(o.text);
        const QStringList bei = befehleMit(QString::fromLatin1(o.name));
        // An option that no synopsis names gets no "Bei:" line. Two commands a and b would give
        // "Bei: a, b." on a line of its own.
        if (!bei.isEmpty())
            text += QStringLiteral("\nBei: ") + bei.join(QStringLiteral(", ")) + u'.';
        s.eintrag(optionZeile(o), text);
    }

    s.abschnitt(QStringLiteral("Exit-Status"));
    for (const EndeCode& e : endeCodes())
        s.eintrag(QString::number(int(e.code)), QString::fromUtf8(e.text));

    s.abschnitt(QStringLiteral("Dateien"));
    s.absatz(QStringLiteral("Im aktuellen Ordner (dem Arbeitsordner):"));
    for (const handbuch::Datei& d : handbuch::dateien())
        s.eintrag(d.name, d.text);
    s.absatz(
        handbuch::sperreText() +
        QStringLiteral("\nexport und pruefen lesen nur und nehmen keine Sperre. Nur das Umstellen einer\n"
                       "Datenbank älterer Version durch kurse, import oder bewertung legt eine Kopie in\n"
                       "BackupDB an."));

    s.abschnitt(QStringLiteral("Beispiele"));
    s.absatz(QStringLiteral("Jeden Abend die Kurse abfragen (crontab):"));
    s.beispiel(QStringLiteral("30 22 * * 1-5 cd ~/Wertwacht && wertwacht-cli kurse"));
    s.absatz(QStringLiteral("Die Positionen als CSV auf die Standardausgabe:"));
    s.beispiel(QStringLiteral("wertwacht-cli export depot - --db Depot.db"));

    s.abschnitt(QStringLiteral("Siehe auch"));
    s.absatz(QStringLiteral("wertwacht(1)"));
    return s.text();
}

} // namespace ww::cli
