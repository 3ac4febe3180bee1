#pragma once

#include <QStringList>
#include <QTextStream>

namespace ww::cli {

// Where a command writes: results to out, messages to err.
struct Konsole {
    QTextStream& out;
    QTextStream& err;
};

// Exit codes every command shares.
enum Ende : int { Erfolg = 0, Fehler = 1, Aufruf = 2, Teilweise = 3, Befunde = 4 };

// Writes "Fehler: text" to err and returns Fehler.
int fehler(Konsole& k, const QString& text);

// The core's messages are written for a message box (CR LF): as lines for a terminal.
QString alsZeilen(QString text);

// Takes "--name VALUE" out of args; empty when absent. *fehlt is set when the
// option stands without its value: at the end, before another option, or
// given as an empty word ("--db \"\"").
QString optionNehmen(QStringList& args, const QString& name, bool* fehlt);
// Takes the flag "--name" out of args; true when it was there.
bool schalterNehmen(QStringList& args, const QString& name);

// Asks frage on the terminal (on err, so that out keeps only results) and
// reads the answer from stdin: true for "j" or "ja", false for anything else.
bool jaImTerminal(Konsole& k, const QString& frage);

} // namespace ww::cli
