// The whole import of a file: the first byte picks the kind ('0' Depot,
// '1' Orders, '2' Konten, '3' Wertpapiere), the rest is the file. Each run
// gets a fresh database copied from a template made once.
#include "csv/CsvImport.h"
#include "db/Database.h"
#include "db/Schema.h"

#include <cstdint>
#include <cstdlib>
#include <sqlite3.h>

using namespace ww;

namespace {

Database& vorlage() {
    static Database db(QStringLiteral(":memory:"), Database::OpenMode::CreateIfMissing);
    static const bool angelegt = (createSchema(db), true);
    (void)angelegt;
    return db;
}

qint64 zeilenIn(Database& db, CsvArt art) {
    static const char* const tabellen[] = {"depot", "orderbuch", "konto", "wertpapiere"};
    return db.value(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(tabellen[int(art)])).toLongLong();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const CsvArt art = CsvArt(data[0] % 4);
    Database db(QStringLiteral(":memory:"), Database::OpenMode::CreateIfMissing);
    sqlite3_backup* kopie = sqlite3_backup_init(db.handle(), "main", vorlage().handle(), "main");
    if (!kopie || sqlite3_backup_step(kopie, -1) != SQLITE_DONE || sqlite3_backup_finish(kopie) != SQLITE_OK)
        std::abort();
    const qint64 vorher = zeilenIn(db, art);
    const QByteArray inhalt(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const ImportErgebnis e = csvImportieren(db, art, inhalt);
    // All or nothing: a stopped import leaves no row behind.
    const qint64 nachher = zeilenIn(db, art);
    const bool fertig = e.status == ImportErgebnis::Status::Fertig;
    if (nachher != vorher + (fertig ? e.zeilen : 0))
        std::abort();
    if (fertig != importMeldung(e).isEmpty())
        std::abort();
    return 0;
}
