#pragma once

#include "pages/Seite.h"

#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;

namespace ww {

class Grid;
class KursAbfrage;
class Session;
class WatchlistModel;

// The "Watchlist" page: the securities marked "WL" with their target price,
// last fetched price and its time, and the price update.
class WatchlistPage final : public QWidget, public Seite {
    Q_OBJECT
public:
    WatchlistPage(Session& session, KursAbfrage& kurse, QWidget* parent);

    Grid* grid() const { return StringGridWL; }

public Q_SLOTS:
    // The page entry, also the refill after every change.
    void TabSheetWLEnter();
    void lesen() override { TabSheetWLEnter(); }
    void BitBtnWLKurseAbfragenClick();
    void MenuItemWLKursAbfragenClick();
    void MenuItemWLKursverlaufClick();
    void MenuItemWLloeschenClick();
    void StringGridWLButtonClick(int row, int col);
    void StringGridWLHeaderClick(int col);

private:
    QWidget* buildLegend();
    void buildMenu();

    Session& m_session;
    KursAbfrage& m_kurse;
    WatchlistModel* m_model;
    Grid* StringGridWL;
    QPushButton* BitBtnWLKurseAbfragen;
    QLabel* LabelKurseAktualisieren2;
    QMenu* PopupMenuWL;
};

} // namespace ww
