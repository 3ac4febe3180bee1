#include "MainWindow.h"

#include "BearbeitenMenu.h"
#include "BuchLeben.h"
#include "DatenbankMenu.h"
#include "Guard.h"
#include "KursAbfrage.h"
#include "pages/AnalysePage.h"
#include "pages/DepotPage.h"
#include "pages/EinstellungenPage.h"
#include "pages/FarbenPanel.h"
#include "pages/GVPage.h"
#include "pages/OrderbuchPage.h"
#include "pages/SparplanPage.h"
#include "pages/VKPage.h"
#include "pages/WatchlistPage.h"
#include "pages/WertpapierePanel.h"
#include "settings/Optionen.h"
#include "widgets/Appearance.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <cmath>

namespace ww {

TForm_main::TForm_main(QWidget* parent, Startpruefung pruefung)
    : QMainWindow(parent), m_session(QDir::currentPath()), m_startpruefung(pruefung) {
    setObjectName(QStringLiteral("Form_main"));
    // Nothing of the book is seen before the depot page has been entered.
    setWindowOpacity(0.0);
    buildTabs();
    m_buch = new BuchLeben(m_session, *this, *PageControlMain);
    // The window follows the book's life: what it shows of an opened book,
    // the state of its actions, the lists made in idle time after the gate.
    connect(m_buch, &BuchLeben::geoeffnet, this, &TForm_main::buchGeoeffnet);
    connect(m_buch, &BuchLeben::zustandGeaendert, this, &TForm_main::zustandZeigen);
    connect(m_buch, &BuchLeben::torGeoeffnet, this, &TForm_main::listenVorbereiten, Qt::QueuedConnection);
    connect(m_buch, &BuchLeben::geaendert, this, &TForm_main::buchGeaendert);
    buildMenu();
    willkommenVerbinden();
    buildStatusBar();
    resize(1280, 800);
    FormCreate();
}

bool TForm_main::startFailed() const {
    return m_buch->gescheitert();
}

// Left to Qt, child objects would be deleted in the base class destructor, after members such as
// m_session are gone; hence the explicit deletes.
TForm_main::~TForm_main() {
    // The pages and the menu handlers use the session; they go before it does.
    delete m_bearbeiten;
    // onPageChanged() and buchAktionenFreigeben() test this pointer, so it must not dangle while
    // the tabs are being taken down.
    m_bearbeiten = nullptr;
    delete PageControlMain;
}

void TForm_main::buildTabs() {
    PageControlMain = new QTabWidget(this);
    PageControlMain->setObjectName(QStringLiteral("PageControlMain"));
    const auto page = [this](const char* name, const QString& caption, QWidget* w = nullptr) {
        if (!w)
            w = new QWidget(PageControlMain);
        w->setObjectName(QString::fromLatin1(name));
        PageControlMain->addTab(w, caption);
        return w;
    };
    m_kursAbfrage = new KursAbfrage(m_session, this);
    m_depot = new DepotPage(m_session, *m_kursAbfrage, PageControlMain);
    TabSheetDepot = page("TabSheetDepot", QStringLiteral("Depot"), m_depot);
    m_orderbuch = new OrderbuchPage(m_session, PageControlMain);
    TabSheetOB = page("TabSheetOB", QStringLiteral("Orderbuch"), m_orderbuch);
    m_watchlist = new WatchlistPage(m_session, *m_kursAbfrage, PageControlMain);
    TabSheetWL = page("TabSheetWL", QStringLiteral("Watchlist"), m_watchlist);
    m_gv = new GVPage(m_session, PageControlMain);
    TabSheetGV = page("TabSheetGV", QStringLiteral("Gewinn/Verlust"), m_gv);
    m_analyse = new AnalysePage(m_session, PageControlMain);
    TabSheetAnalyse = page("TabSheetAnalyse", QStringLiteral("Analyse"), m_analyse);
    m_sparplaene = new SparplanPage(m_session, PageControlMain);
    TabSheetSpar = page("TabSheetSpar", QStringLiteral("Sparpläne"), m_sparplaene);
    m_vk = new VKPage(m_session, PageControlMain);
    TabSheetVK = page("TabSheetVK", QStringLiteral("Verrechnungskonten"), m_vk);
    m_einstellungen = new EinstellungenPage(m_session, PageControlMain);
    TabSheetEinstellungen = page("TabSheetEinstellungen", QStringLiteral("Einstellungen"), m_einstellungen);
    setCentralWidget(PageControlMain);
    // Entering the plans page hides the depot's "Sie haben auszuführende Sparpläne!".
    connect(m_sparplaene, &SparplanPage::eingetreten, m_depot, &DepotPage::sparplanHinweisVerbergen);
    connect(PageControlMain, &QTabWidget::currentChanged, this, &TForm_main::onPageChanged);
}

void TForm_main::buildStatusBar() {
    StatusPanelDB = new QLabel(this);
    StatusPanelDB->setObjectName(QStringLiteral("StatusPanelDB"));
    StatusPanelDB->setMinimumWidth(750);
    StatusPanelSQLite = new QLabel(this);
    StatusPanelSQLite->setObjectName(QStringLiteral("StatusPanelSQLite"));
    StatusPanelSQLite->setMinimumWidth(75);
    // The stretch of 1 gives spare width to the panel with the path; the version panel keeps its
    // own size.
    statusBar()->addWidget(StatusPanelDB, 1);
    statusBar()->addWidget(StatusPanelSQLite);
}

void TForm_main::FormCreate() {
    PageControlMain->setCurrentWidget(TabSheetDepot);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double devicePixelRatio = screen ? screen->devicePixelRatio() : 1.0;
    Appearance::instance().setDisplay(
        displayScaleForPpi(screen ? int(std::lround(screen->logicalDotsPerInch() * devicePixelRatio)) : 96),
        devicePixelRatio);

    if (!m_buch->starten(m_startpruefung))
        return;
    const bool ok = guarded(this, [this] {
        StatusPanelSQLite->setText(QStringLiteral("SQLite3 Version:  ") + sqliteVersion(m_session.db()));
        m_session.refreshStandardBroker();
    });
    if (!ok) {
        m_buch->scheitern();
        return;
    }
    // The grids start as if their first title had been clicked once.
    m_depot->StringGridDepotHeaderClick(0);
    m_orderbuch->StringGridOBStartupClick();
    m_einstellungen->wertpapiere()->StringGridWPHeaderClick(0);
}

void TForm_main::buchGeoeffnet() {
    m_datenbank->buchGeoeffnet();
    showActiveDb();
    m_buch->sicherungWarnen();
    m_buch->platzWarnen();
    // Nothing of the new book is seen or touched before its gate.
    setWindowOpacity(0.0);
    buchAktionenFreigeben();
    m_vk->databaseOpened();
    m_einstellungen->farben()->applyStoredScheme();
    m_einstellungen->farben()->loadTypeColours();
}

void TForm_main::zustandZeigen() {
    showActiveDb();
    buchAktionenFreigeben();
}

void TForm_main::showActiveDb() {
    QString zustand;
    if (m_session.pruefungAusstehend)
        zustand = QStringLiteral("  (wird geprüft und gesichert, bis dahin schreibgeschützt)");
    else if (m_session.dateiErsetzt())
        zustand = QStringLiteral("  (Datei ersetzt: Änderungen werden nicht gespeichert)");
    else if (m_session.schreibenNachTor)
        zustand = QStringLiteral("  (wartet auf das Passwort, bis dahin schreibgeschützt)");
    else if (m_session.db().readOnly())
        zustand = QStringLiteral("  (schreibgeschützt)");
    StatusPanelDB->setText(QStringLiteral("Aktive DB:  ") + m_session.activePath + zustand);
}

void TForm_main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window can receive several show events, for instance after being hidden; the flag keeps
    // the entry below to the first one.
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        // The depot page is active, so showing the window enters it.
        QTimer::singleShot(0, this, &TForm_main::TabSheetDepotEnter);
    }
}

