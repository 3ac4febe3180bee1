/*
 * Serves records held by a derived class as table cells and lays over them the texts those records
 * did not take. Reads go through text, which looks in m_pasted before it asks the record. Writes
 * from editors, check boxes, paste and code meet in putText, which offers the text to storeText
 * and keeps it in m_pasted when refused. The key is made of record id and column, not the row
 * number, so a kept text follows its record through a sort.
 */
#include "widgets/GridModel.h"

#include <algorithm>
#include <numeric>

namespace ww {

GridModel::GridModel(QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)) {
    // Appended last, so the columns given by the derived class keep their numbers and loops can
    // stop before the ID.
    m_columns.append({QStringLiteral("ID"), Qt::AlignLeft, GridColumn::Text, false});
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : recordCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= recordCount())
        return {};
    const int r = index.row();
    const int c = index.column();
    const GridColumn& col = m_columns[c];
    switch (role) {
    case Qt::DisplayRole:
        // The "1" or "0" of a check cell is held back here so that it is not drawn as text;
        // EditRole still gives it.
        return col.kind == GridColumn::Check ? QVariant() : QVariant(text(r, c));
    case Qt::EditRole:
        return text(r, c);
    case Qt::CheckStateRole:
        if (col.kind == GridColumn::Check)
            return text(r, c) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(col.align | Qt::AlignVCenter);
    case Qt::ForegroundRole: {
        // The ID column is added by this class, so the derived class is not asked about its
        // colour, hint or icon.
        const QColor colour = c == idColumn() ? QColor() : cellColour(r, c);
        return colour.isValid() ? colour : QColor(Qt::black);
    }
    case Qt::ToolTipRole: {
        const QString hint = c == idColumn() ? QString() : cellHint(r, c);
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    case Qt::DecorationRole: {
        const QIcon icon = c == idColumn() ? QIcon() : cellIcon(r, c);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case RawRole:
        return rawValue(r, c);
    case IdRole:
        return recordId(r);
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].title;
    if (role == Qt::DecorationRole && m_headerIcons.contains(section))
        return m_headerIcons.value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!index.isValid())
        return f;
    const GridColumn& col = m_columns[index.column()];
    // An editable check column can be toggled but gets no ItemIsEditable, so no text editor opens
    // over the box.
    if (col.kind == GridColumn::Check && col.editable)
        f |= Qt::ItemIsUserCheckable;
    else if (col.editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid())
        return false;
    const int r = index.row();
    const int c = index.column();
    if (role == Qt::CheckStateRole && m_columns[c].kind == GridColumn::Check) {
        const bool checked = value.toInt() == Qt::Checked;
        // Stored before the signal, so that a receiver of checkToggled already reads the new
        // state; the edit branch below keeps the same order.
        putText(r, c, checked ? QStringLiteral("1") : QStringLiteral("0"));
        Q_EMIT checkToggled(r, c, checked);
        return true;
    }
    if (role == Qt::EditRole) {
        putText(r, c, value.toString());
        Q_EMIT cellEdited(r, c);
        return true;
    }
    return false;
}

QString GridModel::text(int row, int col) const {
    if (row < 0 || row >= recordCount() || col < 0 || col >= m_columns.size())
        return {};
    // With nothing pasted the record id is not needed for the lookup, which spares a call for each
    // cell read.
    if (!m_pasted.isEmpty()) {
        const auto it = m_pasted.constFind(pastedKey(recordId(row), col));
        if (it != m_pasted.constEnd())
            return it.value();
    }
    return col == idColumn() ? QString::number(recordId(row)) : cellText(row, col);
}

// Gives the record's own value: texts in m_pasted do not show here, though text returns them.
QVariant GridModel::rawValue(int row, int col) const {
    if (row < 0 || row >= recordCount() || col < 0 || col >= m_columns.size())
        return {};
    return col == idColumn() ? QVariant(recordId(row)) : cellValue(row, col);
}

