/*
 * Takes a command from its raw words to an open book, or makes a new one. The choice of file and
 * password file is taken out of args first. Then the path is settled, and buchOeffnen asks back
 * through callbacks about the password and a busy book. Its status becomes either a message on err
 * or a database handed over together with its lock. Helpers report failures by an empty or false
 * value, which befehlsBuch and neuesBuch turn into exit codes.
 */
#include "Buch.h"

#include "buch/Session.h"
#include "common/IniFile.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/DbMeldung.h"
#include "db/Passwort.h"
#include "db/Schema.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <termios.h>
#include <unistd.h>

namespace ww::cli {

namespace {

// The file after --db, else the active database of ww.ini; empty after a message.
QString buchPfad(const BuchWahl& wahl, Konsole& k) {
    QString pfad = wahl.pfad;
    if (pfad.isEmpty()) {
        Session session(QDir::currentPath());
        if (!QFileInfo::exists(session.iniPath())) {
            fehler(k, QStringLiteral("Keine Datenbank angegeben und keine \"ww.ini\" im aktuellen Ordner "
                                     "(--db DATEI)."));
            return {};
        }
        // The ini value goes through Session rather than straight into pfad, so activeFile()
        // settles which path it stands for.
        session.activePath =
            IniFile(session.iniPath()).value(QStringLiteral("Datenbank"), QStringLiteral("DB_aktiv"));
        pfad = session.activeFile();
    }
    // An empty path and a directory fail isFile() just as a missing file does, so a path returned
    // from here named an existing file, whether it came from --db or from ww.ini.
    if (!QFileInfo(pfad).isFile()) {
        fehler(k, QStringLiteral("Datenbank \"%1\" nicht vorhanden.").arg(pfad));
        return {};
    }
    return pfad;
}

// The first line of the file without its line end; false when it cannot be read.
bool passwortLesen(const QString& datei, QString* passwort) {
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // readLine keeps the line end, so "geheim\r\n" loses first the "\n" and then the "\r"; the
    // other order would leave the "\r" in the password. Spaces stay part of it, and an empty file
    // gives an empty password.
    QByteArray zeile = f.readLine();
    if (zeile.endsWith('\n'))
        zeile.chop(1);
    if (zeile.endsWith('\r'))
        zeile.chop(1);
    *passwort = QString::fromUtf8(zeile);
    return true;
}

// Asks on the terminal with the echo switched off, so the password never shows.
QString passwortAbfragen(const QString& buch, Konsole& k) {
    k.err << "Passwort für \"" << QFileInfo(buch).fileName() << "\": " << Qt::flush;
    termios alt{};
    // tcgetattr fails when stdin is no terminal; the echo is then neither switched off nor
    // restored, because alt holds no real settings.
    const bool terminal = tcgetattr(STDIN_FILENO, &alt) == 0;
    if (terminal) {
        termios ohneEcho = alt;
        ohneEcho.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards what was typed before the echo went off, so stray keys do not
        // become part of the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &ohneEcho);
    }
    QByteArray zeile;
    char c = 0;
    // Reads byte by byte past any stream buffer, so nothing behind the line end is consumed. End
    // of input or a read error ends the loop too, with whatever has arrived so far.
    while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n')
        zeile.append(c);
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &alt);
    // The typed line end was not echoed either.
    k.err << Qt::endl;
    if (zeile.endsWith('\r'))
        zeile.chop(1);
    return QString::fromUtf8(zeile);
}

} // namespace

// True when the book has no password or the right one was given.
bool passwortGegeben(Database& db, const BuchWahl& wahl, Konsole& k) {
    // Serves the messages only; db is already open, so the path is not used to find the book.
    const QString pfad = wahl.pfad;
    if (gespeichertesPasswort(db).isEmpty())
        return true;
    QString eingabe;
    // A password file takes precedence over the terminal, and an unreadable one refuses the book
    // instead of falling back to a question.
    if (!wahl.passwortDatei.isEmpty()) {
        if (!passwortLesen(wahl.passwortDatei, &eingabe)) {
            fehler(k, QStringLiteral("Die Passwortdatei \"%1\" kann nicht gelesen werden.")
                          .arg(wahl.passwortDatei));
            return false;
        }
    } else if (isatty(STDIN_FILENO)) {
        eingabe = passwortAbfragen(pfad, k);
    } else {
        // Without a terminal there is nobody to ask, so a script gets a message instead of waiting
        // for input.
        fehler(k, QStringLiteral("Die Datenbank \"%1\" ist durch ein Passwort geschützt. Bitte das Passwort "
                                 "mit --passwort-datei DATEI angeben oder den Befehl im Terminal aufrufen.")
                      .arg(pfad));
        return false;
    }
    if (!passwortRichtig(db, eingabe)) {
        fehler(k, QStringLiteral("Das eingegebene Passwort ist falsch!"));
        return false;
    }
    return true;
}

