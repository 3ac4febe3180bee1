#pragma once

#include <QString>
#include <stdexcept>

namespace ww {

// A failed database statement; carries SQLite's own message and (extended)
// result code, which the program's general error handler turns into a
// German sentence with the message as a detail. 0 when there is no code.
class DbError final : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code) {}
    const QString& message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code = 0;
};

} // namespace ww
