// The menu bar: "Programm", "Datenbank", "Bearbeiten", "Ansicht" (in
// MainWindowZugang.cpp), "Im- und Export" and "Info", and the state of its
// items as the book stands.
#include "MainWindow.h"

#include "BearbeitenMenu.h"
#include "BuchLeben.h"
#include "CsvMenu.h"
#include "DatenbankMenu.h"
#include "dialogs/TForm_info.h"
#include "info/Versionspruefung.h"
#include "pages/DepotPage.h"
#include "pages/EinstellungenPage.h"
#include "pages/OrderbuchPage.h"
#include "pages/VKPage.h"
#include "Prompts.h"
#include "settings/Internet.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace ww {

namespace {
const QString kCaption = QStringLiteral("Wertwacht");
} // namespace

// The name is copied into a QString here, so a temporary buffer such as the qPrintable result in
// buildAnsichtMenu may be passed.
QAction* TForm_main::addItem(QMenu* menu, const QString& text, const char* name, bool enabled) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    return action;
}

QAction* TForm_main::addBuchItem(QMenu* menu, const QString& text, const char* name) {
    // Until the gate is passed; a trigger through the accessibility interface
    // does nothing on a disabled item.
    QAction* action = addItem(menu, text, name, false);
    // buchAktionenFreigeben switches this whole list. An item that works on the book but is made
    // with plain addItem would miss the gate.
    m_buchAktionen.append(action);
    return action;
}

// Every state except a closed book and one waiting for its password counts as open, so a value
// added to BuchZustand enables the items unless it is excluded here.
void TForm_main::buchAktionenFreigeben() {
    const BuchZustand zustand = m_buch->zustand();
    const bool frei = zustand != BuchZustand::Geschlossen && zustand != BuchZustand::WartetAufPasswort;
    // Undo, redo and the history item are in this list too and get the common state first.
    // Updating m_bearbeiten before the loop would let the loop overwrite its result.
    for (QAction* action : m_buchAktionen)
        action->setEnabled(frei);
    m_datenbank->aktualisieren(zustand);
    // Undo and redo also depend on the book's history.
    if (m_bearbeiten)
        m_bearbeiten->aktualisieren();
}

