/*
 * Builds the items that open, create, back up, re-password and compact the book's database, and
 * carries out their clicks. The constructor adds the items disabled, aktualisieren enables them
 * according to the book's state, and buchGeoeffnet refreshes the history texts, the title and the
 * way back of a visit. Changes of book end in TForm_main::buchWechseln, whether they come from the
 * history, the file dialog, the end of a visit or a replaced file. The session of the main window
 * is the shared state: the handlers read paths and the connection from it at the time of the
 * click.
 */
#include "DatenbankMenu.h"

#include "buch/DbWechsel.h"
#include "buch/Session.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Sicherung.h"
#include "dialogs/TForm_PWaendern.h"
#include "Guard.h"
#include "MainWindow.h"
#include "Prompts.h"
#include "widgets/BusyCursor.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <sqlite3.h>

namespace ww {

namespace {
const QString kCaption = QStringLiteral("Wertwacht");
} // namespace

DatenbankMenu::DatenbankMenu(TForm_main& main, QMenu* menu) : QObject(&main), m_main(main) {
    // The order of the addItem calls is the order in the menu.
    Menu_DBverlauf1 = addItem(menu, QStringLiteral("1:"), "Menu_DBverlauf1");
    connect(Menu_DBverlauf1, &QAction::triggered, this, &DatenbankMenu::Menu_DBverlauf1Click);
    Menu_DBverlauf2 = addItem(menu, QStringLiteral("2:"), "Menu_DBverlauf2");
    connect(Menu_DBverlauf2, &QAction::triggered, this, &DatenbankMenu::Menu_DBverlauf2Click);
    Menu_BesuchEnde = addItem(menu, QStringLiteral("Zurück zu meinem Depot"), "Menu_BesuchEnde");
    // Not a book item: the way back works whenever a visit shows it.
    Menu_BesuchEnde->setEnabled(true);
    // Hidden until titelZeigen finds a visit in the session; the same holds for the status bar
    // button below.
    Menu_BesuchEnde->setVisible(false);
    connect(Menu_BesuchEnde, &QAction::triggered, this, &DatenbankMenu::Menu_BesuchEndeClick);
    menu->addSeparator();
    Menu_DBauswaehlen = addItem(menu, QStringLiteral("DB auswählen"), "Menu_DBauswaehlen");
    // The lambda passes the action itself, because the handler tells its three entries apart by
    // sender and the triggered signal carries only a checked flag.
    connect(Menu_DBauswaehlen, &QAction::triggered, this,
            [this] { Menu_DBauswaehlenClick(Menu_DBauswaehlen); });
    Menu_DBerstellen = addItem(menu, QStringLiteral("Neue DB erstellen"), "Menu_DBerstellen");
    connect(Menu_DBerstellen, &QAction::triggered, this, &DatenbankMenu::Menu_DBerstellenClick);
    MenuItemDBsichern = addItem(menu, QStringLiteral("Aktuelle DB sichern"), "MenuItemDBsichern");
    connect(MenuItemDBsichern, &QAction::triggered, this, &DatenbankMenu::MenuItemDBsichernClick);
    menu->addSeparator();
    Menu_DBpwAendern =
        addItem(menu, QStringLiteral("Passwort für DB erstellen / ändern"), "Menu_DBpwAendern");
    connect(Menu_DBpwAendern, &QAction::triggered, this, &DatenbankMenu::Menu_DBpwAendernClick);
    menu->addSeparator();
    Menu_DBkomprimieren = addItem(menu, QStringLiteral("DB komprimieren (Wartung)"), "Menu_DBkomprimieren");
    connect(Menu_DBkomprimieren, &QAction::triggered, this, &DatenbankMenu::Menu_DBkomprimierenClick);

    BitBtnBesuchEnde = new QPushButton(&m_main);
    BitBtnBesuchEnde->setObjectName(QStringLiteral("BitBtnBesuchEnde"));
    BitBtnBesuchEnde->setVisible(false);
    connect(BitBtnBesuchEnde, &QPushButton::clicked, this, &DatenbankMenu::Menu_BesuchEndeClick);
    m_main.statusBar()->addPermanentWidget(BitBtnBesuchEnde);
    // A write that fails because the file was replaced says so, then offers the new file.
    // The hook outlives no window: a failure after this menu is gone reaches nobody.
    dbFehlerFolgeSetzen([menu = QPointer<DatenbankMenu>(this)](const DbError& e) {
        // Queued, because the hook runs inside guarded's error handling: the question comes up
        // only once control is back in the event loop and the failed handler has unwound.
        if (menu && e.code() == SQLITE_READONLY_DBMOVED)
            QMetaObject::invokeMethod(menu, &DatenbankMenu::dateiErsetztPruefen, Qt::QueuedConnection);
    });
}

QAction* DatenbankMenu::addItem(QMenu* menu, const QString& text, const char* name) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    // Until the gate is passed; a trigger through the accessibility interface
    // does nothing on a disabled item.
    action->setEnabled(false);
    return action;
}

