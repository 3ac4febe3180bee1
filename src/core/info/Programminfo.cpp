#include "info/Programminfo.h"

#include "db/Schema.h"

#include <QLocale>
#include <QSysInfo>

namespace ww {

QString programmVersion() {
    return kSchemaVersion;
}

QDate erstellungsDatum() {
    // __DATE__ is "Mmm dd yyyy" in English, the day padded with a blank.
    const QString text = QString::fromLatin1(__DATE__).simplified();
    return QLocale::c().toDate(text, QStringLiteral("MMM d yyyy"));
}

QString plattformText() {
    return QSysInfo::prettyProductName() + QStringLiteral(", ") + QSysInfo::currentCpuArchitecture();
}

} // namespace ww
