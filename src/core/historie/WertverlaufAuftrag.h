#pragma once

#include "db/DbError.h"
#include "historie/Wertverlauf.h"

#include <memory>
#include <optional>
#include <QObject>

namespace ww {

class Database;

// What one run of the job brought: the days, or the database error that
// stopped it (nothing of the run is kept then).
struct WertverlaufLauf {
    WertverlaufErgebnis ergebnis;
    std::optional<DbError> fehler;
};

} // namespace ww

Q_DECLARE_METATYPE(ww::WertverlaufLauf)

namespace ww {

// "Wertverlauf nachrechnen" as a job: `starten` returns at once; the days are
// worked out in steps from the event loop, each a few milliseconds, with
// `fortschritt` after each; the result is written in one short transaction
// and one `fertig` ends each run (also a cancelled one), from the event loop.
// No transaction is open while the loop turns. The sentence of the result is
// wertverlaufMeldung. No widgets.
class WertverlaufAuftrag final : public QObject {
    Q_OBJECT
public:
    explicit WertverlaufAuftrag(QObject* parent = nullptr);
    ~WertverlaufAuftrag() override;

    static constexpr int kSchrittMs = 20;

    // The book must stay open until `fertig`. Ignored while a run is under way.
    void starten(Database& db);
    // The run ends at its next step, with nothing changed.
    void abbrechen();
    bool laeuft() const { return m_db != nullptr; }
    // At most this many days a step (for tests; the time limit holds as well).
    void setTageJeSchritt(int tage) { m_tageJeSchritt = tage; }

Q_SIGNALS:
    void fortschritt(int fertig, int gesamt);
    void fertig(const ww::WertverlaufLauf& lauf);

private:
    void schritt();
    void beenden(const WertverlaufLauf& lauf);

    Database* m_db = nullptr;
    std::unique_ptr<WertverlaufRechnung> m_rechnung;
    bool m_abbrechen = false;
    int m_tageJeSchritt = 1 << 30;
};

} // namespace ww
