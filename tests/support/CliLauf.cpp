/*
 * Runs a command-line program as a child process and gathers what it left. cliLaufen chains the
 * whole path; a test that must act while the program runs calls cliVorbereiten, starts the process
 * itself and then calls cliAbwarten.
 */
#include "CliLauf.h"

#include <csignal>
#include <QTest>

namespace ww::test {

void cliVorbereiten(QProcess& p, const QString& programm, const QString& dir, const QStringList& args,
                    rlim_t fileLimit, const QString& ausgabe) {
    p.setWorkingDirectory(dir);
    if (!ausgabe.isEmpty())
        p.setStandardOutputFile(ausgabe);
    // The modifier runs in the child just before exec, so the test process keeps its own limit. An
    // ignored SIGXFSZ survives exec, so a write past the limit fails there instead of killing the
    // program.
    if (fileLimit > 0)
        p.setChildProcessModifier([fileLimit] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit r{};
            getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = fileLimit;
            setrlimit(RLIMIT_FSIZE, &r);
        });
    p.setProgram(programm);
    p.setArguments(args);
}

Lauf cliAbwarten(QProcess& p) {
    if (!QTest::qWaitFor([&p] { return p.state() == QProcess::NotRunning; }, 30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError()), QString::fromUtf8(p.readAllStandardOutput())};
}

Lauf cliLaufen(const QString& programm, const QString& dir, const QStringList& args, rlim_t fileLimit,
               const QString& ausgabe) {
    QProcess p;
    cliVorbereiten(p, programm, dir, args, fileLimit, ausgabe);
    p.start();
    p.closeWriteChannel();
    return cliAbwarten(p);
}

} // namespace ww::test
