// The open book's file as the window shows it: the example book as a visit
// that leads back to the user's own book, and a file that another one
// replaced while the window ran.
#include "MainWindow.h"

#include "buch/DbWechsel.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "Guard.h"
#include "Prompts.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <sqlite3.h>

namespace ww {

void TForm_main::buildBesuch(QMenu* datenbank) {
    Menu_BesuchEnde = addItem(datenbank, QStringLiteral("Zurück zu meinem Depot"), "Menu_BesuchEnde", true);
    Menu_BesuchEnde->setVisible(false);
    connect(Menu_BesuchEnde, &QAction::triggered, this, &TForm_main::Menu_BesuchEndeClick);
    BitBtnBesuchEnde = new QPushButton(this);
    BitBtnBesuchEnde->setObjectName(QStringLiteral("BitBtnBesuchEnde"));
    BitBtnBesuchEnde->setVisible(false);
    connect(BitBtnBesuchEnde, &QPushButton::clicked, this, &TForm_main::Menu_BesuchEndeClick);
    statusBar()->addPermanentWidget(BitBtnBesuchEnde);
    // A write that fails because the file was replaced says so, then offers the new file.
    dbFehlerFolgeSetzen([this](const DbError& e) {
        if (e.code() == SQLITE_READONLY_DBMOVED)
            QMetaObject::invokeMethod(this, &TForm_main::dateiErsetztPruefen, Qt::QueuedConnection);
    });
}

void TForm_main::titelZeigen() {
    const bool besuch = !m_session.besuchVon.isEmpty();
    setWindowTitle(QStringLiteral("Wertwacht  v") + kSchemaVersion +
                   (besuch ? QStringLiteral("  –  Beispieldepot") : QString()));
    const QString zurueck =
        QStringLiteral("Zurück zu meinem Depot „%1“").arg(QFileInfo(m_session.besuchVon).fileName());
    Menu_BesuchEnde->setText(zurueck);
    Menu_BesuchEnde->setVisible(besuch);
    BitBtnBesuchEnde->setText(zurueck);
    BitBtnBesuchEnde->setVisible(besuch);
}

void TForm_main::Menu_BesuchEndeClick() {
    if (!m_session.besuchVon.isEmpty())
        buchWechseln(m_session.besuchVon, Wechsel::BesuchEnde);
}

void TForm_main::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Back in the window after another program had the screen: the file may
    // have been replaced meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QMetaObject::invokeMethod(this, &TForm_main::dateiErsetztPruefen, Qt::QueuedConnection);
}

void TForm_main::dateiErsetztPruefen() {
    if (m_ersetztGemeldet || !m_session.connected() || !m_session.dateiErsetzt())
        return;
    m_ersetztGemeldet = true;
    showActiveDb();
    const QString name = m_session.activePath;
    const bool neu = Prompts::ask(
        this, QStringLiteral("Wertwacht"),
        QStringLiteral(
            "Die Datei der geöffneten Datenbank „%1“ wurde verschoben oder durch eine andere Datei "
            "ersetzt. Das Programm zeigt noch die bisherige Datenbank; Änderungen daran können "
            "nicht mehr gespeichert werden.\r\n\r\nMöchten Sie die Datenbank „%1“ jetzt neu "
            "öffnen?")
            .arg(name));
    if (neu)
        buchWechseln(name, Wechsel::Erneut);
}

} // namespace ww
