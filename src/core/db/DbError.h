#pragma once

#include <QString>
#include <stdexcept>

namespace ww {

// A failed database statement; carries SQLite's own message and (extended)
// result code, which the program's general error handler turns into a
// German sentence with the message as a detail. 0 when there is no code.
class DbError final : public std::runtime_error {
public:
    // What the code alone does not tell: SQLite reports a missing table only
    // as SQLITE_ERROR, like a syntax error; the wrapper names it where it
    // raises the error; nor does a write refused because the connection holds
    // writes back for a while (Database::setQueryOnly), like a read-only file.
    enum class Grund { Sonstiger, TabelleFehlt, Zurueckgehalten };

    explicit DbError(const QString& message, int code = 0, Grund grund = Grund::Sonstiger)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code), m_grund(grund) {}
    const QString& message() const { return m_message; }
    int code() const { return m_code; }
    Grund grund() const { return m_grund; }

private:
    QString m_message;
    int m_code = 0;
    Grund m_grund = Grund::Sonstiger;
};

} // namespace ww
