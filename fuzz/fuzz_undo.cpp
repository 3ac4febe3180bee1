// Undo and redo of a history entry from outside (fuzz/UndoLauf.h): a
// refused step leaves the book exactly as it was, and no step ever touches
// the book's version, password or lock, or a table the history does not
// record.
//
// WW_FUZZ_SAAT=DIR fuzz_undo writes the seeds instead: every entry of the
// fuzz book's history as stored, once to undo and once to undo and redo.
#include "UndoLauf.h"

#include <cstdio>
#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const QString ziel = qEnvironmentVariable("WW_FUZZ_SAAT");
    if (ziel.isEmpty())
        return 0;
    ww::Database& db = ww::fuzz::undoBuch();
    ww::Statement st(db, QStringLiteral("SELECT id, changeset FROM aenderung ORDER BY id;"));
    while (st.step())
        for (char art : {'\0', '\1'}) {
            QFile f(QDir(ziel).filePath(QStringLiteral("eintrag%1-%2").arg(st.integer(0)).arg(int(art))));
            if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(1, art) + st.value(1).toByteArray()) < 0)
                std::abort();
        }
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString fehler = ww::fuzz::undoLauf(data, size);
    if (!fehler.isEmpty()) {
        std::fprintf(stderr, "fuzz_undo: %s\n", qPrintable(fehler));
        std::abort();
    }
    return 0;
}
