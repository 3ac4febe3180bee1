#include "buch/BuchOeffnen.h"

#include "db/BackupRotation.h"
#include "db/DbMeldung.h"
#include "db/Indexes.h"
#include "db/KeptSums.h"
#include "db/Komprimierung.h"
#include "db/Migration.h"
#include "db/Passwort.h"
#include "db/Schema.h"
#include "db/SchemaPruefung.h"
#include "depot/Bewertungsregel.h"
#include "historie/HistorieTabellen.h"

#include <exception>
#include <QDir>
#include <QStringList>
#include <sqlite3.h>

namespace ww {

using Status = Oeffnung::Status;

std::optional<QString> quickCheckFehler(Database& db) {
    const QVector<Row> check = db.rows(QStringLiteral("PRAGMA quick_check;"));
    const QString first = check.isEmpty() ? QString() : check.first().value(0).toString();
    if (first == QLatin1String("ok"))
        return std::nullopt;
    return first;
}

namespace {

// A refusal of the opening's own, thrown inside this file only and turned
// into the outcome's status and detail by buchOeffnen.
struct Abgelehnt {
    Status status;
    QString detail;
    std::optional<DbError> fehler;
};

Abgelehnt unvollstaendig(const QStringList& fehlend) {
    return {Status::Unvollstaendig, fehlend.join(QStringLiteral(", ")), {}};
}

// Opens the file and runs the connection test; throws DbError.
std::unique_ptr<Database> oeffnen(const QString& file, bool nurLesen) {
    auto db = std::make_unique<Database>(file, nurLesen ? Database::OpenMode::ReadOnly
                                                        : Database::OpenMode::ExistingOnly);
    // The connection test: a file that is no database of ours fails here.
    Statement test(*db, QStringLiteral("SELECT * FROM buchungsart;"));
    test.step();
    return db;
}

// PRAGMA quick_check; throws Abgelehnt for a failed check.
void quickCheck(Database& db) {
    if (const std::optional<QString> fehler = quickCheckFehler(db))
        throw Abgelehnt{Status::Beschaedigt, *fehler, {}};
}

// Every table and column of the current layout; throws Abgelehnt for those missing.
void spaltenPruefen(Database& db) {
    if (const QStringList fehlend = fehlendeSpalten(db); !fehlend.isEmpty())
        throw unvollstaendig(fehlend);
}

// The stored version, checked: throws Abgelehnt for a missing or unreadable one
// and for one of a newer program (the version set in r).
QString versionPruefen(Database& db, Oeffnung& r) {
    const std::optional<QString> stored = gespeicherteVersion(db);
    if (!stored)
        throw Abgelehnt{Status::OhneVersion, {}, {}};
    bool bekannt = false;
    try {
        bekannt = versionBekannt(*stored);
    } catch (const DbError& e) {
        // What no program ever wrote as its version: the reader's own words.
        throw Abgelehnt{Status::VersionUnlesbar, e.message(), {}};
    }
    if (!bekannt) {
        r.version = *stored;
        throw Abgelehnt{Status::ZuNeu, {}, {}};
    }
    if (const QStringList fehlend = fehlendeTabellenVorMigration(db, versionsZahl(*stored));
        !fehlend.isEmpty())
        throw unvollstaendig(fehlend);
    // An older book's columns are the migration's to add; it checks them after.
    if (*stored == kSchemaVersion)
        spaltenPruefen(db);
    return *stored;
}

// A protected book is used only once its password was given, and nothing is
// written before. True when the opening's writes wait for the caller's gate
// (passwortTorFolgt); schreibtNichts: this opening writes nothing anyway.
bool passwortPruefen(Database& db, Oeffnung& r, const OeffnenOptionen& optionen, bool schreibtNichts,
                     bool ohneAnpassung) {
    if (!passwortGeschuetzt(db))
        return false;
    if (optionen.passwortTorFolgt && ohneAnpassung)
        return !schreibtNichts;
    if (optionen.passwortFrage) {
        if (!optionen.passwortFrage(db))
            throw Abgelehnt{Status::OhnePasswort, {}, {}};
        r.passwortGegeben = true;
        return false;
    }
    if (!schreibtNichts)
        throw Abgelehnt{Status::OhnePasswort, {}, {}};
    return false;
}

// Views and triggers: the program makes none but those of its kept sums, so a
// user made the others, and a migration step that rebuilds a column they read
// fails on them.
QStringList fremdeObjekte(Database& db) {
    QStringList namen;
    const QStringList eigene = keptSumTriggers();
    Statement q(db, QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('view', 'trigger') "
                                   "ORDER BY type DESC, name;"));
    while (q.step())
        if (!eigene.contains(q.text(1)))
            namen << (q.text(0) == QLatin1String("view") ? QStringLiteral("Sicht \"%1\"")
                                                         : QStringLiteral("Trigger \"%1\""))
                         .arg(q.text(1));
    return namen;
}

// Brings db to the current layout and checks that every table and column is
// there; throws DbError or Abgelehnt. A failure caused by objects a user added is named.
void anpassen(Database& db) {
    try {
        migrateSchema(db);
    } catch (const DbError& e) {
        const QStringList fremde = fremdeObjekte(db);
        if (fremde.isEmpty())
            throw;
        throw Abgelehnt{Status::FremdeObjekte, fremde.join(QStringLiteral(", ")), e};
    }
    spaltenPruefen(db);
}

// A copy of the whole book in memory, made with SQLite's online backup.
std::unique_ptr<Database> kopieImSpeicher(Database& quelle) {
    auto kopie = std::make_unique<Database>(QStringLiteral(":memory:"), Database::OpenMode::CreateIfMissing);
    sqlite3_backup* backup = sqlite3_backup_init(kopie->handle(), "main", quelle.handle(), "main");
    const bool ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    if (sqlite3_backup_finish(backup) != SQLITE_OK || !ok)
        throw DbError(kopie->lastError(), SQLITE_NOMEM);
    return kopie;
}

// The reading half: a book of the current layout as it is; an older one
// through a migrated copy in memory, or refused.
void lesenOeffnen(Oeffnung& r, std::unique_ptr<Database> db, const QString& stored,
                  const OeffnenOptionen& optionen) {
    if (stored == kSchemaVersion) {
        r.db = std::move(db);
        return;
    }
    if (!optionen.altesBuchImSpeicher)
        throw Abgelehnt{Status::MussAngepasstWerden, {}, {}};
    std::unique_ptr<Database> kopie = kopieImSpeicher(*db);
    db.reset();
    anpassen(*kopie);
    kopie->nurLesenSetzen();
    r.kopieImSpeicher = true;
    r.db = std::move(kopie);
}

// An older book: the copy of it as it is, then the migration, run once in one
// transaction. A failure anywhere rolls the whole migration back, so an
// unusable book keeps every byte, and its copy is dropped before it reaches
// the rotation. The copy is made first because SQLite's backup cannot read a
// connection in the middle of a write.
void migrieren(Oeffnung& r, Database& db, const OeffnenOptionen& optionen) {
    std::optional<Sicherungskopie> kopie(std::in_place, db, optionen.backupDir);
    if (!kopie->gemacht()) {
        if (optionen.sicherung == Sicherung::VorAnpassung)
            throw Abgelehnt{Status::SicherungFehlt, optionen.backupDir, {}};
        r.sicherungFehlt = true;
        kopie.reset();
    }
    Transaction tx(db);
    anpassen(db);
    if (kopie && !kopie->einreihen()) {
        if (optionen.sicherung == Sicherung::VorAnpassung)
            throw Abgelehnt{Status::SicherungFehlt, optionen.backupDir, {}};
        r.sicherungFehlt = true;
    }
    tx.commit();
}

// The writing half: backup and migration, indexes.
void schreibenOeffnen(Oeffnung& r, std::unique_ptr<Database> db, const QString& stored,
                      const OeffnenOptionen& optionen, bool nachTor) {
    if (stored != kSchemaVersion) {
        migrieren(r, *db, optionen);
    } else {
        if (optionen.sicherung == Sicherung::BeiJedemOeffnen && !rotateBackups(*db, optionen.backupDir))
            r.sicherungFehlt = true;
    }
    if (nachTor) {
        db->setQueryOnly(true);
        r.schreibenNachTor = true;
    } else if (!db->readOnly()) {
        // A book that cannot be written is still opened for reading.
        r.platz = schreibbarMachen(*db);
    }
    r.db = std::move(db);
}

} // namespace

