#include "KursAbfrage.h"

#include "app/Session.h"
#include "prices/PageFetcher.h"
#include "Prompts.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>

namespace ww {

namespace {

bool s_laeuft = false;
int s_zeitlimitMs = PageFetcher::kStandardZeitlimitMs;

} // namespace

bool kursAbfrageLaeuft() {
    return s_laeuft;
}

void setKursZeitlimit(int ms) {
    s_zeitlimitMs = ms;
}

KursLauf kurseMitFortschritt(QWidget* parent, const Session& session, const QVector<KursZiel>& ziele) {
    if (s_laeuft)
        return {};
    s_laeuft = true;
    Kursaktualisierung lauf(internetEinstellungen(session.iniPath()));
    lauf.setZeitlimit(s_zeitlimitMs);
    QProgressDialog fortschritt(QStringLiteral("Kurse werden aktualisiert..."), QStringLiteral("Abbrechen"),
                                0, int(ziele.size()), parent);
    fortschritt.setObjectName(QStringLiteral("ProgressKurse"));
    fortschritt.setWindowTitle(QStringLiteral("Wertwacht"));
    fortschritt.setWindowModality(Qt::WindowModal);
    fortschritt.setAutoClose(false);
    fortschritt.setAutoReset(false);
    fortschritt.setMinimumDuration(0);
    fortschritt.setValue(0);
    QEventLoop loop;
    QObject::connect(&fortschritt, &QProgressDialog::canceled, &lauf, &Kursaktualisierung::abbrechen);
    QObject::connect(&lauf, &Kursaktualisierung::fortschritt, &fortschritt,
                     [&fortschritt](int erledigt, int) { fortschritt.setValue(erledigt); });
    QObject::connect(&lauf, &Kursaktualisierung::beendet, &loop, &QEventLoop::quit);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    fortschritt.show();
    lauf.starten(ziele);
    loop.exec();
    fortschritt.hide();
    QApplication::restoreOverrideCursor();
    s_laeuft = false;
    return {lauf.ergebnisse(), lauf.fehler()};
}

void kursFehlerMelden(QWidget* parent, const QList<KursFehler>& fehler) {
    if (!fehler.isEmpty())
        Prompts::info(parent, QStringLiteral("Wertwacht"), kursFehlerText(fehler));
}

} // namespace ww