void DatenbankMenu::aktualisieren(BuchZustand zustand) {
    // Two levels of freedom: while the state is WirdGeprueft, frei is true and wechseln false, so
    // backup and compaction can be used but the history entries stay grey. In Geschlossen and
    // WartetAufPasswort both are false.
    const bool frei = zustand != BuchZustand::Geschlossen && zustand != BuchZustand::WartetAufPasswort;
    for (QAction* action : {Menu_DBerstellen, MenuItemDBsichern, Menu_DBpwAendern, Menu_DBkomprimieren})
        action->setEnabled(frei);
    // No other book opens while the check behind the window still reads and
    // copies this one: its backup rotation would run beside the next opening's.
    const bool wechseln = frei && zustand != BuchZustand::WirdGeprueft;
    for (QAction* action : {Menu_DBverlauf1, Menu_DBverlauf2, Menu_DBauswaehlen})
        action->setEnabled(wechseln);
}

void DatenbankMenu::buchGeoeffnet() {
    // The report counts per opened book, so a replacement of the newly opened file can be
    // announced again.
    m_ersetztGemeldet = false;
    Menu_DBverlauf1->setText(QStringLiteral("1:  ") + m_main.session().history1);
    Menu_DBverlauf2->setText(QStringLiteral("2:  ") + m_main.session().history2);
    titelZeigen();
}

void DatenbankMenu::Menu_DBerstellenClick() {
    QString entered;
    if (!Prompts::text(&m_main, QStringLiteral("Neue DB erstellen"),
                       QStringLiteral("Bitte geben Sie den Namen der neuen DB ein:\r\n"
                                      "(Die Dateiendung *.db wird automatisch angehangen.)"),
                       &entered))
        return;
    const QString name = newDatabaseFileName(entered);
    if (name.isEmpty())
        return;
    // Shared by two cases: the name is that of the open book, or replacing the old file failed.
    const auto refused = [this, &name] {
        Prompts::error(&m_main, kCaption,
                       QStringLiteral("Die DB \"") + name +
                           QStringLiteral("\" konnte nicht gelöscht und neu erstellt werden!\r\n"
                                          "Bitte überprüfen Sie, ob ein Schreibschutz besteht."),
                       QStringLiteral("Ok"));
    };
    Vorhandene vorhandene = Vorhandene::Behalten;
    if (QFile::exists(name)) {
        if (!Prompts::ask(&m_main, kCaption,
                          QStringLiteral("Datenbank \"") + name +
                              QStringLiteral("\" bereits vorhanden. Möchten Sie diese überschreiben?")))
            return;
        // The open database is never replaced under the running program.
        if (QFileInfo(name).canonicalFilePath() ==
            QFileInfo(m_main.session().activePath).canonicalFilePath()) {
            // The comparison uses canonical paths, which resolve links and relative parts, so the
            // open file is recognised under another spelling of its name too.
            refused();
            return;
        }
        vorhandene = Vorhandene::Ersetzen;
    }
    // At most one of the two flags becomes true. Both stay false when guarded has already shown
    // the error of a new file, so no second message follows.
    bool created = false;
    bool abgelehnt = false;
    {
        // The block ends the busy cursor before one of the messages below opens.
        BusyCursor busy;
        m_main.depotVorn();
        // The active database stays connected; the new file is made beside it.
        // An old file of that name is replaced only by a complete new one.
        if (vorhandene == Vorhandene::Ersetzen) {
            // Caught here and not by guarded, so that the user reads the refusal with the file's
            // name instead of the general database error.
            try {
                createDatabaseFile(name, vorhandene);
                created = true;
            } catch (const DbError&) {
                abgelehnt = true;
            }
        } else {
            created = guarded(&m_main, [&name] { createDatabaseFile(name); });
        }
    }
    if (abgelehnt)
        refused();
    if (created) {
        Prompts::info(&m_main, kCaption,
                      QStringLiteral("Die DB mit dem Namen \"") + name +
                          QStringLiteral("\" wurde erfolgreich erstellt!"),
                      QStringLiteral("Ok"));
    }
    // Called explicitly because depotVorn enters the page only when another one was in front: the
    // tab widget signals changes, not a repeated choice.
    m_main.TabSheetDepotEnter();
}

void DatenbankMenu::Menu_DBverlauf1Click() {
    Menu_DBauswaehlenClick(Menu_DBverlauf1);
}

void DatenbankMenu::Menu_DBverlauf2Click() {
    Menu_DBauswaehlenClick(Menu_DBverlauf2);
}

