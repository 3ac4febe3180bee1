/*
 * Reads an import's whole file into memory at once, turning a failed open into a stopped import.
 */
#include "csv/ImportAblauf.h"

#include <QFile>

namespace ww {

bool importDateiLesen(const QString& path, QByteArray& inhalt, ImportErgebnis& fehler) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fehler = importGestoppt(ImportErgebnis::Status::Fehler, 0,
                                QStringLiteral("Die Datei \"") + path +
                                    QStringLiteral("\" kann nicht gelesen werden.\r\n") + file.errorString());
        return false;
    }
    inhalt = file.readAll();
    return true;
}

} // namespace ww
