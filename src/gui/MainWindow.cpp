#include "MainWindow.h"

#include "app/Startup.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "Guard.h"
#include "pages/DepotPage.h"
#include "pages/EinstellungenPage.h"
#include "pages/FarbenPanel.h"
#include "pages/GVPage.h"
#include "pages/OrderbuchPage.h"
#include "pages/VKPage.h"
#include "pages/WertpapierePanel.h"
#include "Prompts.h"
#include "settings/Optionen.h"
#include "widgets/Appearance.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <cmath>

namespace ww {

namespace {
const QString kCaption = QStringLiteral("Wertwacht");
} // namespace

TForm_main::TForm_main(QWidget* parent) : QMainWindow(parent), m_session(QDir::currentPath()) {
    setObjectName(QStringLiteral("Form_main"));
    // Nothing of the book is seen before the depot page has been entered.
    setWindowOpacity(0.0);
    buildTabs();
    buildMenu();
    buildStatusBar();
    resize(1280, 800);
    FormCreate();
}

TForm_main::~TForm_main() {
    // The pages use the session; they go before it does.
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
    m_depot = new DepotPage(m_session, PageControlMain);
    TabSheetDepot = page("TabSheetDepot", QStringLiteral("Depot"), m_depot);
    m_orderbuch = new OrderbuchPage(m_session, PageControlMain);
    TabSheetOB = page("TabSheetOB", QStringLiteral("Orderbuch"), m_orderbuch);
    TabSheetWL = page("TabSheetWL", QStringLiteral("Watchlist"));
    m_gv = new GVPage(m_session, PageControlMain);
    TabSheetGV = page("TabSheetGV", QStringLiteral("Gewinn/Verlust"), m_gv);
    TabSheetSpar = page("TabSheetSpar", QStringLiteral("Sparpläne"));
    m_vk = new VKPage(m_session, PageControlMain);
    TabSheetVK = page("TabSheetVK", QStringLiteral("Verrechnungskonten"), m_vk);
    m_einstellungen = new EinstellungenPage(m_session, PageControlMain);
    TabSheetEinstellungen = page("TabSheetEinstellungen", QStringLiteral("Einstellungen"), m_einstellungen);
    setCentralWidget(PageControlMain);
    connect(PageControlMain, &QTabWidget::currentChanged, this, &TForm_main::onPageChanged);
}

QAction* TForm_main::addItem(QMenu* menu, const QString& text, const char* name, bool enabled) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    return action;
}

