/*
 * Filters bytes on their way to the underlying device, holding back a 0xC2 in m_c2 until the next
 * byte, perhaps from a later write, shows what it leads.
 */
#include "Terminaltext.h"

#include <QByteArray>

namespace ww::cli {

Terminaltext::Terminaltext(QIODevice* roh, QObject* parent) : QIODevice(parent), m_roh(roh) {}

qint64 Terminaltext::writeData(const char* data, qint64 len) {
    QByteArray sauber;
    // One byte more than len, for a 0xC2 held since the last write.
    sauber.reserve(len + 1);
    for (qint64 i = 0; i < len; ++i) {
        const auto b = quint8(data[i]);
        if (m_c2) {
            m_c2 = false;
            // U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F in UTF-8.
            if (b >= 0x80 && b <= 0x9F)
                continue;
            // No C1 control followed, so the held byte goes out first: 0xC2 0xA7 passes whole,
            // 0xC2 0x9B vanishes.
            sauber.append(char(0xC2));
        }
        if (b == 0xC2) {
            m_c2 = true;
            continue;
        }
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F)
            continue;
        sauber.append(char(b));
    }
    if (!sauber.isEmpty() && m_roh->write(sauber) != sauber.size())
        return -1;
    // Reports the bytes taken, not those left after filtering; a smaller number would look like a
    // partial write.
    return len;
}

} // namespace ww::cli
