#pragma once

#include <QString>

namespace ww {

class Database;

// The stored form of a password: SHA-512 over the text's UTF-8 bytes as 128
// upper-case hex digits; the empty text has the empty digest.
QString passwortDigest(const QString& text);

// The digest stored in the book; empty when it has no password.
QString gespeichertesPasswort(Database& db);

// Whether the book has a password; false for a book of a version before
// passwords, whatever it holds.
bool passwortGeschuetzt(Database& db);

// Whether entered is the book's password (always true for a book without one).
bool passwortRichtig(Database& db, const QString& entered);

enum class PasswortAenderung {
    NichtGleich,  // the two entries differ; nothing stored
    Geaendert,    // a password existed; replaced (an empty entry removes it)
    Erstellt,     // the first password of the book
    KeinPasswort, // none before and none entered; nothing stored
};

// Stores the digest of neu1 as the book's password when both entries agree.
PasswortAenderung passwortAendern(Database& db, const QString& neu1, const QString& neu2);

// The message for each outcome.
QString passwortAenderungText(PasswortAenderung ergebnis);

} // namespace ww
