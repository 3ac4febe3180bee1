#pragma once

#include "BuchLeben.h"

#include <QObject>

class QAction;
class QMenu;
class QPushButton;

namespace ww {

class TForm_main;

// The handlers of the menu "Datenbank": the two history entries, "DB
// auswählen", "Neue DB erstellen", the backup, the password and the
// compaction. The open book's file as the window shows it belongs here too:
// the example book as a visit that leads back to the user's own book, and a
// file that another one replaced while the window ran.
class DatenbankMenu final : public QObject {
    Q_OBJECT
public:
    // Builds the menu's items into menu, and the visit's button into the
    // window's status bar.
    DatenbankMenu(TForm_main& main, QMenu* menu);

    // The items that read or write the open book work only once its gate is
    // passed; no other book opens while its check runs.
    void aktualisieren(BuchZustand zustand);
    // A book was opened: the history entries, the title and the way back of a visit.
    void buchGeoeffnet();
    // Whether the open book's file was replaced; asks once whether to open the new one.
    void dateiErsetztPruefen();

public Q_SLOTS:
    void Menu_DBerstellenClick();
    // The history entries and "DB auswählen" share one handler; sender tells which was chosen.
    void Menu_DBauswaehlenClick(QObject* sender);
    void Menu_DBverlauf1Click();
    void Menu_DBverlauf2Click();
    void MenuItemDBsichernClick();
    void Menu_DBkomprimierenClick();
    void Menu_DBpwAendernClick();
    // Ends a visit to the example book.
    void Menu_BesuchEndeClick();

private:
    QAction* addItem(QMenu* menu, const QString& text, const char* name);
    // The title, and the way back while the example book is visited.
    void titelZeigen();

    TForm_main& m_main;
    QAction* Menu_DBverlauf1 = nullptr;
    QAction* Menu_DBverlauf2 = nullptr;
    QAction* Menu_BesuchEnde = nullptr;
    QAction* Menu_DBauswaehlen = nullptr;
    QAction* Menu_DBerstellen = nullptr;
    QAction* MenuItemDBsichern = nullptr;
    QAction* Menu_DBpwAendern = nullptr;
    QAction* Menu_DBkomprimieren = nullptr;
    QPushButton* BitBtnBesuchEnde = nullptr;
    // The replaced file of the open book was reported.
    bool m_ersetztGemeldet = false;
};

} // namespace ww