bool buchWaehlen(QStringList& args, Konsole& k, BuchWahl* wahl) {
    bool fehlt = false;
    // optionNehmen sets fehlt but does not clear it. One variable can serve both options because
    // the first failure returns at once.
    wahl->pfad = optionNehmen(args, QStringLiteral("--db"), &fehlt);
    if (fehlt) {
        fehler(k, QStringLiteral("Nach --db fehlt der Dateiname."));
        return false;
    }
    wahl->passwortDatei = optionNehmen(args, QStringLiteral("--passwort-datei"), &fehlt);
    if (fehlt) {
        fehler(k, QStringLiteral("Nach --passwort-datei fehlt der Dateiname."));
        return false;
    }
    return true;
}

OffenesBuch befehlBuchOeffnen(const BuchWahl& wahl, Konsole& k, Zugriff zugriff, Dateipruefung pruefung) {
    OffenesBuch buch;
    const QString pfad = buchPfad(wahl, k);
    if (pfad.isEmpty())
        return buch;
    OeffnenOptionen optionen;
    optionen.zugriff = zugriff;
    optionen.pruefung = pruefung;
    // A cron job must not push the window's start-up copies out of their
    // rotation: the command line copies only before it migrates.
    optionen.sicherung = Sicherung::VorAnpassung;
    optionen.backupDir = Session(QDir::currentPath()).backupDir();
    optionen.altesBuchImSpeicher = true;
    // Runs during buchOeffnen when the book is held elsewhere. The hint goes to err so that out
    // carries results only.
    optionen.beiBelegtemBuch = [&k] {
        k.err << "Hinweis: " << meldungBuchBelegt() << " Die Datenbank wird nur gelesen." << Qt::endl;
        return true;
    };
    // wahl.pfad is empty when the book came from ww.ini; the copy carries the settled path, so the
    // password prompt can name the file. The callback holds it by reference, so it must outlive
    // the buchOeffnen call.
    BuchWahl gewaehlt = wahl;
    gewaehlt.pfad = pfad;
    // Asked before the opening writes anything (backup, migration, indexes).
    optionen.passwortFrage = [&gewaehlt, &k](Database& db) { return passwortGegeben(db, gewaehlt, k); };
    Oeffnung o = buchOeffnen(pfad, optionen);
    // passwortGegeben has said why.
    if (o.status == Oeffnung::Status::OhnePasswort)
        return buch;
    // The statuses with a text of their own are handled first; what unbrauchbar() still catches
    // gets the general message with path and cause.
    if (o.status == Oeffnung::Status::Belegt || o.status == Oeffnung::Status::Abgebrochen) {
        fehler(k, meldungBuchBelegt());
        return buch;
    }
    if (o.status == Oeffnung::Status::ZuNeu) {
        fehler(k, alsZeilen(oeffnungText(o)));
        return buch;
    }
    if (unbrauchbar(o.status)) {
        fehler(k, QStringLiteral("Datenbank \"%1\" kann nicht geöffnet werden: %2")
                      .arg(pfad, alsZeilen(oeffnungMeldung(o))));
        return buch;
    }
    // Lack of space need not be fatal: a reading command gets a hint and carries on, while a
    // writing one stops if platz.schreiben is above 0.
    if (const QString platz = meldungPlatzmangel(o.platz); !platz.isEmpty()) {
        // A command that writes cannot work on a book its opening had to leave read-only.
        if (o.platz.schreiben > 0 && zugriff == Zugriff::Schreiben) {
            fehler(k, QStringLiteral("Datenbank \"%1\" kann nicht beschrieben werden: %2")
                          .arg(pfad, alsZeilen(platz)));
            return buch;
        }
        k.err << "Hinweis: " << alsZeilen(platz) << Qt::endl;
    }
    // The copy in memory is tested first: its book has an older version as well, and the second
    // hint would wrongly say that the file itself was adapted.
    if (o.kopieImSpeicher)
        k.err << "Hinweis: Die Datenbank hat die ältere Version " << o.version
              << "; gelesen wird eine an diese Programmversion angepasste Kopie im Speicher, die Datei "
                 "bleibt unverändert."
              << Qt::endl;
    else if (o.version != kSchemaVersion)
        k.err << "Hinweis: Die Datenbank wurde von Version " << o.version << " auf " << kSchemaVersion
              << " angepasst; die Sicherungskopie liegt im Ordner \""
              << QDir::toNativeSeparators(optionen.backupDir) << "\"." << Qt::endl;
    // Lock and database move together. Each earlier return left buch empty, so its bool is false
    // for the caller.
    buch.sperre = std::move(o.sperre);
    buch.db = std::move(o.db);
    return buch;
}

