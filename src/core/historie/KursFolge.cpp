/*
 * Loads the stored prices once in day order and then plays them forward, so that after bis(tag)
 * each security holds its last price up to that day. Plain dates are compared as integers; if the
 * first day or a stored date has another form, the slower text path takes over. m_naechster only
 * moves forward, so bis must be called with ascending days. Prices, their days and the "has a
 * price" flags lie in parallel vectors indexed by platz.
 */
#include "historie/KursFolge.h"

#include "common/GespeichertesDatum.h"
#include "db/Database.h"
#include "db/UnlesbareDaten.h"

#include <algorithm>
#include <QByteArray>

namespace ww {

// "2026-12-15" becomes 20261215, so integers order like days. Only the form is checked:
// "2026-99-99" passes as 20269999. The length test comes first and protects the index accesses.
int tagAlsZahl(const char* text, qsizetype laenge) {
    if (laenge != 10 || text[4] != '-' || text[7] != '-')
        return -1;
    int zahl = 0;
    for (int i = 0; i < 10; ++i) {
        if (i == 4 || i == 7)
            continue;
        if (text[i] < '0' || text[i] > '9')
            return -1;
        zahl = zahl * 10 + (text[i] - '0');
    }
    return zahl;
}

namespace {
const QString kTabelle = QStringLiteral("kurshistorie");
}

KursFolge::KursFolge(Database& db, const QString& erster, UnlesbareSammlung* unlesbar) {
    const QByteArray ersterText = erster.toLatin1();
    std::vector<qint64> ohneTag;
    m_alsZahlen = tagAlsZahl(ersterText.constData(), ersterText.size()) >= 0 && zahlenLesen(db, ohneTag);
    if (!m_alsZahlen) {
        // The abandoned attempt may have collected ids that texteLesen finds again; without
        // clearing they would be reported twice. Places it assigned stay and are reused, still
        // without a price.
        ohneTag.clear();
        texteLesen(db, ohneTag);
    }
    if (unlesbar)
        for (qint64 id : ohneTag)
            unlesbar->merken(kTabelle, id);
}

// Hundreds of thousands of prices: an SQL sort by day and a text per row cost
// more than the sweep itself. Within one ISIN a day is kept once, so prices
// of one day belong to different places and their order among each other
// does not matter.
bool KursFolge::zahlenLesen(Database& db, std::vector<qint64>& ohneTag) {
    Statement st(db, QStringLiteral("SELECT isin, %1, kurs, id FROM kurshistorie;")
                         .arg(datumSpalteSql(QStringLiteral("datum"))));
    // Two shortcuts spare a QString per row: a run of the same ISIN reuses letzterPlatz, and a
    // known ISIN is found by its bytes.
    QHash<QByteArray, int> nachBytes;
    QByteArray letzteIsin;
    int letzterPlatz = -1;
    while (st.step()) {
        const QByteArrayView datum = st.utf8(1);
        const bool lesbar = lesbarerTag(datum).isValid();
        const int tag = tagAlsZahl(datum.data(), datum.size());
        // Tested before the form, so an unreadable date does not force the text path.
        if (!lesbar) {
            // Left out, as by every figure.
            ohneTag.push_back(st.integer(3));
            continue;
        }
        if (tag < 0) {
            // A day with its time: the text order decides within the day.
            m_punkte.clear();
            return false;
        }
        const QByteArrayView isin = st.utf8(0);
        // The negative place covers the first row, where an empty ISIN would equal the still empty
        // letzteIsin.
        if (letzterPlatz < 0 || isin != letzteIsin) {
            letzteIsin = isin.toByteArray();
            const auto it = nachBytes.constFind(letzteIsin);
            letzterPlatz = it != nachBytes.cend() ? it.value() : platz(QString::fromUtf8(letzteIsin));
            nachBytes.insert(letzteIsin, letzterPlatz);
        }
        m_punkte.push_back({tag, letzterPlatz, st.real(2)});
    }
    std::sort(m_punkte.begin(), m_punkte.end(), [](const Punkt& a, const Punkt& b) {
        return a.tag != b.tag ? a.tag < b.tag : a.platz < b.platz;
    });
    return true;
}

void KursFolge::texteLesen(Database& db, std::vector<qint64>& ohneTag) {
    Statement st(db, QStringLiteral("SELECT %1, isin, kurs, id FROM kurshistorie ORDER BY datum, id;")
                         .arg(datumSpalteSql(QStringLiteral("datum"))));
    while (st.step()) {
        const QByteArrayView datum = st.utf8(0);
        if (!lesbarerTag(datum).isValid()) {
            ohneTag.push_back(st.integer(3));
            continue;
        }
        // Times are cut off after sorting: of 09:00 and 17:00 on one day both carry the same tag,
        // and the later price is set last and stays. first(10) needs ten bytes, so the check above
        // must come first.
        m_textPunkte.push_back({QString::fromLatin1(datum.first(10)), tagAlsZahl(datum.data(), 10),
                                platz(st.text(1)), st.real(2)});
    }
}

// The given day is included. With prices on 1 and 3 March, bis for 2 March sets the first, bis for
// 3 March the second; an earlier day afterwards takes nothing back.
void KursFolge::bis(const QString& tag) {
    if (m_alsZahlen) {
        const QByteArray text = tag.toLatin1();
        // A tag that is no plain date gives −1 here and moves nothing.
        const int zahl = tagAlsZahl(text.constData(), text.size());
        for (; m_naechster < m_punkte.size() && m_punkte[m_naechster].tag <= zahl; ++m_naechster)
            setzen(m_punkte[m_naechster].platz, m_punkte[m_naechster].tag, m_punkte[m_naechster].kurs);
        return;
    }
    for (; m_naechster < m_textPunkte.size() && m_textPunkte[m_naechster].tag <= tag; ++m_naechster)
        setzen(m_textPunkte[m_naechster].platz, m_textPunkte[m_naechster].tagZahl,
               m_textPunkte[m_naechster].kurs);
}

int KursFolge::platz(const QString& isin) {
    if (const auto it = m_platz.constFind(isin); it != m_platz.cend())
        return it.value();
    // The next free index; the three vectors must grow together, or setzen would write out of
    // bounds. m_da tells a price of 0 from none.
    const int platz = int(m_kurs.size());
    m_platz.insert(isin, platz);
    m_kurs.push_back(0.0);
    m_tag.push_back(0);
    m_da.push_back(false);
    return platz;
}

void KursFolge::setzen(int platz, int tag, double kurs) {
    m_kurs[size_t(platz)] = kurs;
    m_tag[size_t(platz)] = tag;
    m_da[size_t(platz)] = true;
}

} // namespace ww
