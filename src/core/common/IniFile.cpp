/*
 * Reads and edits an INI file as a list of lines. Nothing is cached: value() and setValue() both
 * load the file anew through readLines(), then walk the lines and carry along the name of the
 * section they are in, with isSectionLine and keyOf telling headers from entries. setValue()
 * changes or inserts one line and writes the whole list through a QSaveFile, so the old file stays
 * in place until commit() succeeds.
 */
#include "common/IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace ww {

namespace {

bool isSectionLine(const QString& line, QString* name = nullptr) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool keyOf(const QString& line, QString* key, QString* value) {
    // Only the first "=" splits the line: "pfad=C:\a=b" gives the key "pfad" and the value
    // "C:\a=b". The value keeps its spaces here; value() trims it.
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1);
    return true;
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path) {}

bool IniFile::exists() const {
    return QFile::exists(m_path);
}

QStringList IniFile::readLines() const {
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    // Without this a CR would stay at the end of each line, and setValue() would write it a second
    // time.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The final line break leaves one empty element. Dropping it keeps setValue(), which appends a
    // line break itself, from adding a blank line at each save.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    QString current;
    for (const QString& line : readLines()) {
        QString name, k, v;
        if (isSectionLine(line, &name)) {
            current = name;
        } else if (current.compare(section, Qt::CaseInsensitive) == 0 && keyOf(line, &k, &v) &&
                   k.compare(key, Qt::CaseInsensitive) == 0) {
            // The first match wins. A key that is present but empty returns an empty text, not the
            // fallback.
            return v.trimmed();
        }
    }
    return fallback;
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    QStringList lines = readLines();
    QString current;
    int sectionEnd = -1; // index after the last line of the section
    bool found = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString name, k, v;
        if (isSectionLine(lines[i], &name)) {
            current = name;
            continue;
        }
        if (current.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        // Blank lines do not move the end, so a new key lands before the gap that separates
        // sections. In the initial content the last key has index 3 and the blank line index 4; a
        // new key is inserted at 4.
        if (!lines[i].trimmed().isEmpty())
            sectionEnd = i + 1;
        if (keyOf(lines[i], &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = key + QLatin1Char('=') + value;
            found = true;
            break;
        }
    }
    if (!found) {
        // Headers skip the counting above, so a section without entries still has -1 here. This
        // pass looks for its header and puts the key right below it.
        if (sectionEnd < 0) {
            for (int i = 0; i < lines.size(); ++i) {
                QString name;
                if (isSectionLine(lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
                    sectionEnd = i + 1;
            }
        }
        if (sectionEnd < 0) {
            lines << QLatin1Char('[') + section + QLatin1Char(']');
            sectionEnd = int(lines.size());
        }
        lines.insert(sectionEnd, key + QLatin1Char('=') + value);
    }
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    // QSaveFile remembers a failed write and makes commit() return false, so the result of write()
    // need not be checked.
    return f.commit();
}

QByteArray IniFile::initialContent() {
    return "[Datenbank]\r\nDB_aktiv=\r\nDB_Verlauf1=\r\nDB_Verlauf2=\r\n\r\n";
}

bool IniFile::createInitial() const {
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(initialContent()) == initialContent().size();
}

} // namespace ww
