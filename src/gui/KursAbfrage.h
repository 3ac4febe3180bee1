#pragma once

#include "prices/Kursaktualisierung.h"
#include "widgets/BusyCursor.h"

#include <functional>
#include <optional>
#include <QObject>
#include <QPointer>

class QLabel;
class QProgressDialog;
class QWidget;

namespace ww {

class Session;

// The price updates of the pages, one at a time: the main window owns the one
// instance, so a second run and any change to the watchlist are refused while
// one is under way. A run starts and the handler returns; a window-modal
// progress dialog ("Abbrechen" keeps what has arrived) follows the job's
// signals, and the job stores what has arrived before it ends.
class KursAbfrage final : public QObject {
    Q_OBJECT
public:
    KursAbfrage(Session& session, QObject* parent);
    ~KursAbfrage() override;

    bool laeuft() const { return m_lauf != nullptr; }

    // Fetches and stores the prices of `bestand` (id 0: all that take part,
    // otherwise that one row). `label` (may be null) shows during the run; at
    // its end the prices are stored (one announced change), `danach` runs,
    // then one message lists the failures.
    // Returns at once; false when refused or nothing could start.
    bool starten(QWidget* seite, KursBestand bestand, qint64 id, QLabel* label, std::function<void()> danach);

private:
    void beendet(const KursLauf& lauf);

    Session& m_session;
    Kursaktualisierung* m_lauf = nullptr;
    QPointer<QWidget> m_seite;
    QPointer<QLabel> m_label;
    QPointer<QProgressDialog> m_dialog;
    std::function<void()> m_danach;
    std::optional<BusyCursor> m_busy; // up while a run is under way
};

} // namespace ww
