#pragma once

#include <QList>
#include <QString>

namespace ww::handbuch {

// A file or folder of the working folder and what it is.
struct Datei {
    QString name;
    QString text;
};

// The files both programs keep in their working folder (the current folder),
// for the manual pages and --help.
QList<Datei> dateien();

// How one program at a time writes a book (there is no lock file).
QString sperreText();

} // namespace ww::handbuch
