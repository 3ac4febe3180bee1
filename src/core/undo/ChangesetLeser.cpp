#include "undo/ChangesetLeser.h"

#include "db/DbError.h"

#include "undo/SqliteSitzung.h"

namespace ww {

namespace {

[[noreturn]] void kaputt() {
    throw DbError(
        QStringLiteral("Änderung nicht lesbar: %1").arg(QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT))),
        SQLITE_CORRUPT);
}

// SQLite's own limit of columns a changeset's table may have.
constexpr quint32 kHoechstensSpalten = 65536;

} // namespace

ChangesetLeser::ChangesetLeser(const QByteArray& changeset)
    : m_p(reinterpret_cast<const unsigned char*>(changeset.constData())), m_ende(m_p + changeset.size()) {}

// A length as SQLite reads it. At most four bytes: every length a record of
// the history may hold fits, and beyond that SQLite's reader and a plain
// seven-bit reading part ways.
quint32 ChangesetLeser::laenge() {
    quint32 v = 0;
    for (int i = 0; i < 4; ++i) {
        if (m_p >= m_ende)
            kaputt();
        const unsigned char b = *m_p++;
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80))
            return v;
    }
    kaputt();
}

void ChangesetLeser::datensatz(std::vector<unsigned char>& typen) {
    for (unsigned char& typ : typen) {
        if (m_p >= m_ende)
            kaputt();
        typ = *m_p++;
        switch (typ) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            if (m_ende - m_p < 8)
                kaputt();
            m_p += 8;
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const quint32 n = laenge();
            if (n > quint64(m_ende - m_p))
                kaputt();
            m_p += n;
            break;
        }
        case kUndefiniert:
        case kNull:
            break;
        default:
            kaputt();
        }
    }
}

ChangesetLeser::Teil ChangesetLeser::weiter() {
    if (m_p >= m_ende)
        return Teil::Ende;
    const unsigned char op = *m_p++;
    if (op == 'T') {
        const quint32 spalten = laenge();
        if (spalten == 0 || spalten > kHoechstensSpalten || spalten > quint64(m_ende - m_p))
            kaputt();
        m_schluessel = QByteArrayView(m_p, qsizetype(spalten));
        m_p += spalten;
        const unsigned char* name = m_p;
        while (m_p < m_ende && *m_p)
            ++m_p;
        if (m_p >= m_ende || m_p == name) // no name, or no terminating zero
            kaputt();
        m_tabelle = QByteArrayView(name, m_p - name);
        ++m_p;
        return Teil::Tabelle;
    }
    if ((op != SQLITE_INSERT && op != SQLITE_UPDATE && op != SQLITE_DELETE) || m_schluessel.isEmpty() ||
        m_p >= m_ende || *m_p > 1) // a row before any table, or an indirect flag that is neither 0 nor 1
        kaputt();
    ++m_p;
    m_op = op;
    m_alt.assign(m_schluessel.size(), kUndefiniert);
    m_neu.assign(m_schluessel.size(), kUndefiniert);
    if (op != SQLITE_INSERT)
        datensatz(m_alt);
    if (op != SQLITE_DELETE)
        datensatz(m_neu);
    return Teil::Zeile;
}

ChangesetInhalt changesetInhalt(const QByteArray& changeset) {
    ChangesetInhalt inhalt;
    // Walks the format itself: the iterator would decode every value, which
    // for a large import costs more than writing the record.
    ChangesetLeser leser(changeset);
    for (ChangesetLeser::Teil teil; (teil = leser.weiter()) != ChangesetLeser::Teil::Ende;) {
        if (teil == ChangesetLeser::Teil::Zeile)
            ++inhalt.zeilen;
        else
            inhalt.tabellen.push_back({QString::fromUtf8(leser.tabelle()), leser.spalten()});
    }
    return inhalt;
}

} // namespace ww
