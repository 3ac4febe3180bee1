#pragma once

#include <functional>
#include <QtGlobal>

class QWidget;

namespace ww {

class DbError;

// The program's general error handler: runs work and shows a database error
// as a German sentence with SQLite's text as detail (or the text of any other
// exception) instead of letting it cross the event loop. The same text is
// not shown again within a second of its box being closed: one failing action
// is reported once. Returns false when work failed.
bool guarded(QWidget* parent, const std::function<void()>& work);

// The clock of the repeat rule: milliseconds of a time that only goes
// forward. Tests set their own; an empty function returns to the steady
// clock. Either way the last box is forgotten.
void guardUhrSetzen(std::function<qint64()> uhr);

// Run after a database failure was shown (the main window looks whether its
// book's file was replaced); one for the program.
void dbFehlerFolgeSetzen(std::function<void(const DbError&)> folge);

} // namespace ww
