#include "Guard.h"

#include "db/DbError.h"
#include "db/DbMeldung.h"
#include "Prompts.h"
#include "widgets/BusyCursor.h"

#include <QElapsedTimer>

#include <optional>

namespace ww {

namespace {

// A repeat of the same text this soon after its box was closed belongs to
// the same burst of failures (one action, or a page reload that follows it).
constexpr qint64 kWiederholungMs = 1000;

struct Zuletzt {
    QString text;
    std::optional<qint64> geschlossenMs;
};

Zuletzt& zuletzt() {
    static Zuletzt z;
    return z;
}

qint64 stetigeMs() {
    static const QElapsedTimer seitStart = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return seitStart.elapsed();
}

std::function<qint64()>& uhr() {
    static std::function<qint64()> u = stetigeMs;
    return u;
}

void zeigeEinmal(QWidget* parent, const QString& text) {
    // The failed work may run under a busy cursor; its box shows the arrow,
    // and the cursor is left to the scope that set it.
    const BusyCursor::Pause pfeil;
    // One user action often runs several guarded steps that fail for the same
    // reason (a locked or read-only book): the user is told once.
    Zuletzt& z = zuletzt();
    if (z.text == text && z.geschlossenMs && uhr()() - *z.geschlossenMs < kWiederholungMs)
        return;
    Prompts::error(parent, QStringLiteral("Wertwacht"), text);
    z.text = text;
    z.geschlossenMs = uhr()();
}

std::function<void(const DbError&)>& folge() {
    static std::function<void(const DbError&)> f;
    return f;
}

} // namespace

void guardUhrSetzen(std::function<qint64()> u) {
    uhr() = u ? std::move(u) : std::function<qint64()>(stetigeMs);
    zuletzt() = {};
}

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