void TForm_main::onPageChanged(int index) {
    QWidget* page = PageControlMain->widget(index);
    // Before the gate only the depot page, which runs it, may be entered.
    if (page == TabSheetDepot)
        TabSheetDepotEnter();
    else if (m_session.passwordPassed)
        seite(page)->betreten();
    QMetaObject::invokeMethod(m_datenbank, &DatenbankMenu::dateiErsetztPruefen, Qt::QueuedConnection);
}

void TForm_main::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Back in the window after another program had the screen: the file may
    // have been replaced meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QMetaObject::invokeMethod(m_datenbank, &DatenbankMenu::dateiErsetztPruefen, Qt::QueuedConnection);
}

Seite* TForm_main::seite(QWidget* page) {
    // Every tab is a page of buildTabs.
    return dynamic_cast<Seite*>(page);
}

void TForm_main::TabSheetDepotEnter() {
    if (!m_buch->torOeffnen())
        return;
    setWindowOpacity(1.0);
    // The actions followed the gate's opening (zustandGeaendert); an entry changes none of them.
    m_depot->betreten();
}

void TForm_main::listenVorbereiten() {
    // Asked again because this call was queued: the book may have been closed since the gate was
    // passed.
    if (!m_session.connected() || !m_session.passwordPassed)
        return;
    // The current page has been filled by its entry.
    if (PageControlMain->currentWidget() != TabSheetOB)
        m_orderbuch->vorbereiten();
    if (PageControlMain->currentWidget() != TabSheetVK)
        m_vk->vorbereiten();
}

