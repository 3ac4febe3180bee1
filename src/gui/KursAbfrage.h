#pragma once

#include "prices/Kursaktualisierung.h"

class QWidget;

namespace ww {

class Session;

// A price update as the pages run it: the securities are fetched while a
// modal progress dialog ("Abbrechen" keeps what has arrived) lets the window
// repaint but starts nothing else. Returns when the run has ended.
KursLauf kurseMitFortschritt(QWidget* parent, const Session& session, const QVector<KursZiel>& ziele);
// Whether a run is under way; the pages refuse a second one and any change
// to the watchlist meanwhile.
bool kursAbfrageLaeuft();
// The one information message after a run with failures; nothing without.
void kursFehlerMelden(QWidget* parent, const QList<KursFehler>& fehler);

// Tests shorten the time limit of each request (default 20 s).
void setKursZeitlimit(int ms);

} // namespace ww
