#pragma once

#include <QString>
#include <QStringList>

namespace ww {

// The configuration file "ww.ini". Values are taken exactly as written (a
// path may hold backslashes, commas or semicolons), and an update changes only
// the one line, keeping the rest of the file and its CR LF line ends.
class IniFile final {
public:
    explicit IniFile(const QString& path);

    bool exists() const;
    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    // Writes key=value into the section (created when missing); false when the file cannot be written.
    bool setValue(const QString& section, const QString& key, const QString& value);

    // The lines of a newly created "ww.ini".
    static QByteArray initialContent();
    bool createInitial() const;

private:
    QStringList readLines() const;
    QString m_path;
};

} // namespace ww
