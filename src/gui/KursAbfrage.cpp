#include "KursAbfrage.h"

#include "buch/Session.h"
#include "Guard.h"
#include "Prompts.h"
#include "widgets/BusyCursor.h"

#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <utility>

namespace ww {

namespace {

// The one information message after a run with failures; nothing without.
void kursFehlerMelden(QWidget* parent, const QList<KursFehler>& fehler) {
    if (!fehler.isEmpty())
        Prompts::info(parent, QStringLiteral("Wertwacht"), kursFehlerText(fehler));
}

} // namespace

KursAbfrage::KursAbfrage(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

KursAbfrage::~KursAbfrage() = default;

bool KursAbfrage::starten(QWidget* seite, KursBestand bestand, qint64 id, QLabel* label,
                          std::function<void()> danach) {
    if (m_lauf)
        return false;
    auto* lauf = new Kursaktualisierung(internetEinstellungen(m_session.iniPath()), this);
    connect(lauf, &Kursaktualisierung::fertig, this, &KursAbfrage::beendet);
    if (!guarded(seite, [&] { lauf->starten(m_session.db(), bestand, id); }) || !lauf->laeuft()) {
        delete lauf;
        return false;
    }
    m_lauf = lauf;
    m_seite = seite;
    m_label = label;
    m_danach = std::move(danach);

    auto* dialog = new QProgressDialog(QStringLiteral("Kurse werden aktualisiert..."),
                                       QStringLiteral("Abbrechen"), 0, 0, seite->window());
    dialog->setObjectName(QStringLiteral("ProgressKurse"));
    dialog->setWindowTitle(QStringLiteral("Wertwacht"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    // The bar is set directly: the dialog's own setValue would process events
    // in a nested loop.
    auto* bar = new QProgressBar(dialog);
    dialog->setBar(bar);
    dialog->setRange(0, lauf->anzahl());
    bar->setValue(0);
    // Closing the dialog in any way cancels; the run then ends with what has arrived.
    connect(dialog, &QProgressDialog::canceled, lauf, &NetzAuftrag::abbrechen);
    connect(dialog, &QDialog::rejected, lauf, &NetzAuftrag::abbrechen);
    connect(lauf, &NetzAuftrag::fortschritt, bar, [bar](int erledigt, int) { bar->setValue(erledigt); });
    m_dialog = dialog;
    if (m_label)
        m_label->show();
    m_busy.emplace(Qt::BusyCursor);
    dialog->show();
    return true;
}

void KursAbfrage::beendet(const KursLauf& lauf) {
    m_lauf->deleteLater();
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
    }
    if (m_label)
        m_label->hide();
    m_busy.reset();
    const std::function<void()> danach = std::exchange(m_danach, {});
    if (QWidget* seite = m_seite) {
        if (lauf.speicherFehler)
            guarded(seite, [&] { throw *lauf.speicherFehler; });
        if (danach)
            danach();
        kursFehlerMelden(seite, lauf.fehler);
    }
    // Only now: the watchlist stays closed to changes until its page shows the result.
    m_lauf = nullptr;
}

} // namespace ww
