/*
 * Sets up a table view over a GridModel, sizes columns and height from the model's texts, and
 * passes sorting, selection, copy and paste on to the model. Appearance signals drive the look:
 * one handler resets row, header and icon sizes, another rebuilds the colours, a third repaints.
 * Column fitting runs from the model's sampled rows through widestRows to the delegate's size
 * hints, then on to updateFixedHeight, as wider columns can call for a scroll bar. The height
 * builds on m_ruleHeight, which is 0 until applyHeight is first called.
 */
#include "widgets/Grid.h"

#include "common/DisplayScale.h"
#include "widgets/Appearance.h"
#include "widgets/GridDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ww {

Grid::Grid(const QString& objectName, GridModel* model, int maxHeight, QWidget* parent)
    : QTableView(parent), m_model(model), m_delegate(new GridDelegate(this)), m_maxHeight(maxHeight) {
    setObjectName(objectName);
    m_model->setParent(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Rows of 20 pixels and icons of the density class's size, both with the
    // part of the screen's factor the toolkit leaves; the SVG icon engine
    // draws the icons at the device pixel ratio.
    const auto masse = [this] {
        // A gridFactor of 1.25 gives 20 * 1.25 = 25 pixels for each row and for the header.
        const int zeile = int(std::lround(20 * Appearance::instance().gridFactor()));
        verticalHeader()->setMinimumSectionSize(zeile);
        verticalHeader()->setDefaultSectionSize(zeile);
        horizontalHeader()->setFixedHeight(zeile);
        const int edge = Appearance::instance().iconSize();
        setIconSize(QSize(edge, edge));
    };
    // Runs once now and again on each displayChanged. The grid's own height is not touched here;
    // it follows when applyHeight is called with the new factor.
    masse();
    connect(&Appearance::instance(), &Appearance::displayChanged, this, masse);
    setColumnHidden(m_model->idColumn(), true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &Grid::headerClicked);
    // A reset lets the header build its sections anew, so the ID column has to be hidden again.
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { setColumnHidden(m_model->idColumn(), true); });
    applyScheme(Appearance::instance().scheme());
    connect(&Appearance::instance(), &Appearance::schemeChanged, this,
            [this] { applyScheme(Appearance::instance().scheme()); });
    connect(&Appearance::instance(), &Appearance::typeColoursChanged, viewport(),
            qOverload<>(&QWidget::update));
}

// The 1 added to the row count stands for the header. Nothing calls this when rows, the maximum
// height or the factor change, so the caller must: with factor 1, nine rows ask for 10 * 20 = 200
// pixels.
void Grid::applyHeight(double factor) {
    m_ruleHeight = gridHeight(m_model->rowCount() + 1, m_maxHeight, factor);
    updateFixedHeight();
}

void Grid::updateFixedHeight() {
    int columnsWidth = 0;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c))
            columnsWidth += columnWidth(c);
    // The vertical bar's width is taken off whether or not that bar shows. In a view 500 wide with
    // a frame of 1 and a bar of 15, columns wider than 483 add the horizontal bar's height.
    const bool scrollBar =
        horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        columnsWidth > width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
    const int height =
        m_ruleHeight + 2 * frameWidth() + (scrollBar ? horizontalScrollBar()->sizeHint().height() : 0);
    // Setting the height resizes the grid and so leads back here through resizeEvent; the test
    // ends that circle once the height fits. The minimumHeight part catches a height that matches
    // by chance but is not fixed yet.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

// A new width can make the horizontal bar needed or needless, which changes the height.
void Grid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    updateFixedHeight();
}

std::vector<int> Grid::sampleRows() const {
    return m_model->sampleRows();
}

