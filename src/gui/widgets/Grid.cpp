#include "widgets/Grid.h"

#include "common/DisplayScale.h"
#include "widgets/Appearance.h"
#include "widgets/GridDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>

namespace ww {

Grid::Grid(const QString& objectName, QList<GridColumn> columns, int maxHeight, QWidget* parent)
    : QTableView(parent), m_model(new GridModel(std::move(columns), this)),
      m_delegate(new GridDelegate(this)), m_maxHeight(maxHeight) {
    setObjectName(objectName);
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
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setMinimumSectionSize(20);
    horizontalHeader()->setFixedHeight(20);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setIconSize(QSize(16, 16));
    setColumnHidden(m_model->idColumn(), true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &Grid::headerClicked);
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { setColumnHidden(m_model->idColumn(), true); });
    applyScheme(Appearance::instance().scheme());
    connect(&Appearance::instance(), &Appearance::schemeChanged, this,
            [this] { applyScheme(Appearance::instance().scheme()); });
    connect(&Appearance::instance(), &Appearance::typeColoursChanged, viewport(),
            qOverload<>(&QWidget::update));
}

void Grid::applyHeight(double factor) {
    m_ruleHeight = gridHeight(m_model->rowCount() + 1, m_maxHeight, factor);
    updateFixedHeight();
}

void Grid::updateFixedHeight() {
    int columnsWidth = 0;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c))
            columnsWidth += columnWidth(c);
    const bool scrollBar = horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                           columnsWidth > width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
    const int height = m_ruleHeight + 2 * frameWidth() + (scrollBar ? horizontalScrollBar()->sizeHint().height() : 0);
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

void Grid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    updateFixedHeight();
}

void Grid::fitColumns() {
    // A sample of rows keeps this quick on large books.
    horizontalHeader()->setResizeContentsPrecision(100);
    resizeColumnsToContents();
    for (int c = 0; c < m_model->idColumn(); ++c)
        setColumnWidth(c, columnWidth(c) + 8);
    updateFixedHeight();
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

int Grid::selectedRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void Grid::selectGridRow(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_model->index(row, col));
    selectRow(row);
}

void Grid::scrollSelectedToTop() {
    const int row = selectedRow();
    if (row >= 0)
        scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtTop);
}

QString Grid::selectedIdText() const {
    return m_model->text(selectedRow(), m_model->idColumn());
}

qint64 Grid::selectedId() const {
    return selectedIdText().toLongLong();
}

void Grid::copyCurrentCell() const {
    const QModelIndex current = currentIndex();
    if (current.isValid())
        QApplication::clipboard()->setText(m_model->text(current.row(), current.column()));
}

void Grid::pasteIntoCurrentCell() {
    const QModelIndex current = currentIndex();
    if (current.isValid())
        m_model->setText(current.row(), current.column(), QApplication::clipboard()->text());
}

void Grid::applyScheme(const Farbschema& scheme) {
    m_scheme = scheme;
    QPalette p = palette();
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