void DatenbankMenu::Menu_DBauswaehlenClick(QObject* sender) {
    m_main.depotVorn();
    QString ziel;
    if (sender == Menu_DBverlauf1) {
        ziel = m_main.session().history1;
    } else if (sender == Menu_DBverlauf2) {
        ziel = m_main.session().history2;
    } else {
        ziel = Prompts::openFile(&m_main, QStringLiteral("Bitte wählen Sie eine Datenbank aus"),
                                 QDir::currentPath(), QStringLiteral("SQLite3 (*.db);;Alle Dateien (*)"));
        // A typed name without an ending gets one: "depot" becomes "depot.db", unless a file
        // called "depot" exists, which is then taken as it is.
        if (!ziel.isEmpty() && QFileInfo(ziel).suffix().isEmpty() && !QFileInfo::exists(ziel))
            ziel += QStringLiteral(".db");
    }
    m_main.buchWechseln(ziel);
}

void DatenbankMenu::MenuItemDBsichernClick() {
    Prompts::info(&m_main, QStringLiteral("Aktuelle DB sichern"),
                  meldungSichern(m_main.session().activePath));
    // There are two ways to fail: an exception, which guarded reports itself, and a false result,
    // which leaves ok false and needs the message below.
    bool ok = false;
    // The online backup copies the open book as it stands; no reconnection is needed.
    if (!guarded(&m_main, [&] { ok = datenbankSichern(m_main.session().db(), m_main.session().workDir()); }))
        return;
    if (!ok)
        Prompts::error(&m_main, kCaption, meldungSichernFehlgeschlagen());
}

void DatenbankMenu::Menu_DBkomprimierenClick() {
    m_main.depotVorn();
    bool ok = false;
    {
        BusyCursor busy;
        ok = guarded(&m_main, [this] { datenbankKomprimieren(m_main.session().db()); });
    }
    if (ok)
        Prompts::info(&m_main, kCaption, meldungKomprimiert(m_main.session().activePath),
                      QStringLiteral("Ok"));
    // Runs after a failure as well; the page entered is the depot, brought to the front above.
    m_main.reenterCurrentPage();
}

void DatenbankMenu::Menu_DBpwAendernClick() {
    // The dialog is handed the open connection, so there must be one.
    if (!m_main.session().connected())
        return;
    TForm_PWaendern dialog(m_main.session().db(), m_main.session().activePath, &m_main);
    dialog.exec();
}

void DatenbankMenu::titelZeigen() {
    // A non-empty besuchVon marks a visit and holds the path of the book to return to.
    const bool besuch = !m_main.session().besuchVon.isEmpty();
    m_main.setWindowTitle(QStringLiteral("Wertwacht  v") + kSchemaVersion +
                          (besuch ? QStringLiteral("  –  Beispieldepot") : QString()));
    // Only the file name is shown: "/daten/Depot.db" gives "Depot.db". Without a visit the text is
    // set too, but both controls are hidden.
    const QString zurueck =
        QStringLiteral("Zurück zu meinem Depot „%1“").arg(QFileInfo(m_main.session().besuchVon).fileName());
    Menu_BesuchEnde->setText(zurueck);
    Menu_BesuchEnde->setVisible(besuch);
    BitBtnBesuchEnde->setText(zurueck);
    BitBtnBesuchEnde->setVisible(besuch);
}

void DatenbankMenu::Menu_BesuchEndeClick() {
    if (!m_main.session().besuchVon.isEmpty())
        m_main.buchWechseln(m_main.session().besuchVon, Wechsel::BesuchEnde);
}

void DatenbankMenu::dateiErsetztPruefen() {
    // Page changes, window activation and failed writes all lead here, so most calls end at this
    // line. The file itself is looked at last, only for a connected book not yet reported.
    if (m_ersetztGemeldet || !m_main.session().connected() || !m_main.session().dateiErsetzt())
        return;
    // Set before the question: its box runs an event loop, and closing it activates the window
    // again, which queues another check. With the flag set later, the user could be asked twice.
    m_ersetztGemeldet = true;
    // Brings the status bar up to date, so it already names the replaced file while the question
    // is open.
    m_main.zustandZeigen();
    const QString name = m_main.session().activePath;
    const bool neu = Prompts::ask(
        &m_main, QStringLiteral("Wertwacht"),
        QStringLiteral(
            "Die Datei der geöffneten Datenbank „%1“ wurde verschoben oder durch eine andere Datei "
            "ersetzt. Das Programm zeigt noch die bisherige Datenbank; Änderungen daran können "
            "nicht mehr gespeichert werden.\r\n\r\nMöchten Sie die Datenbank „%1“ jetzt neu "
            "öffnen?")
            .arg(name));
    // After a no the flag stays set, and the question does not return until a book is opened
    // again.
    if (neu)
        m_main.buchWechseln(name, Wechsel::Erneut);
}

} // namespace ww
