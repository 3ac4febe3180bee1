// ww_kill_driver OPERATION DATABASE: runs one operation of the program on the
// book and exits. The kill test starts it and kills it at a random moment;
// "bereit" on stdout marks the moment the operation begins, and a run to its
// end prints how many renames and commits it made ("schritte R C"). With
// WW_KILL_NACH_UMBENENNUNG=K or WW_KILL_NACH_COMMIT=K in its environment the
// driver kills itself right after the K-th rename of a file or commit of a
// write transaction.
#include "buch/BuchOeffnen.h"
#include "common/Clock.h"
#include "csv/CsvImport.h"
#include "db/BackupRotation.h"
#include "db/Database.h"
#include "db/Migration.h"
#include "depot/Kauf.h"
#include "depot/Verkauf.h"
#include "savings/SparplanAusfuehrung.h"
#include "undo/Rueckgaengig.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

using namespace ww;

namespace {

// A kill at exactly the K-th step of a kind: the driver kills itself right
// after it (WW_KILL_NACH_<ART>=K), as a kill from outside would find it
// between two steps. A run to its end tells how many of each it made.
struct Schritte {
    explicit Schritte(const char* art)
        : letzter(qEnvironmentVariableIntValue((QByteArray("WW_KILL_NACH_") + art).constData())) {}
    const int letzter;
    std::atomic<int> gemacht{0};
    void gemachtEinen() {
        if (++gemacht == letzter)
            std::raise(SIGKILL);
    }
};

Schritte gUmbenennungen("UMBENENNUNG");
Schritte gCommits("COMMIT");

} // namespace

// Every rename of the process passes here (the backup rotation's through
// std::filesystem), and every file SQLite deletes: the journal of a write
// transaction goes once it is committed.
extern "C" int rename(const char* von, const char* nach) noexcept {
    using Rename = int (*)(const char*, const char*);
    static const auto echt = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const int rc = echt(von, nach);
    gUmbenennungen.gemachtEinen();
    return rc;
}

extern "C" int unlink(const char* pfad) noexcept {
    using Unlink = int (*)(const char*);
    static const auto echt = reinterpret_cast<Unlink>(dlsym(RTLD_NEXT, "unlink"));
    const int rc = echt(pfad);
    if (rc == 0 && QByteArray(pfad).endsWith("-journal"))
        gCommits.gemachtEinen();
    return rc;
}

