// The ways into the window beside its menus of data: the menu "Ansicht"
// (pages and the price update by keyboard) and the depot page's greeting of
// a new book.
#include "MainWindow.h"

#include "CsvMenu.h"
#include "demo/ErsterStart.h"
#include "Guard.h"
#include "pages/BrokerPanel.h"
#include "pages/DepotPage.h"
#include "pages/DepotWillkommen.h"
#include "pages/EinstellungenPage.h"
#include "widgets/BusyCursor.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace ww {

void TForm_main::buildAnsichtMenu() {
    QMenu* ansicht = menuBar()->addMenu(QStringLiteral("Ansicht"));
    ansicht->setObjectName(QStringLiteral("MenuAnsicht"));
    // One item per page, named as its tab, Ctrl+1 … Ctrl+8 in the order of the tabs.
    for (int i = 0; i < PageControlMain->count(); ++i) {
        QWidget* page = PageControlMain->widget(i);
        QAction* a = addBuchItem(ansicht, PageControlMain->tabText(i),
                                 qPrintable(QStringLiteral("Menu_Ansicht") + page->objectName()));
        if (i < 9)
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
        connect(a, &QAction::triggered, this, [this, page] { PageControlMain->setCurrentWidget(page); });
    }
    ansicht->addSeparator();
    // The depot's price update, as its button on the depot page.
    QAction* kurse = addBuchItem(ansicht, QStringLiteral("Kurse abfragen"), "Menu_KurseAbfragen");
    kurse->setShortcut(QKeySequence(Qt::Key_F5));
    connect(kurse, &QAction::triggered, this, [this] {
        PageControlMain->setCurrentWidget(TabSheetDepot);
        m_depot->BitBtnDepotKurseAbfragenClick();
    });
}

void TForm_main::willkommenVerbinden() {
    DepotWillkommen* willkommen = m_depot->willkommen();
    connect(willkommen, &DepotWillkommen::brokerAnlegen, this, [this] {
        PageControlMain->setCurrentWidget(TabSheetEinstellungen);
        m_einstellungen->broker()->zumAnlegen();
    });
    connect(willkommen, &DepotWillkommen::beispieldepotOeffnen, this, &TForm_main::beispieldepotOeffnen);
    connect(willkommen, &DepotWillkommen::depotImportieren, m_csv, &CsvMenu::Menu_DepotImpClick);
}

void TForm_main::beispieldepotOeffnen() {
    QString pfad;
    bool ok = false;
    {
        const BusyCursor busy;
        ok = guarded(
            this, [&] { pfad = beispielbuchBereitstellen(QFileInfo(m_session.activePath).absolutePath()); });
    }
    // A visit: the next start opens the user's own book again.
    if (ok)
        buchWechseln(pfad, Wechsel::Besuch);
}

} // namespace ww
