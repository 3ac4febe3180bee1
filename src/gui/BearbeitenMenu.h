#pragma once

#include <QObject>

class QAction;

namespace ww {

class Database;
class TForm_main;
struct UndoErgebnis;

// The handlers of the menu "Bearbeiten": undo, redo and the history of
// changes. The entries name the change they would undo or redo and are
// enabled exactly when there is one, their shortcuts with them: the texts
// follow the book's history as each change is announced, not read when the
// menu opens.
class BearbeitenMenu final : public QObject {
    Q_OBJECT
public:
    BearbeitenMenu(TForm_main& main, QAction* rueckgaengig, QAction* wiederholen, QAction* verlauf);

    // Reads the menu texts from the book's history again (another book, another state of it).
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
};

} // namespace ww