namespace {

// A buy that extends the first position (same ISIN and broker).
void kauf(Database& db) {
    const Row p =
        db.rows(QStringLiteral("SELECT isin, wertpapier, typ, broker FROM depot ORDER BY id LIMIT 1;"))
            .value(0);
    Kauf k;
    k.datum = Clock::now();
    k.isin = p.value(0).toString();
    k.wertpapier = p.value(1).toString();
    k.typ = p.value(2).toString();
    k.broker = p.value(3).toString();
    k.stueck = 10;
    k.kurs = 12.5;
    k.preis = 125;
    k.gebuehr = 4.9;
    if (DepotKaufBuchen(db, k).fehler != Eingabefehler::Keiner)
        throw std::runtime_error("Kauf abgelehnt");
}

// Half of the first position sold.
void verkauf(Database& db) {
    const Row p =
        db.rows(QStringLiteral("SELECT id, isin, wertpapier, typ, broker, stueck, kaufkurs FROM depot "
                               "ORDER BY id LIMIT 1;"))
            .value(0);
    Verkauf v;
    v.positionId = p.value(0).toLongLong();
    v.datum = Clock::now();
    v.isin = p.value(1).toString();
    v.wertpapier = p.value(2).toString();
    v.typ = p.value(3).toString();
    v.broker = p.value(4).toString();
    v.verfuegbar = p.value(5).toDouble();
    v.kaufkurs = p.value(6).toDouble();
    v.stueck = stueckFeld(v.verfuegbar / 2, v.typ);
    v.kurs = kursFeld(v.kaufkurs * 1.1);
    const VerkaufZahlen z = verkaufRechnen(v.stueck, v.kurs, v.kaufkurs, 0, v.typ);
    v.preis = z.preis;
    v.gv = z.gv;
    v.gvp = z.gvp.value_or(0);
    if (DepotVerkaufBuchen(db, v).fehler != Eingabefehler::Keiner)
        throw std::runtime_error("Verkauf abgelehnt");
}

// The order file "import.csv" beside the book, imported whole or not at all.
void import(Database& db) {
    const QString datei = QFileInfo(db.path()).dir().filePath(QStringLiteral("import.csv"));
    const ImportErgebnis e = csvDateiImportieren(db, CsvArt::Orders, datei);
    if (e.status != ImportErgebnis::Status::Fertig)
        throw std::runtime_error(importMeldung(e).toStdString());
}

// The same import recorded as one undoable change: the setup of "rueckgaengig"
// and "wiederholen", run to its end before the kills.
void importAufgezeichnet(Database& db) {
    const QString datei = QFileInfo(db.path()).dir().filePath(QStringLiteral("import.csv"));
    const ImportErgebnis e = csvDateiImportierenAlsAenderung(db, CsvArt::Orders, datei);
    if (e.status != ImportErgebnis::Status::Fertig)
        throw std::runtime_error(importMeldung(e).toStdString());
}

// Undo of the newest change (the recorded import), and redo of it once undone.
void rueckgaengig(Database& db) {
    const UndoErgebnis e = rueckgaengigMachen(db);
    if (e.status != UndoStatus::Erledigt)
        throw std::runtime_error(undoMeldung(e).toStdString());
}

void wiederholung(Database& db) {
    const UndoErgebnis e = wiederholen(db);
    if (e.status != UndoStatus::Erledigt)
        throw std::runtime_error(undoMeldung(e).toStdString());
}

// One execution of the first active savings plan.
void sparplan(Database& db) {
    const Row p =
        db.rows(QStringLiteral("SELECT id, typ FROM sparplan WHERE status = 0 ORDER BY id LIMIT 1;"))
            .value(0);
    SparAusfuehrung a;
    a.planId = p.value(0).toLongLong();
    a.datum = Clock::now();
    a.stueck = 2;
    a.kurs = 50;
    a.preis = sparPreis(a.stueck, a.kurs, p.value(1).toString());
    a.gebuehr = 1.5;
    if (sparplanAusfuehren(db, a).fehler != SparFehler::Keiner)
        throw std::runtime_error("Sparplan abgelehnt");
}

void migration(Database& db) {
    migrateSchema(db);
}

// The backup rotation of the book, in "BackupDB" beside it.
void rotation(Database& db) {
    if (!rotateBackups(db, QFileInfo(db.path()).dir().filePath(QStringLiteral("BackupDB"))))
        throw std::runtime_error("Sicherungskopie nicht angelegt");
}

// What a writable opening does once the book passed its checks: for a book
// with the wide indexes of an earlier version their drop and the compaction.
void oeffnen(Database& db) {
    if (schreibbarMachen(db).schreiben > 0)
        throw std::runtime_error("kein Platz");
}

const std::map<QString, std::function<void(Database&)>>& operationen() {
    static const std::map<QString, std::function<void(Database&)>> ops = {
        {QStringLiteral("kauf"), kauf},
        {QStringLiteral("verkauf"), verkauf},
        {QStringLiteral("import"), import},
        {QStringLiteral("sparplan"), sparplan},
        {QStringLiteral("migration"), migration},
        {QStringLiteral("rotation"), rotation},
        {QStringLiteral("oeffnen"), oeffnen},
        {QStringLiteral("import-aufgezeichnet"), importAufgezeichnet},
        {QStringLiteral("rueckgaengig"), rueckgaengig},
        {QStringLiteral("wiederholen"), wiederholung},
    };
    return ops;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto op = args.size() == 3 ? operationen().find(args[1]) : operationen().end();
    if (op == operationen().end()) {
        std::fprintf(stderr, "Aufruf: ww_kill_driver kauf|verkauf|sparplan|import|migration|"
                             "import-aufgezeichnet|rueckgaengig|wiederholen|rotation|oeffnen "
                             "DATENBANK\n");
        return 2;
    }
    // The same moment in every run, so a finished run always writes the same state.
    Clock::set(QDateTime(QDate(2026, 3, 2), QTime(10, 15, 0)));
    try {
        Database db(args[2]);
        std::printf("bereit\n");
        std::fflush(stdout);
        op->second(db);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Fehler: %s\n", e.what());
        return 1;
    }
    std::printf("schritte %d %d\n", gUmbenennungen.gemacht.load(), gCommits.gemacht.load());
    return 0;
}
