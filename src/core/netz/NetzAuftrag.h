#pragma once

#include <QObject>

namespace ww {

class PageFetcher;

// The one shape of a job on the network: `starten(...)` returns at once,
// `fortschritt` reports along the way, and exactly one `fertig(ergebnis)`
// signal of the job's own type ends each run (also a cancelled or empty one),
// delivered from the event loop: never inside a network signal or a call of
// the job, so its receiver may store, show a message or delete the job.
// `abbrechen` ends the open requests; `fertig` still follows with what has
// arrived. The result's status is an enum whose German sentence one function
// makes. Runs in the event loop of the calling thread; no widgets.
class NetzAuftrag : public QObject {
    Q_OBJECT
public:
    explicit NetzAuftrag(QObject* parent = nullptr);
    ~NetzAuftrag() override;

    // The time limit of each request (default PageFetcher::kStandardZeitlimitMs).
    void setZeitlimit(int ms);
    void abbrechen();
    bool laeuft() const { return m_laeuft; }

Q_SIGNALS:
    void fortschritt(int erledigt, int gesamt);

protected:
    PageFetcher& fetcher() { return *m_fetcher; }
    // False while a run is under way: a job runs once at a time.
    bool beginnen();
    // Called right before the job emits its `fertig`.
    void beenden() { m_laeuft = false; }

private:
    PageFetcher* m_fetcher;
    bool m_laeuft = false;
};

} // namespace ww
