#pragma once

#include "settings/Farben.h"
#include "widgets/GridModel.h"

#include <QTableView>

namespace ww {

class GridDelegate;

// The view all grids share: hidden "ID" column, header images (sort arrows,
// edit icon), the height rule, the colour scheme, copy and paste of the
// current cell, and one sort direction flag for the whole grid.
class Grid final : public QTableView {
    Q_OBJECT
public:
    Grid(const QString& objectName, QList<GridColumn> columns, int maxHeight, QWidget* parent = nullptr);

    GridModel* gridModel() const { return m_model; }
    GridDelegate* delegate() const { return m_delegate; }

    // Row count (title included) × 20 × factor, at most maxHeight × factor.
    void applyHeight(double factor);
    // Every column as wide as its widest text (title included).
    void fitColumns();
    int ruleHeight() const { return m_ruleHeight; }
    void setMaxHeight(int maxHeight) { m_maxHeight = maxHeight; }

    // The direction the next in-grid sort uses.
    bool sortAscending() const { return m_sortAscending; }
    void setSortAscending(bool ascending) { m_sortAscending = ascending; }
    void flipSortDirection() { m_sortAscending = !m_sortAscending; }
    // Sorts the rows by a column's text in the current direction, shows the
    // arrow of that direction, then flips the direction.
    void sortInGrid(int col);
    // Shows the arrow of the direction on one header and clears the others.
    void showSortArrow(int col, bool ascending);
    void setEditIconColumns(const QList<int>& columns);

    int selectedRow() const;
    void selectGridRow(int row);
    // Scrolls so that the selected row is the top visible one.
    void scrollSelectedToTop();
    qint64 selectedId() const;
    QString selectedIdText() const;

    void copyCurrentCell() const;
    void pasteIntoCurrentCell();

    // Background (colour 1), alternate rows (2), header (3), selection (4).
    void applyScheme(const Farbschema& scheme);
    const Farbschema& scheme() const { return m_scheme; }
    // Only header and alternate colours, as the profit/loss grids take them.
    void setApplyBackground(bool on) { m_applyBackground = on; }

Q_SIGNALS:
    void headerClicked(int col);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The rule height plus the frame and, when the columns are wider than
    // the view, the horizontal scroll bar, so the rows themselves keep their room.
    void updateFixedHeight();
    void restoreEditIcons();

    GridModel* m_model;
    GridDelegate* m_delegate;
    int m_maxHeight;
    int m_ruleHeight = 0;
    bool m_sortAscending = true;
    bool m_applyBackground = true;
    QList<int> m_editIconColumns;
    Farbschema m_scheme;
};

} // namespace ww
