/*
 * Appends changeset bytes piece by piece to a buffer the caller owns. Nothing here checks the
 * sequence: the caller writes a table header, then for each row its header and one value per
 * column, old record before new. Counts and lengths go out as varints, numbers as eight big-endian
 * bytes.
 */
#include "undo/ChangesetSchreiber.h"

#include "undo/SqliteSitzung.h"
#include <cstring>

namespace ww {

namespace {

// SQLite's varint: seven bits a byte, the most significant first.
void varint(QByteArray& out, quint64 v) {
    unsigned char buf[10];
    int n = 0;
    // Groups are collected lowest first and written backwards; zero still yields one byte. 300
    // becomes AC 82 here and goes out as 82 2C.
    do {
        buf[n++] = static_cast<unsigned char>((v & 0x7f) | 0x80);
        v >>= 7;
    } while (v != 0);
    // The lowest group is written last, so its cleared high bit ends the number.
    buf[0] &= 0x7f;
    for (int j = n - 1; j >= 0; --j)
        out.append(static_cast<char>(buf[j]));
}

void achtBytes(QByteArray& out, quint64 v) {
    for (int shift = 56; shift >= 0; shift -= 8)
        out.append(static_cast<char>((v >> shift) & 0xff));
}

} // namespace

void changesetTabelle(QByteArray& out, int spalten, const unsigned char* schluessel, const char* name) {
    out.append('T');
    varint(out, quint64(spalten));
    for (int i = 0; i < spalten; ++i)
        out.append(schluessel[i] ? '\1' : '\0');
    out.append(name, int(std::strlen(name)) + 1);
}

void changesetZeile(QByteArray& out, int op, bool indirekt) {
    out.append(static_cast<char>(op));
    out.append(static_cast<char>(indirekt ? 1 : 0));
}

void changesetWert(QByteArray& out, sqlite3_value* v) {
    if (!v) {
        out.append('\0');
        return;
    }
    const int typ = sqlite3_value_type(v);
    // SQLite's type codes 1 to 5 are the format's type bytes.
    out.append(static_cast<char>(typ));
    switch (typ) {
    case SQLITE_INTEGER:
        achtBytes(out, static_cast<quint64>(sqlite3_value_int64(v)));
        break;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        achtBytes(out, bits);
        break;
    }
    case SQLITE_TEXT: {
        // Fetch the text before its length: the call may convert to UTF-8, which changes the byte
        // count.
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        varint(out, quint64(n));
        out.append(p, n);
        break;
    }
    case SQLITE_BLOB: {
        const int n = sqlite3_value_bytes(v);
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        varint(out, quint64(n));
        // SQLite returns a null pointer for an empty blob.
        if (n > 0)
            out.append(p, n);
        break;
    }
    default: // NULL: the type byte alone
        break;
    }
}

} // namespace ww
