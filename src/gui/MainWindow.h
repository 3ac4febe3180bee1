#pragma once

#include "buch/DbWechsel.h"
#include "buch/Session.h"
#include "buch/Startup.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;

namespace ww {

class BearbeitenMenu;
class BuchLeben;
class DatenbankMenu;
class CsvMenu;
class AnalysePage;
class DepotPage;
class EinstellungenPage;
class GVPage;
class KursAbfrage;
class OrderbuchPage;
class Seite;
class SparplanPage;
class VKPage;
class Versionspruefung;
class WatchlistPage;

// The main window: seven tab pages, the main menu and the status bar. Its
// constructor runs the whole start-up; when that ends the program,
// startFailed() is true and the window must not be shown. With
// Startpruefung::NachDemFenster the check and backup copy of the book run
// while the window shows it read-only; writing opens once both passed.
class TForm_main final : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm_main(QWidget* parent = nullptr, Startpruefung pruefung = Startpruefung::NachDemFenster);
    ~TForm_main() override;

    bool startFailed() const;
    // The life of the book the window shows.
    BuchLeben* buch() const { return m_buch; }
    // The handlers of the menu "Datenbank".
    DatenbankMenu* datenbankMenu() const { return m_datenbank; }
    Session& session() { return m_session; }
    EinstellungenPage* einstellungen() const { return m_einstellungen; }
    DepotPage* depot() const { return m_depot; }
    VKPage* vk() const { return m_vk; }
    OrderbuchPage* orderbuch() const { return m_orderbuch; }
    WatchlistPage* watchlist() const { return m_watchlist; }
    SparplanPage* sparplaene() const { return m_sparplaene; }
    GVPage* gv() const { return m_gv; }
    AnalysePage* analyse() const { return m_analyse; }
    // The price update of the depot and watchlist pages, one run at a time.
    KursAbfrage* kursAbfrage() const { return m_kursAbfrage; }

    // The page in front reads the book now when it changed since the page
    // last read it: at the end of a change made beside the pages (undo, an
    // import), so the result shows before the handler returns.
    void vorneAuffrischen();
    // Opens another book the way "DB auswählen" does (ww.ini names it); the
    // depot page shows it once its gate is passed.
    void buchWechseln(QString ziel, Wechsel art = Wechsel::Dauerhaft);
    // Brings the depot page to the front (which enters it when it was not).
    void depotVorn();
    // Enters the current page again; every other page refills from the book on its next entry.
    void reenterCurrentPage();
    // The status text and the state of the actions, as the book stands.
    void zustandZeigen();

public Q_SLOTS:
    void TabSheetDepotEnter();
    void TabSheetOBEnter();
    void TabSheetWLEnter();
    void TabSheetGVEnter();
    void TabSheetAnalyseEnter();
    void TabSheetSparEnter();
    void TabSheetVKEnter();
    void TabSheetEinstellungenEnter();

    void Menu_BeendenClick();
    void Menu_UpdatesClick();
    void Menu_InfoClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void buildTabs();
    void buildMenu();
    // The pages by Ctrl+1 … Ctrl+8 and the depot's price update by F5.
    void buildAnsichtMenu();
    // The three ways the depot page's greeting offers into a new book.
    void willkommenVerbinden();
    void buildStatusBar();
    void changeEvent(QEvent* event) override;
    // "Beispieldepot öffnen": the example book beside the open one, made once.
    void beispieldepotOeffnen();
    // What the window shows of a book just opened, at the start and after a switch.
    void buchGeoeffnet();
    void showActiveDb();
    void onPageChanged(int index);
    // A change of the book: every page is stale, the page in front reads once
    // the work that changed it is done; the pages behind it do nothing now.
    void buchGeaendert();
    static Seite* seite(QWidget* page);
    // After the gate, in idle time: the grids of the order book and the
    // bookings learn their row counts while hidden. A grid keeps an entry
    // for every row, a million of them for thirty years of bookings; made
    // here once, entering a page costs the same for every size of book.
    void listenVorbereiten();
    // The menu items that read or write the open book work only once its gate is passed.
    void buchAktionenFreigeben();
    QAction* addItem(QMenu* menu, const QString& text, const char* name, bool enabled);
    // A menu item that reads or writes the open book.
    QAction* addBuchItem(QMenu* menu, const QString& text, const char* name);

    Session m_session;
    Startpruefung m_startpruefung;
    BuchLeben* m_buch = nullptr;
    bool m_firstShowDone = false;
    bool m_auffrischenGeplant = false;

    QTabWidget* PageControlMain = nullptr;
    QWidget* TabSheetDepot = nullptr;
    QWidget* TabSheetOB = nullptr;
    QWidget* TabSheetWL = nullptr;
    QWidget* TabSheetGV = nullptr;
    QWidget* TabSheetAnalyse = nullptr;
    QWidget* TabSheetSpar = nullptr;
    QWidget* TabSheetVK = nullptr;
    QWidget* TabSheetEinstellungen = nullptr;
    EinstellungenPage* m_einstellungen = nullptr;
    DepotPage* m_depot = nullptr;
    VKPage* m_vk = nullptr;
    OrderbuchPage* m_orderbuch = nullptr;
    WatchlistPage* m_watchlist = nullptr;
    Versionspruefung* m_versionspruefung = nullptr;
    KursAbfrage* m_kursAbfrage = nullptr;
    SparplanPage* m_sparplaene = nullptr;
    GVPage* m_gv = nullptr;
    AnalysePage* m_analyse = nullptr;

    QAction* Menu_Beenden = nullptr;

    QList<QAction*> m_buchAktionen;
    DatenbankMenu* m_datenbank = nullptr;
    BearbeitenMenu* m_bearbeiten = nullptr;
    CsvMenu* m_csv = nullptr;

    QLabel* StatusPanelDB = nullptr;
    QLabel* StatusPanelSQLite = nullptr;
};

} // namespace ww
