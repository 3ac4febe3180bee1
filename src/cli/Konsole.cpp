/*
 * Takes options and flags out of a command's words in place, so that only its own words remain,
 * and keeps messages and questions on err.
 */
#include "Konsole.h"

#include <iostream>
#include <string>

namespace ww::cli {

int fehler(Konsole& k, const QString& text) {
    k.err << "Fehler: " << text << Qt::endl;
    return Fehler;
}

QString alsZeilen(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
}

QString optionNehmen(QStringList& args, const QString& name, bool* fehlt) {
    // Only the first occurrence is taken; a repeated option stays in args for the caller's check
    // of leftovers.
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return {};
    // For "--db --force" only "--db" is removed. *fehlt is not reset on success, so the caller
    // must start it as false.
    if (i + 1 >= args.size() || args.at(i + 1).isEmpty() || args.at(i + 1).startsWith(QLatin1String("--"))) {
        *fehlt = true;
        args.removeAt(i);
        return {};
    }
    const QString wert = args.at(i + 1);
    args.remove(i, 2);
    return wert;
}

bool schalterNehmen(QStringList& args, const QString& name) {
    return args.removeAll(name) > 0;
}

bool jaImTerminal(Konsole& k, const QString& frage) {
    k.err << frage << " [j/N] " << Qt::flush;
    std::string zeile;
    // End of input counts as no.
    if (!std::getline(std::cin, zeile))
        return false;
    const QString antwort = QString::fromStdString(zeile).trimmed().toLower();
    return antwort == QLatin1String("j") || antwort == QLatin1String("ja");
}

} // namespace ww::cli
