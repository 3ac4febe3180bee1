#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace ww {

class Database;
class TForm_main;
struct UndoErgebnis;

// The handlers of the menu "Bearbeiten": undo, redo and the history of
// changes. The entries name the change they would undo or redo.
//
// While the menu is open its entries show exactly what can be done (disabled
// when nothing). While it is closed, undo and redo stay enabled on a
// writable book so that their shortcuts work after any change made
// elsewhere; their handlers ask the book what there is before acting.
class BearbeitenMenu final : public QObject {
    Q_OBJECT
public:
    BearbeitenMenu(TForm_main& main, QMenu* menu, QAction* rueckgaengig, QAction* wiederholen,
                   QAction* verlauf);

    // Reads the menu texts from the book's history again.
    void aktualisieren();

public Q_SLOTS:
    void Menu_RueckgaengigClick();
    void Menu_WiederholenClick();
    void Menu_AenderungsverlaufClick();

private:
    bool frei() const;
    bool schreibbar() const;
    void ausfuehren(UndoErgebnis (*schritt)(Database&));

    TForm_main& m_main;
    QAction* Menu_Rueckgaengig;
    QAction* Menu_Wiederholen;
    QAction* Menu_Aenderungsverlauf;
    bool m_offen = false;
};

} // namespace ww
