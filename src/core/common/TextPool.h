#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVector>

namespace ww {

// Keeps each distinct text once. A large book repeats the same kinds,
// accounts, securities and days in row after row; a list read through a
// pool holds a number (or a shared QString) per cell instead of a copy.
class TextPool final {
public:
    // The number of the text with these UTF-8 bytes, added when new.
    quint32 add(QByteArrayView utf8);
    quint32 add(const QString& text) { return add(QByteArrayView(text.toUtf8())); }
    const QString& text(quint32 number) const { return m_texts[number]; }
    // The pooled QString itself (sharing its data with every other use).
    QString shared(QByteArrayView utf8) { return m_texts[add(utf8)]; }

private:
    QVector<QString> m_texts;
    QHash<QByteArray, quint32> m_numbers;
};

} // namespace ww