// Needs the finished tabs, because buildAnsichtMenu makes one item per page of PageControlMain.
// The menu bar shows the menus in the order they are added here.
void TForm_main::buildMenu() {
    QMenu* programm = menuBar()->addMenu(QStringLiteral("Programm"));
    programm->setObjectName(QStringLiteral("MenuProgramm"));
    Menu_Beenden = addItem(programm, QStringLiteral("Beenden"), "Menu_Beenden", true);
    // Ctrl+Q is the one the menu shows; Alt+F4 also works where no window manager takes it.
    Menu_Beenden->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::ALT | Qt::Key_F4)});
    connect(Menu_Beenden, &QAction::triggered, this, &TForm_main::Menu_BeendenClick);

    QMenu* datenbank = menuBar()->addMenu(QStringLiteral("Datenbank"));
    datenbank->setObjectName(QStringLiteral("MenuDatenbank"));
    // Adds no item itself, but hands over the empty menu. m_datenbank must exist before
    // buchAktionenFreigeben runs, which uses it without a null check.
    m_datenbank = new DatenbankMenu(*this, datenbank);

    QMenu* bearbeiten = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    bearbeiten->setObjectName(QStringLiteral("MenuBearbeiten"));
    QAction* rueckgaengig = addBuchItem(bearbeiten, QStringLiteral("Rückgängig"), "Menu_Rueckgaengig");
    // The shortcut of a disabled action does not fire either, so Ctrl+Z does nothing before the
    // gate is passed.
    rueckgaengig->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* wiederholen = addBuchItem(bearbeiten, QStringLiteral("Wiederholen"), "Menu_Wiederholen");
    wiederholen->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    bearbeiten->addSeparator();
    QAction* verlauf = addBuchItem(bearbeiten, QStringLiteral("Änderungsverlauf…"), "Menu_Aenderungsverlauf");
    // The three actions are handed over without a handler connected here; their later state comes
    // from aktualisieren, called at the end of buchAktionenFreigeben.
    m_bearbeiten = new BearbeitenMenu(*this, rueckgaengig, wiederholen, verlauf);

    buildAnsichtMenu();

    // The page each kind of data shows on, and how it shows its data anew.
    const auto seite = [this](CsvArt art) -> QWidget* {
        // There is no default label, so a compiler can warn when CsvArt gains a value that has no
        // page yet.
        switch (art) {
        case CsvArt::Depot:
            return m_depot;
        case CsvArt::Orders:
            return m_orderbuch;
        case CsvArt::Konten:
            return m_vk;
        case CsvArt::Wertpapiere:
            break;
        }
        // Reached for Wertpapiere, which leaves the switch by break; it also gives a page for a
        // value outside the enum.
        return m_einstellungen;
    };
    // After an import the page it shows is in front and reads what the import announced.
    auto* csv = new CsvMenu(*this, m_session,
                            {[this, seite](CsvArt art) { PageControlMain->setCurrentWidget(seite(art)); },
                             [this] { vorneAuffrischen(); }});
    // Kept as a member because willkommenVerbinden connects the greeting's import offer to the
    // same object, so the menu has to be built before that runs.
    m_csv = csv;
    QMenu* imExport = menuBar()->addMenu(QStringLiteral("Im- und Export"));
    imExport->setObjectName(QStringLiteral("MenuImExport"));
    QMenu* imp = imExport->addMenu(QStringLiteral("Import  [CSV Datei]"));
    imp->setObjectName(QStringLiteral("MenuImport"));
    // addBuchItem returns the action, so each item is registered for the gate and connected in one
    // statement. With csv as receiver the connection ends when csv is destroyed.
    connect(addBuchItem(imp, QStringLiteral("Depot"), "Menu_DepotImp"), &QAction::triggered, csv,
            &CsvMenu::Menu_DepotImpClick);
    imp->addSeparator();
    connect(addBuchItem(imp, QStringLiteral("Orders"), "Menu_OBImportieren"), &QAction::triggered, csv,
            &CsvMenu::Menu_OBImportierenClick);
    imp->addSeparator();
    connect(addBuchItem(imp, QStringLiteral("Konten"), "Menu_VKimp"), &QAction::triggered, csv,
            &CsvMenu::Menu_VKimpClick);
    imp->addSeparator();
    connect(addBuchItem(imp, QStringLiteral("Wertpapiere"), "Menu_WPimportieren"), &QAction::triggered, csv,
            &CsvMenu::Menu_WPimportierenClick);
    imExport->addSeparator();
    QMenu* exp = imExport->addMenu(QStringLiteral("Export  [CSV Datei]"));
    exp->setObjectName(QStringLiteral("MenuExport"));
    connect(addBuchItem(exp, QStringLiteral("Depot"), "Menu_DepotExport"), &QAction::triggered, csv,
            &CsvMenu::Menu_DepotExportClick);
    exp->addSeparator();
    connect(addBuchItem(exp, QStringLiteral("Orders"), "Menu_OBexp"), &QAction::triggered, csv,
            &CsvMenu::Menu_OBexpClick);
    exp->addSeparator();
    connect(addBuchItem(exp, QStringLiteral("Konten"), "Menu_VKexp"), &QAction::triggered, csv,
            &CsvMenu::Menu_VKexpClick);
    exp->addSeparator();
    connect(addBuchItem(exp, QStringLiteral("Wertpapiere"), "Menu_WPexp"), &QAction::triggered, csv,
            &CsvMenu::Menu_WPexpClick);

    QMenu* info = menuBar()->addMenu(QStringLiteral("Info"));
    info->setObjectName(QStringLiteral("MenuInfo"));
    // Made with addItem and enabled at once: both items of this menu work without an open book and
    // take only the path of the ini file from the session.
    connect(addItem(info, QStringLiteral("Auf neue Version prüfen"), "Menu_Updates", true),
            &QAction::triggered, this, &TForm_main::Menu_UpdatesClick);
    info->addSeparator();
    connect(addItem(info, QStringLiteral("Über..."), "Menu_Info", true), &QAction::triggered, this,
            &TForm_main::Menu_InfoClick);
}

// A non-null m_versionspruefung marks a running check, so further clicks are ignored until fertig
// has arrived and cleared it.
void TForm_main::Menu_UpdatesClick() {
    // The answer comes in the background; the window stays usable meanwhile.
    if (m_versionspruefung)
        return;
    // The window is the parent, so a check still running when the window is destroyed goes with
    // it.
    m_versionspruefung = new Versionspruefung(internetEinstellungen(m_session.iniPath()), this);
    connect(m_versionspruefung, &Versionspruefung::fertig, this, [this](const Versionsmeldung& meldung) {
        // This runs inside a signal of the object itself, so it may only be deleted later. The
        // pointer is cleared before the box opens and does not depend on when the user closes it.
        m_versionspruefung->deleteLater();
        m_versionspruefung = nullptr;
        if (meldung.istFehler())
            Prompts::error(this, kCaption, versionsmeldungText(meldung));
        else
            Prompts::info(this, kCaption, versionsmeldungText(meldung));
    });
    // Started after the connection is made, so that even an immediate answer finds its receiver.
    m_versionspruefung->starten();
}

void TForm_main::Menu_InfoClick() {
    TForm_info dialog(internetEinstellungen(m_session.iniPath()), this);
    dialog.exec();
}

// Goes through closeEvent, like closing the window by its frame, so both ways out run the same
// code.
void TForm_main::Menu_BeendenClick() {
    close();
}

} // namespace ww