void TForm_main::depotVorn() {
    PageControlMain->setCurrentWidget(TabSheetDepot);
}

// Setting the tab that is already current emits no signal, so the dispatcher is called directly.
// While the gate is shut this does something only on the depot page, where it runs the gate.
void TForm_main::reenterCurrentPage() {
    onPageChanged(PageControlMain->currentIndex());
}

void TForm_main::buchGeaendert() {
    for (int i = 0; i < PageControlMain->count(); ++i)
        seite(PageControlMain->widget(i))->veralten();
    if (m_auffrischenGeplant)
        return;
    m_auffrischenGeplant = true;
    // After the handler that changed the book, which may refill its page itself.
    QTimer::singleShot(0, this, &TForm_main::vorneAuffrischen);
}

void TForm_main::vorneAuffrischen() {
    m_auffrischenGeplant = false;
    Seite* vorn = seite(PageControlMain->currentWidget());
    if (!vorn->veraltet() || !m_session.connected() || !m_session.passwordPassed)
        return;
    vorn->betreten();
}

// The documented entries: each one the page's own.
void TForm_main::TabSheetOBEnter() {
    m_orderbuch->betreten();
}
void TForm_main::TabSheetWLEnter() {
    m_watchlist->betreten();
}
void TForm_main::TabSheetAnalyseEnter() {
    m_analyse->betreten();
}
void TForm_main::TabSheetGVEnter() {
    m_gv->betreten();
}
void TForm_main::TabSheetSparEnter() {
    m_sparplaene->betreten();
}
void TForm_main::TabSheetVKEnter() {
    m_vk->betreten();
}
void TForm_main::TabSheetEinstellungenEnter() {
    m_einstellungen->betreten();
}

void TForm_main::buchWechseln(QString ziel, Wechsel art) {
    if (m_buch->wechseln(std::move(ziel), art))
        reenterCurrentPage();
}

// Ends the session and nothing more; hiding the window and leaving the event loop is up to the
// caller. From here on connected() is false, which makes pending calls such as listenVorbereiten()
// return at once.
void TForm_main::FormClose() {
    m_session.disconnect();
}

void TForm_main::closeEvent(QCloseEvent* event) {
    // The session is closed without a question, and quit() ends the event loop explicitly instead
    // of relying on this being the last open window.
    FormClose();
    event->accept();
    QApplication::quit();
}

} // namespace ww
