#include "historie/WertverlaufAuftrag.h"

#include <QElapsedTimer>
#include <QTimer>

namespace ww {

WertverlaufAuftrag::WertverlaufAuftrag(QObject* parent) : QObject(parent) {}

WertverlaufAuftrag::~WertverlaufAuftrag() {
    // No `fertig` may reach a half-destroyed owner.
    blockSignals(true);
}

void WertverlaufAuftrag::starten(Database& db) {
    if (laeuft())
        return;
    m_db = &db;
    m_abbrechen = false;
    m_rechnung.reset();
    // Even the reading waits for the event loop, so the caller connects first.
    QTimer::singleShot(0, this, &WertverlaufAuftrag::schritt);
}

void WertverlaufAuftrag::abbrechen() {
    if (laeuft())
        m_abbrechen = true;
}

void WertverlaufAuftrag::schritt() {
    if (!laeuft())
        return;
    WertverlaufLauf lauf;
    try {
        if (m_abbrechen) {
            if (m_rechnung)
                lauf.ergebnis = m_rechnung->abgebrochen();
            else
                lauf.ergebnis.abgebrochen = true;
            beenden(lauf);
            return;
        }
        QElapsedTimer uhr;
        uhr.start();
        if (!m_rechnung)
            m_rechnung = std::make_unique<WertverlaufRechnung>(*m_db);
        // At least a day a step, so a slow reading still lets the run go on.
        for (int tage = 0; tage < m_tageJeSchritt && !m_rechnung->fertigGerechnet() &&
                           (tage == 0 || uhr.elapsed() < kSchrittMs);
             ++tage)
            m_rechnung->rechnen(1);
        Q_EMIT fortschritt(m_rechnung->fertig(), m_rechnung->gesamt());
        if (!m_rechnung->fertigGerechnet() || m_abbrechen) {
            // The loop turns here, with no transaction open.
            QTimer::singleShot(0, this, &WertverlaufAuftrag::schritt);
            return;
        }
        lauf.ergebnis = m_rechnung->schreiben(*m_db);
    } catch (const DbError& e) {
        // Travels in the result, not across the event loop.
        lauf.fehler = e;
    }
    beenden(lauf);
}

void WertverlaufAuftrag::beenden(const WertverlaufLauf& lauf) {
    m_rechnung.reset();
    m_db = nullptr;
    Q_EMIT fertig(lauf);
}

} // namespace ww
