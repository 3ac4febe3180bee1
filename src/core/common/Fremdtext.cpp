/*
 * Reduces foreign text to one tidy line by collecting code points, holding back blanks until a
 * visible character follows, and shortening at the end.
 */
#include "common/Fremdtext.h"

#include <algorithm>
#include <QList>

namespace ww {

QString fremdtextZeile(QStringView text, int maxZeichen) {
    // Characters, not UTF-16 units: a pair of surrogates counts once and is never cut apart.
    QList<char32_t> zeichen;
    bool blank = false;
    // Runs on until the limit is exceeded, which shows that the text is too long without reading
    // the rest.
    for (qsizetype i = 0; i < text.size() && zeichen.size() <= maxZeichen; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            continue;
        }
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Separator_Space:
            // Only noted here, so leading and trailing blanks are never written and a run yields
            // one.
            blank = !zeichen.isEmpty();
            continue;
        case QChar::Other_Format:
            continue;
        default:
            break;
        }
        if (blank)
            zeichen.append(U' ');
        blank = false;
        zeichen.append(c);
    }
    if (zeichen.size() > maxZeichen) {
        // With maxZeichen 5, "abc defg" is cut to "abc ", loses the blank and becomes "abc…".
        zeichen.resize(std::max(maxZeichen - 1, 0));
        while (!zeichen.isEmpty() && zeichen.last() == U' ')
            zeichen.removeLast();
        zeichen.append(U'…');
    }
    return QString::fromUcs4(zeichen.constData(), zeichen.size());
}

} // namespace ww
