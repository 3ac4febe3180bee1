#pragma once

#include <QString>

namespace ww {

class Session;

// What "DB auswählen" and the history entries do with a chosen target.
enum class Zielpruefung {
    Nichts,       // empty history entry or cancelled dialog
    BereitsOffen, // the open book: a message, nothing else
    Oeffnen,
};

// Whether two paths name the same file; relative paths count from folder.
bool gleicheDatei(const QString& a, const QString& b, const QString& folder);

Zielpruefung zielPruefen(const Session& session, const QString& ziel);

QString meldungBereitsGeoeffnet(const QString& activePath);

// Makes ziel the session's book. On success the session holds it: active
// path, history (entry 2 := entry 1, entry 1 := ziel), ww.ini (DB_aktiv,
// DB_Verlauf1, DB_Verlauf2), the password flag as the opening's question
// (Session::passwortFrage) left it and the standard broker
// of the new book; returns an empty text. An unusable target changes nothing:
// the previous book stays connected, no file is written, and the message to
// show is returned. ziel is taken by value: it is often one of the session's
// own history entries, which this rewrites.
//
// A visit (Wechsel::Besuch, the example book) leaves ww.ini and the history
// as they are and remembers the user's book in Session::besuchVon, so the
// next start opens the user's book; Wechsel::BesuchEnde goes back to it the
// same way, and any other switch ends a visit. Wechsel::Erneut opens the
// same path again (its file was replaced) and leaves ww.ini, the history and
// a visit as they are.
enum class Wechsel { Dauerhaft, Besuch, BesuchEnde, Erneut };
QString datenbankWechseln(Session& session, QString ziel, Wechsel art = Wechsel::Dauerhaft);

} // namespace ww
