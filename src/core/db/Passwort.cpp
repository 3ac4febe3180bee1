/*
 * Keeps a book's password as a digest in the version row with id 1 and checks entries against it.
 * passwortDigest serves both storing and comparing, so a change to its hash or letter case would
 * shut users out of books that already have a password. An empty digest means no password
 * throughout.
 */
#include "db/Passwort.h"

#include "db/Database.h"
#include "db/Indexes.h"

#include <QCryptographicHash>

namespace ww {

QString passwortDigest(const QString& text) {
    if (text.isEmpty())
        return {};
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha512).toHex().toUpper());
}

QString gespeichertesPasswort(Database& db) {
    return db.value(QStringLiteral("SELECT passwort FROM version WHERE id = 1;")).toString();
}

// The column is looked up first: the query for the digest names passwort and would fail in a book
// whose version table lacks it.
bool passwortGeschuetzt(Database& db) {
    return hasColumns(db, QStringLiteral("version"), {QStringLiteral("passwort")}) &&
           !gespeichertesPasswort(db).isEmpty();
}

bool passwortRichtig(Database& db, const QString& entered) {
    const QString stored = gespeichertesPasswort(db);
    // The empty digest of an empty entry never matches a stored one.
    return stored.isEmpty() || passwortDigest(entered) == stored;
}

PasswortAenderung passwortAendern(Database& db, const QString& neu1, const QString& neu2) {
    if (neu1 != neu2)
        return PasswortAenderung::NichtGleich;
    // Read before the update, which overwrites the only sign that a password existed. Two empty
    // entries over an existing password pass the next check and store the empty digest.
    const bool hatte = !gespeichertesPasswort(db).isEmpty();
    if (!hatte && neu1.isEmpty())
        return PasswortAenderung::KeinPasswort;
    db.exec(QStringLiteral("UPDATE version SET passwort = :Passwort WHERE id = 1;"),
            {{QStringLiteral(":Passwort"), passwortDigest(neu1)}});
    return hatte ? PasswortAenderung::Geaendert : PasswortAenderung::Erstellt;
}

QString passwortAenderungText(PasswortAenderung ergebnis) {
    switch (ergebnis) {
    case PasswortAenderung::NichtGleich:
        return QStringLiteral("Die eingebenen Passwörter stimmen nicht überein!");
    case PasswortAenderung::Geaendert:
        return QStringLiteral("Das Passwort wurde erfolgreich geändert!");
    case PasswortAenderung::Erstellt:
        return QStringLiteral("Das Passwort wurde erfolgreich erstellt!");
    case PasswortAenderung::KeinPasswort:
        return QStringLiteral("Es wurde kein Passwort erstellt!");
    }
    return {};
}

} // namespace ww