Oeffnung buchOeffnen(const QString& file, const OeffnenOptionen& optionen) {
    Oeffnung r;
    r.datei = file;
    bool nurLesen = optionen.zugriff == Zugriff::Lesen;
    if (!nurLesen && r.sperre.sperren(file) == BuchSperre::Ergebnis::Belegt) {
        if (optionen.zugriff == Zugriff::Schreiben) {
            r.status = Status::Belegt;
            return r;
        }
        if (!optionen.beiBelegtemBuch || !optionen.beiBelegtemBuch()) {
            r.status = Status::Abgebrochen;
            return r;
        }
        nurLesen = true;
    }
    const auto scheitern = [&r](Status status) {
        r.db.reset();
        r.sperre.freigeben();
        r.status = status;
    };
    try {
        std::unique_ptr<Database> db = oeffnen(file, nurLesen);
        // The version and tables first: whether the whole-file check may wait depends on them.
        QString stored;
        std::exception_ptr abgelehnt;
        try {
            stored = versionPruefen(*db, r);
        } catch (...) {
            abgelehnt = std::current_exception();
        }
        const bool ohneAnpassung = !abgelehnt && stored == kSchemaVersion;
        // A file that cannot be written opens for reading at once: behind the
        // window there would be nothing to open for writing, and its end would
        // take the failed writes for a damaged book.
        const bool aufgeschoben = optionen.pruefung == Dateipruefung::NachDemFenster && !nurLesen &&
                                  ohneAnpassung && !db->readOnly();
        // A damaged file is named as such, whatever else its damage makes of it.
        if (optionen.pruefung != Dateipruefung::Erledigt && !aufgeschoben)
            quickCheck(*db);
        if (abgelehnt)
            std::rethrow_exception(abgelehnt);
        r.version = stored;
        const bool nachTor = passwortPruefen(*db, r, optionen, nurLesen || aufgeschoben, ohneAnpassung);
        if (nurLesen) {
            lesenOeffnen(r, std::move(db), stored, optionen);
        } else if (aufgeschoben) {
            // Nothing is written before the check and the copy passed.
            db->setQueryOnly(true);
            r.pruefungAusstehend = true;
            r.db = std::move(db);
        } else {
            schreibenOeffnen(r, std::move(db), stored, optionen, nachTor);
        }
        // From here on every change of the book is followed by its valuation.
        bewertungFolgen(*r.db);
        r.status = Status::Offen;
    } catch (const Abgelehnt& a) {
        scheitern(a.status);
        r.detail = a.detail;
        r.fehler = a.fehler;
    } catch (const DbError& e) {
        scheitern(Status::Datenbankfehler);
        r.fehler = e;
    }
    return r;
}

