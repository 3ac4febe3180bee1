#pragma once

#include "dialogs/DialogFrame.h"
#include "undo/Verlauf.h"

class QPushButton;
class QTableView;

namespace ww {

class Database;
class AenderungenModel;

// "Änderungsverlauf": the recorded changes of the book, newest first, with
// their time, what they were and how many rows they touched; undone ones are
// grey and marked. "Bis hierher rückgängig machen" undoes the chosen change
// and every later one in one step, after a question that says how many.
class TForm_Aenderungsverlauf final : public DialogFrame {
    Q_OBJECT
public:
    TForm_Aenderungsverlauf(Database& db, QWidget* parent);

    // True once changes were undone here: the caller shows the book again.
    bool geaendert() const { return m_geaendert; }

public Q_SLOTS:
    void BitBtnAenderungenBisHierherClick();
    void BitBtnAenderungenLeerenClick();

private:
    void laden();
    // The chosen change when it can still be undone; null otherwise.
    const AenderungsEintrag* gewaehlt() const;
    void knopfPruefen();

    Database& m_db;
    AenderungenModel* m_model = nullptr;
    QTableView* StringGridAenderungen = nullptr;
    QPushButton* BitBtnAenderungenBisHierher = nullptr;
    QPushButton* BitBtnAenderungenLeeren = nullptr;
    QPushButton* BitBtnAenderungenSchliessen = nullptr;
    bool m_geaendert = false;
};

} // namespace ww