qint64 GridModel::rowId(int row) const {
    // The id comes from the record even when a text was pasted over the ID cell.
    return row >= 0 && row < recordCount() ? recordId(row) : 0;
}

// Walks the rows and takes the first match, so the cost grows with the list; FensterModel replaces
// it with a look at its pages and the database.
int GridModel::rowOfId(qint64 id) const {
    for (int r = 0; r < recordCount(); ++r)
        if (recordId(r) == id)
            return r;
    return -1;
}

std::vector<int> GridModel::sampleRows() const {
    const int n = rowCount();
    std::vector<int> rows;
    const int kAll = 300;
    if (n <= kAll) {
        rows.resize(n);
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    // Larger lists give 150 + 99 + 50 = 299 rows from the start, the middle and the end. For 1000
    // rows the middle ones run from 158 to 942, and the end starts at 950, so no row comes twice.
    for (int r = 0; r < 150; ++r)
        rows.push_back(r);
    for (int i = 1; i < 100; ++i)
        rows.push_back(150 + int(qint64(n - 200) * i / 100));
    for (int r = n - 50; r < n; ++r)
        rows.push_back(r);
    return rows;
}

// For texts set by code or paste: the view is told, but cellEdited is not emitted.
void GridModel::setText(int row, int col, const QString& text) {
    if (row < 0 || row >= recordCount() || col < 0 || col >= m_columns.size())
        return;
    m_hasPasted = true;
    putText(row, col, text);
}

// Emits no checkToggled, so code can set a box without setting off what a user's click does. The
// column must be a valid one.
void GridModel::setCheck(int row, int col, bool checked) {
    if (row >= 0 && row < recordCount())
        putText(row, col, checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void GridModel::putText(int row, int col, const QString& text) {
    const quint64 key = pastedKey(recordId(row), col);
    if (col != idColumn() && storeText(row, col, text))
        m_pasted.remove(key);
    else
        m_pasted.insert(key, text);
    // The whole row is reported, because other cells, colours or icons in it may depend on the one
    // written.
    Q_EMIT dataChanged(index(row, 0), index(row, idColumn()));
}

void GridModel::removeGridRow(int row) {
    if (row < 0 || row >= recordCount())
        return;
    beginRemoveRows({}, row, row);
    // The view is told that exactly one row goes, so eraseRecord must lower recordCount by one.
    eraseRecord(row);
    endRemoveRows();
}

void GridModel::sortByText(int col, bool ascending) {
    const int n = recordCount();
    // One key per row for this sort only, folded once instead of per comparison.
    std::vector<QString> keys(n);
    for (int r = 0; r < n; ++r)
        keys[r] = text(r, col).toCaseFolded();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Turning the comparison round, instead of the finished list, leaves equal texts in their
    // present order in both directions.
    std::stable_sort(order.begin(), order.end(), [&keys, ascending](int a, int b) {
        const int cmp = QStringView(keys[a]).compare(QStringView(keys[b]));
        return ascending ? cmp < 0 : cmp > 0;
    });
    // The selection keeps its row number, as it did when grids sorted their texts.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // order[i] is the old row that moves to place i: the texts b, a, c sorted upwards give 1, 0,
    // 2.
    reorder(order);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GridModel::setHeaderIcon(int col, const QIcon& icon) {
    if (icon.isNull())
        m_headerIcons.remove(col);
    else
        m_headerIcons.insert(col, icon);
    Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
}

// An invalid colour means none of its own; data then answers black.
QColor GridModel::cellColour(int, int) const {
    return {};
}

QIcon GridModel::cellIcon(int, int) const {
    return {};
}

QString GridModel::cellHint(int, int) const {
    return {};
}

// False sends the text to m_pasted. An override may return true only when the record really took
// it, since putText then drops the pasted copy.
bool GridModel::storeText(int, int, const QString&) {
    return false;
}

} // namespace ww