bool nurBuchWaehlen(QStringList& args, Konsole& k, BuchWahl* wahl) {
    // The order matters: args can be empty only once the options are out. "--db a.db X" leaves "X"
    // and gives false without a message.
    return buchWaehlen(args, k, wahl) && args.isEmpty();
}

int befehlsBuch(QStringList& args, Konsole& k, Zugriff zugriff, OffenesBuch* buch) {
    BuchWahl wahl;
    if (!nurBuchWaehlen(args, k, &wahl))
        return Aufruf;
    *buch = befehlBuchOeffnen(wahl, k, zugriff);
    // *buch is the OffenesBuch, whose bool tells whether db is set; testing buch alone would only
    // test the pointer.
    return *buch ? Erfolg : Fehler;
}

QString neueDatenbank(QString name, bool ersetzen, bool ini, Konsole& k) {
    // Trimming comes before the check for control characters, so a line break at the end is
    // dropped silently while one inside the name is refused.
    name = name.trimmed();
    // A line break or other control character would end up in ww.ini as a bare line.
    if (std::any_of(name.cbegin(), name.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; })) {
        fehler(k, QStringLiteral("Der Name darf keine Steuerzeichen (z. B. Zeilenumbrüche) enthalten."));
        return {};
    }
    // The comparison is case-sensitive: "Depot" becomes "Depot.db", but "Depot.DB" becomes
    // "Depot.DB.db".
    if (!name.endsWith(QLatin1String(".db")))
        name += QStringLiteral(".db");
    if (QFile::exists(name) && !ersetzen) {
        fehler(k,
               QStringLiteral("Datenbank \"%1\" bereits vorhanden (--force zum Überschreiben).").arg(name));
        return {};
    }
    // A book a running program holds is never replaced: the program would go
    // on writing into the old, unlinked file, and every change would be lost.
    BuchSperre sperre;
    // Only a call with ersetzen gets here with an existing file; for a new name the lock is not
    // tried. sperre lives until the function returns, so its scope spans the replacement.
    if (QFile::exists(name) && sperre.sperren(name) == BuchSperre::Ergebnis::Belegt) {
        fehler(k, meldungBuchBelegt() + QStringLiteral(" Sie wird nicht ersetzt."));
        return {};
    }
    try {
        // With --force the old file is replaced only by a complete new one.
        createDatabaseFile(name, ersetzen ? Vorhandene::Ersetzen : Vorhandene::Behalten);
    } catch (const DbError& e) {
        fehler(k, dbFehlerMeldung(e));
        return {};
    }
    // ww.ini is touched only after the database has been created, so a failed creation leaves the
    // old entry in place. The absolute path keeps the entry independent of the current folder.
    if (ini) {
        IniFile datei(QStringLiteral("ww.ini"));
        if ((!datei.exists() && !datei.createInitial()) ||
            !datei.setValue(QStringLiteral("Datenbank"), QStringLiteral("DB_aktiv"),
                            QFileInfo(name).absoluteFilePath())) {
            fehler(k, QStringLiteral("ww.ini konnte nicht geschrieben werden."));
            return {};
        }
    }
    return name;
}

int neuesBuch(QStringList& args, Konsole& k, QString* name) {
    // The flags go first, wherever they stand, so that "Depot --force" leaves exactly one word. A
    // remaining word starting with "--" is a mistyped option and must not become a file name.
    const bool ersetzen = schalterNehmen(args, QStringLiteral("--force"));
    const bool ini = schalterNehmen(args, QStringLiteral("--ini"));
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")) || args.first().trimmed().isEmpty())
        return Aufruf;
    *name = neueDatenbank(args.first(), ersetzen, ini, k);
    return name->isEmpty() ? Fehler : Erfolg;
}

int dbFehler(Konsole& k, const DbError& e) {
    return fehler(k, dbFehlerMeldung(e));
}

// Bypasses buchOeffnen, so no password is asked here and wahl.passwortDatei is ignored; a caller
// that needs the gate calls passwortGegeben itself.
std::unique_ptr<Database> dateiOeffnen(const BuchWahl& wahl, Konsole& k) {
    const QString pfad = buchPfad(wahl, k);
    if (pfad.isEmpty())
        return {};
    try {
        return std::make_unique<Database>(pfad, Database::OpenMode::ReadOnly);
    } catch (const DbError& e) {
        fehler(
            k,
            QStringLiteral("Datenbank \"%1\" kann nicht geöffnet werden: %2").arg(pfad, dbFehlerMeldung(e)));
        return {};
    }
}

} // namespace ww::cli
