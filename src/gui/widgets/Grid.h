#pragma once

#include "settings/Farben.h"
#include "widgets/GridModel.h"

#include <QTableView>

#include <vector>

namespace ww {

class GridDelegate;

// The view all grids share: hidden "ID" column, header images (sort arrows,
// edit icon), the height rule, the colour scheme, copy and paste of the
// current cell, and one sort direction flag for the whole grid.
class Grid final : public QTableView {
    Q_OBJECT
public:
    // The grid takes the model as its child.
    Grid(const QString& objectName, GridModel* model, int maxHeight, QWidget* parent = nullptr);

    GridModel* gridModel() const { return m_model; }
    GridDelegate* delegate() const { return m_delegate; }

    // Row count (title included) × 20 × factor, at most maxHeight × factor.
    void applyHeight(double factor);
    // Every column as wide as its widest text (title included), judged from a
    // bounded sample of rows and never wider than kMaxFitWidth.
    void fitColumns();
    static constexpr int kMaxFitWidth = 400;
    // Pixel width of a column's widest text among the sampled rows.
    int sampledTextWidth(int col) const;
    // The column as wide as the header's resize-to-contents would make it,
    // judged from the sampled rows (all of them on a small grid) instead of
    // every row; call it again after the rows change.
    void fitColumnToContents(int col);
    // The hint of a cell: the page's hint, and the full text of a cut-off cell.
    QString cellHint(const QModelIndex& index) const;
    int ruleHeight() const { return m_ruleHeight; }
    void setMaxHeight(int maxHeight) { m_maxHeight = maxHeight; }

    // The direction the next in-grid sort uses.
    bool sortAscending() const { return m_sortAscending; }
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
    // The record id of the selected row; 0 without one.
    qint64 selectedId() const;
    // Selects the row showing that record and scrolls it into view; false when none does.
    bool selectId(qint64 id);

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
    bool viewportEvent(QEvent* event) override;

private:
    // The rule height plus the frame and, when the columns are wider than
    // the view, the horizontal scroll bar, so the rows themselves keep their room.
    void updateFixedHeight();
    void restoreEditIcons();
    // Row numbers whose texts decide the column widths (the model's choice).
    std::vector<int> sampleRows() const;
    // Of those, the few rows with the longest texts in one column.
    std::vector<int> widestRows(int col, const std::vector<int>& sample) const;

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
