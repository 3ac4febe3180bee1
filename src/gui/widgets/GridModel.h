#pragma once

#include <functional>
#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QStringList>
#include <QVector>

namespace ww {

struct GridColumn {
    enum Kind { Text, Check, PickList, Button };
    QString title;
    Qt::Alignment align = Qt::AlignLeft;
    Kind kind = Text;
    bool editable = false;
    QStringList pickList = {};
};

// A grid's contents as cell texts, the way the pages fill, sort, copy and
// paste them. The last column holds the record id and is hidden by the view.
class GridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(QList<GridColumn> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const GridColumn& column(int c) const { return m_columns[c]; }
    int idColumn() const { return int(m_columns.size()) - 1; }

    void setRows(QVector<QStringList> rows);
    QString text(int row, int col) const;
    // Changes a cell on screen only.
    void setText(int row, int col, const QString& text);
    void removeGridRow(int row);
    // Stable sort of the rows by one column's text, case ignored.
    void sortByText(int col, bool ascending);

    void setHeaderIcon(int col, const QIcon& icon);
    QIcon headerIcon(int col) const { return m_headerIcons.value(col); }

    // Page-supplied rules: font colour and hint of a data cell, icon drawn in it.
    std::function<QColor(int row, int col)> foreground;
    std::function<QString(int row, int col)> hint;
    std::function<QIcon(int row, int col)> icon;

Q_SIGNALS:
    // An in-place edit ended in this cell.
    void cellEdited(int row, int col);
    void checkToggled(int row, int col, bool checked);

private:
    QList<GridColumn> m_columns;
    QVector<QStringList> m_rows;
    QHash<int, QIcon> m_headerIcons;
};

} // namespace ww