void TForm_main::buildMenu() {
    QMenu* programm = menuBar()->addMenu(QStringLiteral("Programm"));
    programm->setObjectName(QStringLiteral("MenuProgramm"));
    Menu_Beenden = addItem(programm, QStringLiteral("Beenden"), "Menu_Beenden", true);
    Menu_Beenden->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(Menu_Beenden, &QAction::triggered, this, &TForm_main::Menu_BeendenClick);

    QMenu* datenbank = menuBar()->addMenu(QStringLiteral("Datenbank"));
    datenbank->setObjectName(QStringLiteral("MenuDatenbank"));
    Menu_DBverlauf1 = addItem(datenbank, QStringLiteral("1:"), "Menu_DBverlauf1", false);
    Menu_DBverlauf2 = addItem(datenbank, QStringLiteral("2:"), "Menu_DBverlauf2", false);
    datenbank->addSeparator();
    addItem(datenbank, QStringLiteral("DB auswählen"), "Menu_DBauswaehlen", false);
    Menu_DBerstellen = addItem(datenbank, QStringLiteral("Neue DB erstellen"), "Menu_DBerstellen", true);
    connect(Menu_DBerstellen, &QAction::triggered, this, &TForm_main::Menu_DBerstellenClick);
    addItem(datenbank, QStringLiteral("Aktuelle DB sichern"), "MenuItemDBsichern", false);
    datenbank->addSeparator();
    addItem(datenbank, QStringLiteral("Passwort für DB erstellen / ändern"), "Menu_DBpwAendern", false);
    datenbank->addSeparator();
    addItem(datenbank, QStringLiteral("DB komprimieren (Wartung)"), "Menu_DBkomprimieren", false);

    QMenu* imExport = menuBar()->addMenu(QStringLiteral("Im- und Export"));
    imExport->setObjectName(QStringLiteral("MenuImExport"));
    QMenu* imp = imExport->addMenu(QStringLiteral("Import  [CSV Datei]"));
    imp->setObjectName(QStringLiteral("MenuImport"));
    addItem(imp, QStringLiteral("Depot"), "Menu_DepotImp", false);
    imp->addSeparator();
    addItem(imp, QStringLiteral("Orders"), "Menu_OBImportieren", false);
    imp->addSeparator();
    addItem(imp, QStringLiteral("Konten"), "Menu_VKimp", false);
    imp->addSeparator();
    addItem(imp, QStringLiteral("Wertpapiere"), "Menu_WPimportieren", false);
    imExport->addSeparator();
    QMenu* exp = imExport->addMenu(QStringLiteral("Export  [CSV Datei]"));
    exp->setObjectName(QStringLiteral("MenuExport"));
    addItem(exp, QStringLiteral("Depot"), "Menu_DepotExport", false);
    exp->addSeparator();
    addItem(exp, QStringLiteral("Orders"), "Menu_OBexp", false);
    exp->addSeparator();
    addItem(exp, QStringLiteral("Konten"), "Menu_VKexp", false);
    exp->addSeparator();
    addItem(exp, QStringLiteral("Wertpapiere"), "Menu_WPexp", false);

    QMenu* info = menuBar()->addMenu(QStringLiteral("Info"));
    info->setObjectName(QStringLiteral("MenuInfo"));
    addItem(info, QStringLiteral("Auf neue Version prüfen"), "Menu_Updates", false);
    info->addSeparator();
    addItem(info, QStringLiteral("Über..."), "Menu_Info", false);
}

void TForm_main::buildStatusBar() {
    StatusPanelDB = new QLabel(this);
    StatusPanelDB->setObjectName(QStringLiteral("StatusPanelDB"));
    StatusPanelDB->setMinimumWidth(750);
    StatusPanelSQLite = new QLabel(this);
    StatusPanelSQLite->setObjectName(QStringLiteral("StatusPanelSQLite"));
    StatusPanelSQLite->setMinimumWidth(75);
    statusBar()->addWidget(StatusPanelDB, 1);
    statusBar()->addWidget(StatusPanelSQLite);
}

void TForm_main::FormCreate() {
    PageControlMain->setCurrentWidget(TabSheetDepot);

    const QString failure = startSession(m_session);
    if (!failure.isEmpty()) {
        m_startFailed = true;
        Prompts::error(this, kCaption, failure);
        return;
    }
    showHistory();

    const QScreen* screen = QGuiApplication::primaryScreen();
    const double devicePixelRatio = screen ? screen->devicePixelRatio() : 1.0;
    Appearance::instance().setDisplay(
        displayScaleForPpi(screen ? int(std::lround(screen->logicalDotsPerInch() * devicePixelRatio)) : 96),
        devicePixelRatio);

    const bool ok = guarded(this, [this] {
        StatusPanelSQLite->setText(QStringLiteral("SQLite3 Version:  ") + sqliteVersion(m_session.db()));
        m_session.refreshStandardBroker();
    });
    if (!ok) {
        m_startFailed = true;
        return;
    }
    m_einstellungen->farben()->applyStoredScheme();
    setWindowTitle(QStringLiteral("Wertwacht  v") + kSchemaVersion);
    StatusPanelDB->setText(QStringLiteral("Aktive DB:  ") + m_session.activePath);
    m_session.passwordPassed = false;
    m_einstellungen->farben()->loadTypeColours();
    // The grids start as if their first title had been clicked once.
    m_depot->StringGridDepotHeaderClick(0);
    m_orderbuch->StringGridOBStartupClick();
    m_einstellungen->wertpapiere()->StringGridWPHeaderClick(0);
}

