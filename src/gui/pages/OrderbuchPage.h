#pragma once

#include "pages/Seite.h"

#include "models/OrderModel.h"
#include "orders/Orderbuch.h"

#include <QVector>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;

namespace ww {

class Grid;
class Session;

// The page "Orderbuch": every executed order, sortable by its
// headers, with copy, edit and delete of single orders. Edits and deletions
// never touch the depot.
class OrderbuchPage final : public QWidget, public Seite {
    Q_OBJECT
public:
    OrderbuchPage(Session& session, QWidget* parent);

    Grid* grid() const { return StringGridOB; }
    // TabSheetOBEnter: all orders by date, newest first, the order count and
    // the grid height; sort direction and header arrows stay as they are.
    void enter();
    void lesen() override { enter(); }
    // The rows of the entry counted while the page is hidden, so that its
    // entry finds the grid already sized for them; quiet on errors (the
    // entry reports them).
    void vorbereiten();

public Q_SLOTS:
    // A click on a column header: "Datum", "Gewinn/Verlust" and "GV %" sort
    // in the database, "Art", "ISIN", "Wertpapier", "Wertpapiertyp" and
    // "Broker/Konto" in the grid; one direction flag serves all columns.
    void StringGridOBHeaderClick(int col);
    // The start-up call: as if "Datum" had been clicked once, so the grid
    // starts by date, newest first, with the descending arrow. The rows are
    // read when the page is first entered, so the window does not wait for them.
    void StringGridOBStartupClick();
    void MenuItemOBkopierenClick();
    void MenuItemOBbearbeitenClick();
    void MenuItemOBloeschenClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void headerClick(int col, bool startup);
    // A new fill in a sort of the database: the orders are counted, the
    // rows read when drawn.
    void fill(OrderSortierung spalte, Sortierrichtung folge);
    // Enter's refill without touching the focus.
    void refill();
    // The page's fixed column widths (kBreiten), narrowed to the visible
    // width where needed but never below what the texts of a column need.
    void fitColumns();
    // The header row in bold, also after the colour scheme changed.
    void kopfFett();

    Session& m_session;
    OrderModel* m_model;
    Grid* StringGridOB;
    QLabel* LabelOrderAnzahl;
    QPushButton* BitBtnOBbearbeiten;
    QPushButton* BitBtnOBloeschen;
    QMenu* PopupMenuOB;
    QVector<int> m_needed; // text width each column needs
    // Whether the rows stand in the order the page's entry fills them in.
    bool m_wieEintritt = true;
};

} // namespace ww
