#pragma once

#include <QString>
#include <stdexcept>

namespace ww {

// A failed database statement; carries SQLite's own message, which the
// program's general error handler shows to the user.
class DbError final : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace ww
