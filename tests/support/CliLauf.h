#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <sys/resource.h>

namespace ww::test {

// What a run of the command-line tool left: exit code (-1 after a crash or
// a timeout), stderr and stdout.
struct Lauf {
    int code = -1;
    QString err;
    QString out;
};

// Prepares a run of programm in dir without a terminal and without input (a
// password can only come from a file); with fileLimit, files may grow no
// further than that (a full disk).
// With ausgabe, its standard output goes to that file.
void cliVorbereiten(QProcess& p, const QString& programm, const QString& dir, const QStringList& args,
                    rlim_t fileLimit = 0, const QString& ausgabe = {});
// Waits for a started run while the test's own event loop keeps running, so a
// test server in this process answers while the tool waits for it.
Lauf cliAbwarten(QProcess& p);
Lauf cliLaufen(const QString& programm, const QString& dir, const QStringList& args, rlim_t fileLimit = 0,
               const QString& ausgabe = {});

} // namespace ww::test