Platzmangel schreibbarMachen(Database& db, const QStringList& summenErneuern) {
    db.setQueryOnly(false);
    Platzmangel p;
    try {
        keptSumsErneuern(db, summenErneuern);
        if (ensureIndexes(db) == Komprimierung::OhnePlatz)
            p.komprimierung = platzFuerKomprimierung(db);
        historieAnlegen(db);
    } catch (const DbError& e) {
        if ((e.code() & 0xff) != SQLITE_FULL)
            throw;
        // Each step stands whole or not at all; reading needs none of them.
        db.nurLesenSetzen();
        p.komprimierung = 0;
        p.schreiben = platzFuerKomprimierung(db);
    }
    return p;
}

Platzmangel schreibbarMachen(Database& db) {
    db.setQueryOnly(false);
    return schreibbarMachen(db, keptSumsAbweichend(db));
}

bool unbrauchbar(Oeffnung::Status status) {
    return status != Status::Offen && status != Status::Belegt && status != Status::Abgebrochen;
}

namespace {

// Bytes as whole megabytes, rounded up.
QString megabyte(qint64 bytes) {
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

} // namespace

QString meldungPlatzmangel(const Platzmangel& p) {
    if (p.schreiben > 0)
        return QStringLiteral(
                   "Auf dem Datenträger ist zu wenig Platz, um die Datenbank für diese Programmversion "
                   "einzurichten (Indizes und einmalige Komprimierung). Dafür werden bis zu %1 MB freier "
                   "Platz benötigt.\r\nDie Datenbank wurde schreibgeschützt geöffnet. Bitte schaffen Sie "
                   "Platz und öffnen Sie die Datenbank erneut.")
            .arg(megabyte(p.schreiben));
    if (p.komprimierung > 0)
        return QStringLiteral(
                   "Die einmalige Komprimierung der Datenbank konnte nicht ausgeführt werden: Auf dem "
                   "Datenträger ist zu wenig Platz, sie benötigt bis zu %1 MB.\r\nDie Datenbank kann wie "
                   "gewohnt verwendet werden, ist aber größer als nötig, und mit ihr jede Sicherungskopie. "
                   "Die Komprimierung wird beim nächsten Öffnen erneut versucht.")
            .arg(megabyte(p.komprimierung));
    return {};
}

QString meldungSicherungFehlt(const QString& backupDir) {
    return QStringLiteral(
               "Die Sicherungskopie der Datenbank im Ordner \"%1\" konnte nicht angelegt werden. "
               "Die älteren Sicherungen sind unverändert.\r\nBitte prüfen Sie den freien Platz auf "
               "dem Datenträger und die Schreibrechte des Ordners.")
        .arg(QDir::toNativeSeparators(backupDir));
}

} // namespace ww