void TForm_main::showHistory() {
    Menu_DBverlauf1->setText(QStringLiteral("1:  ") + m_session.history1);
    Menu_DBverlauf2->setText(QStringLiteral("2:  ") + m_session.history2);
}

void TForm_main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        // The depot page is active, so showing the window enters it.
        QTimer::singleShot(0, this, &TForm_main::TabSheetDepotEnter);
    }
}

void TForm_main::onPageChanged(int index) {
    QWidget* page = PageControlMain->widget(index);
    if (page == TabSheetDepot)
        TabSheetDepotEnter();
    else if (page == TabSheetOB)
        TabSheetOBEnter();
    else if (page == TabSheetWL)
        TabSheetWLEnter();
    else if (page == TabSheetGV)
        TabSheetGVEnter();
    else if (page == TabSheetSpar)
        TabSheetSparEnter();
    else if (page == TabSheetVK)
        TabSheetVKEnter();
    else if (page == TabSheetEinstellungen)
        TabSheetEinstellungenEnter();
}

void TForm_main::TabSheetDepotEnter() {
    if (!m_session.connected())
        return;
    m_session.passwordPassed = true;
    setWindowOpacity(1.0);
    m_depot->enter();
}

void TForm_main::TabSheetOBEnter() {
    m_orderbuch->enter();
}
void TForm_main::TabSheetWLEnter() {}
void TForm_main::TabSheetGVEnter() {
    m_gv->TabSheetGVEnter();
}
void TForm_main::TabSheetSparEnter() {}
void TForm_main::TabSheetVKEnter() {
    m_vk->enter();
}
void TForm_main::TabSheetEinstellungenEnter() {
    m_einstellungen->enter();
}

void TForm_main::Menu_DBerstellenClick() {
    QString entered;
    if (!Prompts::text(this, QStringLiteral("Neue DB erstellen"),
                       QStringLiteral("Bitte geben Sie den Namen der neuen DB ein:\r\n"
                                      "(Die Dateiendung *.db wird automatisch angehangen.)"),
                       &entered))
        return;
    const QString name = newDatabaseFileName(entered);
    if (name.isEmpty())
        return;
    const auto refused = [this, &name] {
        Prompts::error(this, kCaption,
                       QStringLiteral("Die DB \"") + name +
                           QStringLiteral("\" konnte nicht gelöscht und neu erstellt werden!\r\n"
                                          "Bitte überprüfen Sie, ob ein Schreibschutz besteht."),
                       QStringLiteral("Ok"));
    };
    Vorhandene vorhandene = Vorhandene::Behalten;
    if (QFile::exists(name)) {
        if (!Prompts::ask(this, kCaption,
                          QStringLiteral("Datenbank \"") + name +
                              QStringLiteral("\" bereits vorhanden. Möchten Sie diese überschreiben?")))
            return;
        // The open database is never replaced under the running program.
        if (QFileInfo(name).canonicalFilePath() == QFileInfo(m_session.activePath).canonicalFilePath()) {
            refused();
            return;
        }
        vorhandene = Vorhandene::Ersetzen;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PageControlMain->setCurrentWidget(TabSheetDepot);
    // The active database stays connected; the new file is made beside it. An
    // old file of that name is replaced only by a complete new one.
    bool created = false;
    if (vorhandene == Vorhandene::Ersetzen) {
        try {
            createDatabaseFile(name, vorhandene);
            created = true;
        } catch (const DbError&) {
            QApplication::restoreOverrideCursor();
            refused();
        }
    } else {
        created = guarded(this, [&name] { createDatabaseFile(name); });
    }
    if (created) {
        QApplication::restoreOverrideCursor();
        Prompts::info(this, kCaption,
                      QStringLiteral("Die DB mit dem Namen \"") + name +
                          QStringLiteral("\" wurde erfolgreich erstellt!"),
                      QStringLiteral("Ok"));
    }
    TabSheetDepotEnter();
}

void TForm_main::FormClose() {
    m_session.disconnect();
}

void TForm_main::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    QApplication::quit();
}

void TForm_main::Menu_BeendenClick() {
    close();
}

} // namespace ww
