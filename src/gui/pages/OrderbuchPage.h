#pragma once

#include "orders/Orderbuch.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;

namespace ww {

class Grid;
class Session;

// Columns of the order grid StringGridOB.
enum OrderSpalte {
    OB_Datum,
    OB_Art,
    OB_ISIN,
    OB_Wertpapier,
    OB_Typ,
    OB_Stueck,
    OB_Kurs,
    OB_Gebuehren,
    OB_Steuern,
    OB_Preis,
    OB_GV,
    OB_GVP,
    OB_Broker,
    OB_ID
};

// The texts of one order row, columns 0 to 13: fees and taxes empty at 0,
// gain and per cent empty for "Kauf" and "Einbuchung".
QStringList orderZellen(const Order& o);

// The page "Orderbuch": every executed order, sortable by its
// headers, with copy, edit and delete of single orders. Edits and deletions
// never touch the depot.
class OrderbuchPage final : public QWidget {
    Q_OBJECT
public:
    OrderbuchPage(Session& session, QWidget* parent);

    Grid* grid() const { return StringGridOB; }
    // TabSheetOBEnter: all orders by date, newest first, the order count and
    // the grid height; sort direction and header arrows stay as they are.
    void enter();

public Q_SLOTS:
    // A click on a column header: "Datum", "Gewinn/Verlust" and "GV %" sort
    // in the database, "Art", "ISIN", "Wertpapier", "Wertpapiertyp" and
    // "Broker/Konto" in the grid; one direction flag serves all columns.
    void StringGridOBHeaderClick(int col);
    // The start-up call: as if "Datum" had been clicked once, so
    // the grid starts by date, newest first, with the descending arrow;
    // it also sets the grid height.
    void StringGridOBStartupClick();
    void MenuItemOBkopierenClick();
    void MenuItemOBbearbeitenClick();
    void MenuItemOBloeschenClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void headerClick(int col, bool startup);
    void fill(const QVector<Order>& orders);
    // Enter's refill without touching the focus.
    void refill();
    // The documented widths, narrowed to the visible width where needed but
    // never below what the texts of a column need.
    void fitColumns();
    // The header row in bold, also after the colour scheme changed.
    void kopfFett();

    Session& m_session;
    Grid* StringGridOB;
    QLabel* LabelOrderAnzahl;
    QPushButton* BitBtnOBbearbeiten;
    QPushButton* BitBtnOBloeschen;
    QMenu* PopupMenuOB;
    QVector<int> m_needed; // text width each column needs
};

} // namespace ww