// Ranks rows by character count, which is cheap, so that callers measure at most five texts in
// pixels. An empty sample gives an empty result.
std::vector<int> Grid::widestRows(int col, const std::vector<int>& sample) const {
    std::vector<std::pair<qsizetype, int>> lengths;
    lengths.reserve(sample.size());
    for (int r : sample)
        lengths.emplace_back(m_model->text(r, col).size(), r);
    const size_t keep = std::min<size_t>(5, lengths.size());
    // Only the first keep entries need to be in order; rows with equally long texts come in no
    // fixed order.
    std::partial_sort(lengths.begin(), lengths.begin() + keep, lengths.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int> rows;
    for (size_t i = 0; i < keep; ++i)
        rows.push_back(lengths[i].second);
    return rows;
}

// The bare text width in the grid's font, without the delegate's margins or an icon; 0 when there
// are no rows.
int Grid::sampledTextWidth(int col) const {
    int width = 0;
    const QFontMetrics metrics = fontMetrics();
    for (int r : widestRows(col, sampleRows()))
        width = qMax(width, metrics.horizontalAdvance(m_model->text(r, col)));
    return width;
}

void Grid::fitColumnToContents(int col) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int width = 0;
    // Each sampled row is measured here, while fitColumns measures only the longest texts.
    for (int r : sampleRows()) {
        const QModelIndex index = m_model->index(r, col);
        width = qMax(width, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    if (showGrid())
        width += 1;
    QHeaderView* header = horizontalHeader();
    // The title's own width is the lower limit for the contents, and the header's minimum and
    // maximum bound the result.
    header->resizeSection(col, qBound(header->minimumSectionSize(), qMax(width, header->sectionSizeHint(col)),
                                      header->maximumSectionSize()));
}

void Grid::fitColumns() {
    const std::vector<int> sample = sampleRows();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int c = 0; c < m_model->idColumn(); ++c) {
        if (isColumnHidden(c))
            continue;
        // The widest texts, and the widest of those drawn beside an icon.
        std::vector<int> withIcon;
        // Ranked apart because an icon takes room that the character count does not show: five
        // plain texts of 12 characters would push out one of 11 whose icon makes it the widest.
        for (int r : sample)
            if (m_model->index(r, c).data(Qt::DecorationRole).isValid())
                withIcon.push_back(r);
        std::vector<int> rows = widestRows(c, sample);
        for (int r : widestRows(c, withIcon))
            rows.push_back(r);
        int width = 0;
        for (int r : rows)
            width = qMax(width, itemDelegate()->sizeHint(option, m_model->index(r, c)).width());
        if (showGrid())
            width += 1;
        // One long text is cut (its hint shows it whole) rather than pushing the other columns away.
        width = qMax(qMin(width, kMaxFitWidth), horizontalHeader()->sectionSizeHint(c));
        // The 8 pixels come on top of the limit, so a cut column is 408 wide, or wider when its
        // title needs more. cellHint takes the same 8 off again.
        setColumnWidth(c, width + 8);
    }
    updateFixedHeight();
}

QString Grid::cellHint(const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    const QString hint = index.data(Qt::ToolTipRole).toString();
    // The text of a check cell is only the value behind the box, so it is never added to the hint.
    if (m_model->column(index.column()).kind == GridColumn::Check)
        return hint;
    const QString text = m_model->text(index.row(), index.column());
    // A column 100 wide with an icon of 16 leaves 100 - 8 - 16 - 4 = 72 pixels; a text of 80
    // counts as cut off and goes into the hint.
    int room = columnWidth(index.column()) - 8;
    if (index.data(Qt::DecorationRole).isValid())
        room -= iconSize().width() + 4;
    if (text.isEmpty() || fontMetrics().horizontalAdvance(text) <= room)
        return hint;
    return hint.isEmpty() ? text : text + QLatin1Char('\n') + hint;
}

// Answers tooltips itself, since the standard way would show the model's hint without the cut-off
// text. An empty hint hides the one still open from another cell.
bool Grid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString hint = cellHint(index);
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, viewport(), visualRect(index));
        return true;
    }
    return QTableView::viewportEvent(event);
}

void Grid::sortInGrid(int col) {
    const bool ascending = m_sortAscending;
    m_model->sortByText(col, ascending);
    showSortArrow(col, ascending);
    flipSortDirection();
}

void Grid::showSortArrow(int col, bool ascending) {
    for (int c = 0; c < m_model->idColumn(); ++c)
        if (!m_editIconColumns.contains(c))
            m_model->setHeaderIcon(c, QIcon());
    m_model->setHeaderIcon(col, QIcon(ascending ? QStringLiteral(":/resources/sort_asc.svg")
                                                : QStringLiteral(":/resources/sort_desc.svg")));
    // Must come last: an edit column keeps its edit icon even when it is the sorted one and has
    // just been given the arrow.
    restoreEditIcons();
}

void Grid::setEditIconColumns(const QList<int>& columns) {
    m_editIconColumns = columns;
    restoreEditIcons();
}

void Grid::restoreEditIcons() {
    for (int c : m_editIconColumns)
        m_model->setHeaderIcon(c, QIcon(QStringLiteral(":/resources/edit.svg")));
}

// Goes by the current cell, not by the selection model; copy and paste use the same cell.
int Grid::selectedRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void Grid::selectGridRow(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Keeps the current column, so moving to another row leaves copy and paste in the same column.
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_model->index(row, col));
    selectRow(row);
}

void Grid::scrollSelectedToTop() {
    const int row = selectedRow();
    if (row >= 0)
        scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtTop);
}

qint64 Grid::selectedId() const {
    // Without a current row this passes -1, which rowId answers with 0.
    return m_model->rowId(selectedRow());
}

bool Grid::selectId(qint64 id) {
    const int row = m_model->rowOfId(id);
    if (row < 0)
        return false;
    selectGridRow(row);
    scrollTo(m_model->index(row, 0));
    return true;
}

void Grid::copyCurrentCell() const {
    const QModelIndex current = currentIndex();
    if (current.isValid())
        QApplication::clipboard()->setText(m_model->text(current.row(), current.column()));
}

// Goes through setText, not setData, so it also reaches columns that are not editable and emits no
// cellEdited.
void Grid::pasteIntoCurrentCell() {
    const QModelIndex current = currentIndex();
    if (current.isValid())
        m_model->setText(current.row(), current.column(), QApplication::clipboard()->text());
}

void Grid::applyScheme(const Farbschema& scheme) {
    m_scheme = scheme;
    // Starts from the present palette, so the Base colour stays as it was when m_applyBackground
    // is off. That flag takes effect only with the next applyScheme.
    QPalette p = palette();
    // Both groups get the colours so that the selection looks the same when the window is not
    // active.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        if (m_applyBackground)
            p.setColor(group, QPalette::Base, toQColor(scheme.hintergrund));
        p.setColor(group, QPalette::AlternateBase, toQColor(scheme.alternierend));
        p.setColor(group, QPalette::Highlight, toQColor(scheme.auswahl));
        p.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    setPalette(p);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: black;"
                       " border: none; border-right: 1px solid #9a9a9a;"
                       " border-bottom: 1px solid #9a9a9a; padding: 0px 4px; }")
            .arg(toQColor(scheme.kopf).name()));
}

} // namespace ww
