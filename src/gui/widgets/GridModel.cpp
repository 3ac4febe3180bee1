#include "widgets/GridModel.h"

#include <algorithm>

namespace ww {

GridModel::GridModel(QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)) {
    m_columns.append({QStringLiteral("ID"), Qt::AlignLeft, GridColumn::Text, false});
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int r = index.row();
    const int c = index.column();
    const GridColumn& col = m_columns[c];
    switch (role) {
    case Qt::DisplayRole:
        return col.kind == GridColumn::Check ? QVariant() : QVariant(text(r, c));
    case Qt::EditRole:
        return text(r, c);
    case Qt::CheckStateRole:
        if (col.kind == GridColumn::Check)
            return text(r, c) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(col.align | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (foreground) {
            const QColor colour = foreground(r, c);
            if (colour.isValid())
                return colour;
        }
        return QColor(Qt::black);
    case Qt::ToolTipRole:
        return hint ? QVariant(hint(r, c)) : QVariant();
    case Qt::DecorationRole:
        if (icon) {
            const QIcon i = icon(r, c);
            if (!i.isNull())
                return i;
        }
        return {};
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
        setText(r, c, checked ? QStringLiteral("1") : QStringLiteral("0"));
        Q_EMIT checkToggled(r, c, checked);
        return true;
    }
    if (role == Qt::EditRole) {
        setText(r, c, value.toString());
        Q_EMIT cellEdited(r, c);
        return true;
    }
    return false;
}

void GridModel::setRows(QVector<QStringList> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    for (QStringList& row : m_rows)
        while (row.size() < m_columns.size())
            row.append(QString());
    endResetModel();
}

QString GridModel::text(int row, int col) const {
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_rows[row].size())
        return {};
    return m_rows[row][col];
}

void GridModel::setText(int row, int col, const QString& text) {
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_columns.size())
        return;
    m_rows[row][col] = text;
    Q_EMIT dataChanged(index(row, col), index(row, col));
}

void GridModel::removeGridRow(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void GridModel::sortByText(int col, bool ascending) {
    Q_EMIT layoutAboutToBeChanged();
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [col, ascending](const QStringList& a, const QStringList& b) {
                         const int cmp = a[col].compare(b[col], Qt::CaseInsensitive);
                         return ascending ? cmp < 0 : cmp > 0;
                     });
    Q_EMIT layoutChanged();
}

void GridModel::setHeaderIcon(int col, const QIcon& icon) {
    if (icon.isNull())
        m_headerIcons.remove(col);
    else
        m_headerIcons.insert(col, icon);
    Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
}

} // namespace ww
