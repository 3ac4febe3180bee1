#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QScopeGuard>
#include <QStringList>
#include <QVector>

#include <vector>

namespace ww {

struct GridColumn {
    enum Kind { Text, Check, PickList, Button };
    QString title;
    Qt::Alignment align = Qt::AlignLeft;
    Kind kind = Text;
    bool editable = false;
    QStringList pickList = {};
};

// A grid's rows as the records core returns; a cell's text is formatted only
// when the view (or a page) asks for it, so a page of a million rows keeps no
// string per cell. The last column shows the record id and is hidden by the
// view. Besides the display text every cell gives its raw value (RawRole) and
// its row's record id (IdRole); nobody reads a figure back from its text.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { RawRole = Qt::UserRole + 1, IdRole };

    GridModel(QList<GridColumn> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const final;
    int columnCount(const QModelIndex& parent = {}) const final;
    QVariant data(const QModelIndex& index, int role) const final;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const final;
    Qt::ItemFlags flags(const QModelIndex& index) const final;
    bool setData(const QModelIndex& index, const QVariant& value, int role) final;

    const GridColumn& column(int c) const { return m_columns[c]; }
    int idColumn() const { return int(m_columns.size()) - 1; }

    // The text a cell shows (a check box column: "1" or "0").
    QString text(int row, int col) const;
    QVariant rawValue(int row, int col) const;
    // The record id of a row; 0 outside the rows.
    qint64 rowId(int row) const;
    // The row showing that record; -1 when none does.
    virtual int rowOfId(qint64 id) const;
    // Row numbers whose texts decide the column widths: all of a small grid,
    // else the first, the last and evenly spread ones.
    virtual std::vector<int> sampleRows() const;

    // A pasted text: an editable column takes it into its record (stored by
    // the next edit of the row), any other cell shows it until the next fill.
    void setText(int row, int col, const QString& text);
    // Whether a pasted text shows that the database does not hold.
    bool hasPasted() const { return m_hasPasted; }
    // Puts a check box cell back, without a signal: its page could not store
    // the user's toggle, so the cell shows what the book still holds.
    void setCheck(int row, int col, bool checked);
    void removeGridRow(int row);
    // Stable sort of the rows by one column's text, case ignored.
    virtual void sortByText(int col, bool ascending);

    void setHeaderIcon(int col, const QIcon& icon);
    QIcon headerIcon(int col) const { return m_headerIcons.value(col); }

Q_SIGNALS:
    // An in-place edit ended in this cell.
    void cellEdited(int row, int col);
    void checkToggled(int row, int col, bool checked);

protected:
    // What a concrete model knows of its records.
    virtual int recordCount() const = 0;
    // The display text of a data cell (never the id column).
    virtual QString cellText(int row, int col) const = 0;
    virtual QVariant cellValue(int row, int col) const = 0;
    virtual qint64 recordId(int row) const = 0;
    virtual QColor cellColour(int row, int col) const;
    virtual QIcon cellIcon(int row, int col) const;
    virtual QString cellHint(int row, int col) const;
    // Takes an edited or pasted text into the record; false when the column
    // keeps no such text (the text is then shown only).
    virtual bool storeText(int row, int col, const QString& text);
    virtual void eraseRecord(int row) = 0;
    // Puts the records in the given order: order[i] is the old row of new row i.
    virtual void reorder(const std::vector<int>& order) = 0;

    // Screen-only texts go with a new fill.
    void clearPasted() {
        m_pasted.clear();
        m_hasPasted = false;
    }

private:
    // An edited or toggled cell: its record takes the text.
    void putText(int row, int col, const QString& text);

    static quint64 pastedKey(qint64 id, int col) { return (quint64(id) << 8) | quint64(col); }

    QList<GridColumn> m_columns;
    QHash<int, QIcon> m_headerIcons;
    QHash<quint64, QString> m_pasted; // by record id and column, so a sort keeps them
    bool m_hasPasted = false;
};

// A grid model over a vector of core records of one type, each with its `id`.
template <class Record> class RecordModel : public GridModel {
public:
    using GridModel::GridModel;

    const QVector<Record>& records() const { return m_records; }
    const Record* record(int row) const {
        return row >= 0 && row < m_records.size() ? &m_records[row] : nullptr;
    }
    // A new fill: the old records go first, so a reload never holds two copies.
    // When reading fails the grid is left empty.
    template <class Source> void setRecords(Source&& fill) {
        beginResetModel();
        const auto end = qScopeGuard([this] { endResetModel(); });
        m_records = QVector<Record>();
        clearPasted();
        m_records = fill();
        endResetModel();
    }

protected:
    int recordCount() const override { return int(m_records.size()); }
    qint64 recordId(int row) const override { return m_records[row].id; }
    void eraseRecord(int row) override { m_records.removeAt(row); }
    void reorder(const std::vector<int>& order) override {
        QVector<Record> sorted;
        sorted.reserve(m_records.size());
        for (int old : order)
            sorted.append(std::move(m_records[old]));
        m_records = std::move(sorted);
    }
    Record& recordAt(int row) { return m_records[row]; }

private:
    QVector<Record> m_records;
};

} // namespace ww
