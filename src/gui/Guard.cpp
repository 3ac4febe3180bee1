#include "Guard.h"

#include "db/DbError.h"
#include "db/DbMeldung.h"
#include "Prompts.h"
#include "widgets/BusyCursor.h"

#include <QElapsedTimer>

namespace ww {

namespace {

// A repeat of the same text this soon after its box was closed belongs to
// the same burst of failures (one action, or a page reload that follows it).
constexpr qint64 kWiederholungMs = 1000;

struct Zuletzt {
    QString text;
    QElapsedTimer geschlossen;
};

Zuletzt& zuletzt() {
    static Zuletzt z;
    return z;
}

void zeigeEinmal(QWidget* parent, const QString& text) {
    // The failed work may run under a busy cursor; its box shows the arrow,
    // and the cursor is left to the scope that set it.
    const BusyCursor::Pause pfeil;
    // One user action often runs several guarded steps that fail for the same
    // reason (a locked or read-only book): the user is told once.
    Zuletzt& z = zuletzt();
    if (z.text == text && z.geschlossen.isValid() && z.geschlossen.elapsed() < kWiederholungMs)
        return;
    Prompts::error(parent, QStringLiteral("Wertwacht"), text);
    z.text = text;
    z.geschlossen.start();
}

std::function<void(const DbError&)>& folge() {
    static std::function<void(const DbError&)> f;
    return f;
}

} // namespace

void dbFehlerFolgeSetzen(std::function<void(const DbError&)> f) {
    folge() = std::move(f);
}

bool guarded(QWidget* parent, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const DbError& e) {
        zeigeEinmal(parent, dbFehlerMeldung(e));
        if (folge())
            folge()(e);
    } catch (const std::exception& e) {
        zeigeEinmal(parent, QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace ww
