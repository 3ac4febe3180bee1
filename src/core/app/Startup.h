#pragma once

#include <QString>

namespace ww {

class Session;

// The start-up messages that end the program.
QString messageIniMissing();
QString messageDatabaseMissing(const QString& path);
QString messageNotWritable();
QString messageConnectFailed();

// Configuration, write test, backup rotation, connection and history, in
// this order. Returns an empty text when the session is connected, else
// the message after which the program ends.
QString startSession(Session& session);

// History entry 1 := the active path, written to the ini; entry 2 read from it.
void recordHistory(Session& session);

} // namespace ww
