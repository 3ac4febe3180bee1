// wertwacht-cli: the book's work without a window, for scripts and cron jobs.
#include "Befehle.h"
#include "Befehlstabelle.h"
#include "common/Schreibziel.h"
#include "Handbuch.h"
#include "Terminaltext.h"

#include <cerrno>
#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QFileDevice>

namespace {

using namespace ww::cli;

void hilfeAusgeben(Konsole& k) {
    k.out << hilfeText() << Qt::endl;
}

// A result that could not be written (a full disk, a closed file behind
// stdout) is no success: the command ends with exit code 1.
int ausgabePruefen(Konsole& k, int ende) {
    errno = 0;
    k.out.flush();
    // Bytes written to the stream's device directly (the CSV of "export -")
    // may still wait in its buffer.
    auto* text = qobject_cast<Terminaltext*>(k.out.device());
    auto* geraet = qobject_cast<QFileDevice*>(text ? text->roh() : k.out.device());
    const bool geschrieben = k.out.status() == QTextStream::Ok && (!geraet || geraet->flush()) &&
                             std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (geschrieben)
        return ende;
    // The cause is known when the failure showed only now.
    const int fehlernummer = errno;
    k.err << "Fehler: Die Ausgabe konnte nicht geschrieben werden.";
    if (fehlernummer != 0)
        k.err << ' ' << ww::schreibfehlerSatz(fehlernummer);
    k.err << Qt::endl;
    return Fehler;
}

int aufrufFalsch(const Befehl& b, Konsole& k) {
    k.err << "Falscher Aufruf von \"" << b.name << "\".\nAufruf: wertwacht-cli " << b.aufruf << Qt::endl;
    return Aufruf;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text from a book (names, descriptions) reaches the terminal without control characters.
    QFile stdoutDatei, stderrDatei;
    stdoutDatei.open(stdout, QIODevice::WriteOnly);
    stderrDatei.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    Terminaltext stdoutText(&stdoutDatei), stderrText(&stderrDatei);
    stdoutText.open(QIODevice::WriteOnly);
    stderrText.open(QIODevice::WriteOnly);
    QTextStream out(&stdoutText);
    QTextStream err(&stderrText);
    Konsole k{out, err};
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        hilfeAusgeben(k);
        return Aufruf;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("hilfe")) {
        hilfeAusgeben(k);
        return Erfolg;
    }
    // The manual page and the completion are made from the command table at build time.
    if (name == QLatin1String("--man") && args.isEmpty()) {
        out << handbuchSeite();
        return ausgabePruefen(k, Erfolg);
    }
    if (name == QLatin1String("--bash-completion") && args.isEmpty()) {
        out << bashVervollstaendigung();
        return ausgabePruefen(k, Erfolg);
    }
    if (const Befehl* b = befehlSuchen(name)) {
        if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
            out << befehlHilfe(*b) << Qt::endl;
            return Erfolg;
        }
        const int ende = b->ausfuehren(args, k);
        return ausgabePruefen(k, ende == Aufruf ? aufrufFalsch(*b, k) : ende);
    }
    err << "Unbekannter Befehl \"" << name << "\". \"wertwacht-cli --help\" listet die Befehle." << Qt::endl;
    return Aufruf;
}
