/*
 * Registers a wrapper around SQLite's default VFS that charges file growth to one byte budget. An
 * opened file is a Datei with the real file object right behind it in the same memory; calls go
 * through to the real one, while writing, truncating, closing and deleting also keep the account.
 * The budget and both VFS objects are global, so only one KnapperPlatz may live at a time: a
 * second would take the wrapper for the real VFS and call itself.
 */
#include "KnapperPlatz.h"

#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>

namespace ww::test {

namespace {

std::mutex gMutex;
qint64 gFrei = 0;
sqlite3_vfs* gEcht = nullptr;
sqlite3_vfs gKnapp;

// Takes bytes from the budget; false when they are not there.
bool nehmen(qint64 bytes) {
    // Test and subtraction share one lock, or two threads could both spend the same last bytes.
    std::lock_guard guard(gMutex);
    if (bytes > gFrei)
        return false;
    gFrei -= bytes;
    return true;
}

void zurueckgeben(qint64 bytes) {
    std::lock_guard guard(gMutex);
    gFrei += bytes;
}

struct Datei {
    sqlite3_file basis; // first, so SQLite's pointer is ours
    sqlite3_file* echt;
    // The size already accounted for. It starts as the file's size at opening, so existing content
    // costs nothing.
    sqlite3_int64 groesse;
    bool loeschenBeimSchliessen;
};

Datei* datei(sqlite3_file* f) {
    return reinterpret_cast<Datei*>(f);
}

sqlite3_file* echt(sqlite3_file* f) {
    return datei(f)->echt;
}

int schliessen(sqlite3_file* f) {
    Datei* d = datei(f);
    const int rc = d->echt->pMethods ? d->echt->pMethods->xClose(d->echt) : SQLITE_OK;
    // SQLite makes no xDelete call for a file opened with delete-on-close, so its bytes come back
    // here.
    if (d->loeschenBeimSchliessen)
        zurueckgeben(d->groesse);
    return rc;
}

int lesen(sqlite3_file* f, void* p, int n, sqlite3_int64 ab) {
    return echt(f)->pMethods->xRead(echt(f), p, n, ab);
}

int schreiben(sqlite3_file* f, const void* p, int n, sqlite3_int64 ab) {
    Datei* d = datei(f);
    // Only growth costs: with groesse 4096, writing 4096 bytes at offset 0 is free, and at offset
    // 8192 it takes 8192, the gap included. When the budget falls short, nothing is written and
    // groesse stays.
    if (ab + n > d->groesse) {
        if (!nehmen(ab + n - d->groesse))
            return SQLITE_FULL;
        d->groesse = ab + n;
    }
    return d->echt->pMethods->xWrite(d->echt, p, n, ab);
}

int kuerzen(sqlite3_file* f, sqlite3_int64 auf) {
    Datei* d = datei(f);
    const int rc = d->echt->pMethods->xTruncate(d->echt, auf);
    if (rc == SQLITE_OK && auf < d->groesse) {
        zurueckgeben(d->groesse - auf);
        d->groesse = auf;
    }
    return rc;
}

int sync(sqlite3_file* f, int flags) {
    return echt(f)->pMethods->xSync(echt(f), flags);
}
int dateiGroesse(sqlite3_file* f, sqlite3_int64* size) {
    return echt(f)->pMethods->xFileSize(echt(f), size);
}
int sperren(sqlite3_file* f, int art) {
    return echt(f)->pMethods->xLock(echt(f), art);
}
int entsperren(sqlite3_file* f, int art) {
    return echt(f)->pMethods->xUnlock(echt(f), art);
}
int gesperrt(sqlite3_file* f, int* out) {
    return echt(f)->pMethods->xCheckReservedLock(echt(f), out);
}
int steuern(sqlite3_file* f, int op, void* arg) {
    return echt(f)->pMethods->xFileControl(echt(f), op, arg);
}
int sektor(sqlite3_file* f) {
    return echt(f)->pMethods->xSectorSize(echt(f));
}
int geraet(sqlite3_file* f) {
    return echt(f)->pMethods->xDeviceCharacteristics(echt(f));
}

// Version 1: no shared memory and no memory mapping, so every write passes here.
const sqlite3_io_methods kMethoden = {1,       schliessen, lesen,    schreiben, kuerzen, sync,   dateiGroesse,
                                      sperren, entsperren, gesperrt, steuern,   sektor,  geraet, nullptr,
                                      nullptr, nullptr,    nullptr,  nullptr,   nullptr};

int oeffnen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    Datei* d = datei(f);
    // The room behind Datei exists because the constructor adds both sizes in szOsFile.
    d->echt = reinterpret_cast<sqlite3_file*>(d + 1);
    d->groesse = 0;
    d->loeschenBeimSchliessen = (flags & SQLITE_OPEN_DELETEONCLOSE) != 0;
    const int rc = gEcht->xOpen(gEcht, name, d->echt, flags, outFlags);
    // SQLite calls xClose after a failed open only if pMethods is set, so this follows what the
    // real VFS left.
    d->basis.pMethods = d->echt->pMethods ? &kMethoden : nullptr;
    if (rc == SQLITE_OK && d->echt->pMethods->xFileSize(d->echt, &d->groesse) != SQLITE_OK)
        d->groesse = 0;
    return rc;
}

int loeschen(sqlite3_vfs*, const char* name, int syncDir) {
    struct stat st {};
    // The size has to be read before the delete, as the name is gone afterwards.
    const qint64 groesse = ::stat(name, &st) == 0 ? qint64(st.st_size) : 0;
    const int rc = gEcht->xDelete(gEcht, name, syncDir);
    if (rc == SQLITE_OK)
        zurueckgeben(groesse);
    return rc;
}

} // namespace

KnapperPlatz::KnapperPlatz(qint64 freieBytes) {
    gEcht = sqlite3_vfs_find(nullptr);
    gFrei = freieBytes;
    gKnapp = *gEcht;
    // The copied link belongs to SQLite's list of the real VFS; registering sets a new one.
    gKnapp.pNext = nullptr;
    gKnapp.zName = "ww_knapper_platz";
    gKnapp.szOsFile = int(sizeof(Datei)) + gEcht->szOsFile;
    gKnapp.xOpen = oeffnen;
    gKnapp.xDelete = loeschen;
    // The 1 makes it the default, used by connections that name no VFS.
    sqlite3_vfs_register(&gKnapp, 1);
}

KnapperPlatz::~KnapperPlatz() {
    sqlite3_vfs_unregister(&gKnapp);
    sqlite3_vfs_register(gEcht, 1);
}

} // namespace ww::test
