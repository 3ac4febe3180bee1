#pragma once

#include "pages/Seite.h"

#include "savings/SparFehler.h"

#include <QWidget>

class QBoxLayout;
class QMenu;
class QPushButton;

namespace ww {

class Grid;
class Session;
class SparplanModel;
struct Sparplan;

// The page "Sparpläne": the plans with their state, and the commands that
// move a plan through its life (new, change, execute, pause, resume, end,
// delete). Every command ends with the page refilled from the book.
class SparplanPage final : public QWidget, public Seite {
    Q_OBJECT
public:
    SparplanPage(Session& session, QWidget* parent);

    Grid* grid() const { return StringGridSpar; }
    // TabSheetSparEnter: refills the grid (active, paused, ended) and takes the focus.
    void enter();
    // Tells eingetreten first, then enters.
    void lesen() override;

public Q_SLOTS:
    void BitBtnSparNeuClick();
    void BitBtnSparEditClick();
    void MenuItemSparExecClick();
    void MenuItemSparPauseClick();
    void MenuItemSparResumeClick();
    void MenuItemSparStopClick();
    void MenuItemSparLoeschenClick();

Q_SIGNALS:
    // The page was entered by the window (the depot page hides its hint of due plans).
    void eingetreten();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page's column widths (kBreiten), shared out over the visible width
    // when they do not fit, but never below what a column's texts need.
    void fitColumns();
    void buildLegend(QWidget* parent, QBoxLayout* layout);
    void buildMenu();
    void refill();
    void kopfFett();
    // The selected plan's id when the command may go on; otherwise shows the
    // refusal (no plan, or the plan's state) and returns 0.
    qint64 gewaehlt(SparBefehl befehl);
    // A core refusal (the plan changed since the grid was filled), then the refill.
    void zeige(SparBefehl befehl, SparFehler fehler);
    // Opens a dialog on the stored plan; the page refills however it closed.
    template <class Dialog> void oeffnen(SparBefehl befehl, qint64 id);
    // Refills and selects the plan again where it stands now.
    void refillBei(qint64 id);

    Session& m_session;
    SparplanModel* m_model;
    Grid* StringGridSpar;
    QPushButton* BitBtnSparEdit;
    QPushButton* BitBtnSparNeu;
    QMenu* PopupMenuSpar;
};

} // namespace ww
