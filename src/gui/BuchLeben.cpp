#include "BuchLeben.h"

#include "buch/Session.h"
#include "db/Passwort.h"
#include "depot/Bewertungsregel.h"
#include "dialogs/TForm_PWeingabe.h"
#include "Guard.h"
#include "Prompts.h"
#include "widgets/BusyCursor.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

namespace ww {

namespace {
const QString kCaption = QStringLiteral("Wertwacht");
} // namespace

BuchLeben::BuchLeben(Session& session, QMainWindow& fenster, QWidget& seiten)
    : QObject(&fenster), m_session(session), m_fenster(fenster), m_seiten(seiten) {}

BuchLeben::~BuchLeben() = default;

BuchZustand BuchLeben::zustand() const {
    if (!m_session.connected())
        return BuchZustand::Geschlossen;
    if (!m_session.passwordPassed)
        return BuchZustand::WartetAufPasswort;
    if (pruefungLaeuft())
        return BuchZustand::WirdGeprueft;
    return m_session.db().readOnly() ? BuchZustand::NurLesen : BuchZustand::Offen;
}

bool BuchLeben::pruefungLaeuft() const {
    return m_pruefung && m_pruefung->laeuft();
}

bool BuchLeben::starten(Startpruefung pruefung) {
    m_session.beiBelegtemBuch = [this] {
        return Prompts::ask(&m_fenster, kCaption,
                            meldungBuchBelegt() +
                                QStringLiteral("\r\n\r\nMöchten Sie die Datenbank schreibgeschützt "
                                               "öffnen? (\"Nein\" beendet das Programm.)"));
    };
    m_session.passwortFrage = [this](Database& db) { return passwortFragen(db); };
    const QString failure = startSession(m_session, pruefung);
    if (m_session.startAbgebrochen) {
        m_gescheitert = true;
        return false;
    }
    if (!failure.isEmpty()) {
        m_gescheitert = true;
        Prompts::error(&m_fenster, kCaption, failure);
        return false;
    }
    zuhoeren();
    Q_EMIT geoeffnet();
    if (m_session.pruefungAusstehend) {
        m_pruefung = new BuchPruefung(this);
        connect(m_pruefung, &BuchPruefung::fertig, this, &BuchLeben::pruefungFertig);
        m_pruefung->starten(m_session.db().path(), m_session.backupDir());
    }
    return true;
}

void BuchLeben::sicherungWarnen() {
    // The book opened and works; the user should still know that the copy
    // that would have saved it is missing.
    if (m_session.sicherungFehlt)
        Prompts::warning(&m_fenster, kCaption, meldungSicherungFehlt(m_session.backupDir()));
}

void BuchLeben::platzWarnen() {
    // As a missing copy: the book is open, but the user should know what is missing and why.
    const QString meldung = meldungPlatzmangel(m_session.platzmangel);
    m_session.platzmangel = {};
    if (!meldung.isEmpty())
        Prompts::warning(&m_fenster, kCaption, meldung);
}

void BuchLeben::pruefungFertig(const Nachpruefung& ergebnis) {
    // Another book may be chosen now.
    Q_EMIT zustandGeaendert();
    // Another book was opened meanwhile, checked before it was taken.
    if (!m_session.pruefungAusstehend)
        return;
    QString failure;
    bool ok = false;
    {
        BusyCursor busy;
        ok = guarded(&m_fenster, [&] {
            failure = nachpruefungUebernehmen(m_session, ergebnis, [this](int s) { indexFortschritt(s); });
        });
    }
    m_fenster.statusBar()->clearMessage();
    if (ok && failure.isEmpty() && m_session.pruefungAusstehend) {
        // Nothing is written to a protected book before its gate.
        if (nachpruefungWartet(m_session, ergebnis))
            m_wartendePruefung = ergebnis;
        return;
    }
    if (!ok || !failure.isEmpty()) {
        // As at a start that checked before its window: the message, then the end, nothing written.
        m_gescheitert = true;
        if (!failure.isEmpty())
            Prompts::error(&m_fenster, kCaption, failure);
        beenden(1);
        return;
    }
    if (!m_session.connected())
        return;
    Q_EMIT zustandGeaendert();
    sicherungWarnen();
    platzWarnen();
    if (m_session.passwordPassed)
        schreibenGeoeffnet();
    Q_EMIT pruefungBestanden();
}

void BuchLeben::indexFortschritt(int sekunden) {
    QStatusBar* status = m_fenster.statusBar();
    status->showMessage(
        QStringLiteral("Die Datenbank wird für schnelle Listen vorbereitet (Indizes werden angelegt) … %1 s")
            .arg(sekunden));
    // The book is busy building; the text is painted now, without running events.
    status->repaint();
}

bool BuchLeben::torOeffnen() {
    if (!m_session.connected())
        return false;
    if (!m_session.passwordPassed && !passwortTor()) {
        // "Beenden" at the gate: nothing of the book is loaded or shown.
        beenden(0);
        return false;
    }
    // The book's check may have ended the program while the gate was open.
    if (!m_session.connected())
        return false;
    if (zustand() == BuchZustand::Offen)
        schreibenGeoeffnet();
    return true;
}

void BuchLeben::zuhoeren() {
    m_bewertet = false;
    QPointer<BuchLeben> self(this);
    m_session.db().beobachten([self](Buchaenderung& aenderung) {
        if (self)
            Q_EMIT self->geaendert(aenderung);
    });
}

void BuchLeben::schreibenGeoeffnet() {
    if (m_bewertet)
        return;
    m_bewertet = true;
    guarded(&m_fenster, [this] { bewertungNachOeffnen(m_session.db()); });
}

bool BuchLeben::passwortTor() {
    bool gesetzt = false;
    if (!guarded(&m_fenster, [&] { gesetzt = !gespeichertesPasswort(m_session.db()).isEmpty(); }))
        return false;
    if (gesetzt) {
        // Without a compositor a transparent window still shows; the pages
        // go out of sight as well while the gate is shut, and their buttons
        // take no press from assistive tools.
        m_seiten.hide();
        m_seiten.setEnabled(false);
        TForm_PWeingabe dialog(m_session.db(), m_session.activePath, &m_fenster);
        dialog.exec();
        if (!dialog.passed())
            return false;
        m_seiten.setEnabled(true);
        m_seiten.show();
    }
    // The writes the opening put off until the password was given.
    if (!guarded(&m_fenster, [this] { m_session.passwortBestanden(); }))
        return false;
    Q_EMIT zustandGeaendert();
    platzWarnen();
    if (m_wartendePruefung)
        // After the depot's entry, as a check that ends after the gate.
        QTimer::singleShot(0, this, [this] {
            if (!m_wartendePruefung)
                return;
            const Nachpruefung ergebnis = *m_wartendePruefung;
            m_wartendePruefung.reset();
            pruefungFertig(ergebnis);
        });
    Q_EMIT torGeoeffnet();
    return true;
}

bool BuchLeben::passwortFragen(Database& db) {
    const BusyCursor::Pause normalerZeiger;
    TForm_PWeingabe dialog(db, db.path(), &m_fenster);
    dialog.exec();
    m_torBeendet = !dialog.passed();
    return dialog.passed();
}

bool BuchLeben::wechseln(QString ziel, Wechsel art) {
    // The file at the open book's path is another one now: no "already open".
    const Zielpruefung pruefung =
        art == Wechsel::Erneut ? Zielpruefung::Oeffnen : zielPruefen(m_session, ziel);
    switch (pruefung) {
    case Zielpruefung::Nichts:
        return false;
    case Zielpruefung::BereitsOffen:
        Prompts::info(&m_fenster, QStringLiteral("DB auswählen"),
                      meldungBereitsGeoeffnet(m_session.activePath));
        return false;
    case Zielpruefung::Oeffnen:
        break;
    }
    // Choosing the user's own book during a visit ends the visit.
    if (art == Wechsel::Dauerhaft && !m_session.besuchVon.isEmpty() &&
        gleicheDatei(ziel, m_session.besuchVon, m_session.workDir()))
        art = Wechsel::BesuchEnde;
    // The check behind the window ends first (its menu items are off until
    // then; the greeting's example book comes here meanwhile), so its copy
    // of this book is done before any other opening rotates.
    if (m_pruefung && m_pruefung->laeuft()) {
        m_pruefung->abwarten();
        if (m_gescheitert || !m_session.connected())
            return false;
    }
    QString fallback;
    bool ok = false;
    m_torBeendet = false;
    {
        BusyCursor busy;
        ok = guarded(&m_fenster, [&] { fallback = datenbankWechseln(m_session, ziel, art); });
    }
    if (m_torBeendet) {
        // "Beenden" in the new book's password dialog, as at the gate.
        beenden(0);
        return false;
    }
    if (!ok)
        return false;
    if (!fallback.isEmpty()) {
        // The previous book never closed; its gate stays passed.
        Prompts::error(&m_fenster, kCaption, fallback);
        return true;
    }
    zuhoeren();
    Q_EMIT geoeffnet();
    return true;
}

void BuchLeben::beenden(int code) {
    m_session.disconnect();
    m_fenster.hide();
    // A failed check ends with an error code; "Beenden" asks the application to quit.
    if (code == 0)
        QApplication::quit();
    else
        QApplication::exit(code);
}

} // namespace ww
