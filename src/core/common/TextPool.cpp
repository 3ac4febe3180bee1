#include "common/TextPool.h"

namespace ww {

quint32 TextPool::add(QByteArrayView utf8) {
    // The key only looks at the bytes while searching; a copy is made when it is new.
    const QByteArray key = QByteArray::fromRawData(utf8.data(), utf8.size());
    const auto it = m_numbers.constFind(key);
    if (it != m_numbers.constEnd())
        return it.value();
    const quint32 number = quint32(m_texts.size());
    m_texts.append(QString::fromUtf8(utf8));
    m_numbers.insert(QByteArray(utf8.data(), utf8.size()), number);
    return number;
}

} // namespace ww