namespace ww {

QString oeffnungSatz(const Oeffnung& o) {
    switch (o.status) {
    case Status::Offen:
    case Status::Belegt:
    case Status::Abgebrochen:
    case Status::ZuNeu:
    case Status::VersionUnlesbar:
    case Status::SicherungFehlt:
    case Status::OhnePasswort:
        break;
    case Status::Datenbankfehler:
    case Status::FremdeObjekte:
        return o.fehler ? dbFehlerSatz(*o.fehler) : QString();
    case Status::Beschaedigt:
        return dbFehlerArtSatz(DbFehlerArt::Beschaedigt);
    case Status::OhneVersion:
    case Status::Unvollstaendig:
        return dbFehlerArtSatz(DbFehlerArt::KeinBuch);
    case Status::MussAngepasstWerden:
        // The file is read only here, and only a writer may adapt it.
        return dbFehlerArtSatz(DbFehlerArt::Schreibgeschuetzt);
    }
    return {};
}

QString oeffnungText(const Oeffnung& o) {
    switch (o.status) {
    case Status::Offen:
    case Status::Belegt:
    case Status::Abgebrochen:
        break;
    case Status::ZuNeu:
        return meldungVersionZuNeu(o.datei, o.version);
    case Status::Datenbankfehler:
        return o.fehler ? o.fehler->message() : QString();
    case Status::Beschaedigt:
        return o.detail.isEmpty() ? QStringLiteral("quick_check failed") : o.detail;
    case Status::OhneVersion:
        return QStringLiteral("Die Datenbank hat keine Tabellenversion.");
    case Status::VersionUnlesbar:
        return o.detail;
    case Status::Unvollstaendig:
        return QStringLiteral("Es fehlen: ") + o.detail;
    case Status::MussAngepasstWerden:
        return QStringLiteral(
                   "Die Datenbank hat die Version %1 und muss angepasst werden; das geht nur, wenn kein "
                   "anderes Programm sie geöffnet hat.")
            .arg(o.version);
    case Status::FremdeObjekte:
        return QStringLiteral("Die Datenbank der Version %1 kann nicht an diese Programmversion angepasst "
                              "werden: Sie enthält von Hand angelegte Objekte (%2), die auf Spalten "
                              "verweisen, die die Anpassung ändert. Bitte diese Objekte entfernen und die "
                              "Datenbank erneut öffnen; sie wurde nicht verändert.\r\n(%3)")
            .arg(o.version, o.detail, o.fehler ? o.fehler->message() : QString());
    case Status::OhnePasswort:
        return QStringLiteral("Die Datenbank ist durch ein Passwort geschützt; ohne das Passwort wird sie "
                              "nicht geöffnet und bleibt unverändert.");
    case Status::SicherungFehlt:
        return meldungSicherungFehlt(o.detail) +
               QStringLiteral("\r\nDie Datenbank wurde deshalb nicht angepasst.");
    }
    return {};
}

QString oeffnungMeldung(const Oeffnung& o) {
    return dbFehlerMeldung(oeffnungSatz(o), oeffnungText(o));
}

} // namespace ww
