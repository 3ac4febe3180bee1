/*
 * Draws and edits grid cells by the kind of their column: check boxes toggle in place, buttons
 * turn a click or key into a signal, pick lists open a combo box, and other cells take the
 * standard delegate's way. Painting, events and editor creation look the kind up through columnOf.
 * Changes go back through the model's setData, which stores them and tells its listeners; the
 * delegate keeps no state of its own.
 */
#include "widgets/GridDelegate.h"

#include "widgets/GridModel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ww {

namespace {

// Gives nullptr when the index is invalid or belongs to a model that is no GridModel, such as a
// proxy in front of one, so callers must test the result.
const GridColumn* columnOf(const QModelIndex& index) {
    const auto* model = qobject_cast<const GridModel*>(index.model());
    return model ? &model->column(index.column()) : nullptr;
}

QRect checkRect(const QStyleOptionViewItem& option) {
    // 13 pixels beside 16-pixel icons, growing with the grid's icon size.
    const int size = option.decorationSize.isValid() ? option.decorationSize.height() * 13 / 16 : 13;
    return QRect(option.rect.center().x() - size / 2, option.rect.center().y() - size / 2, size, size);
}

} // namespace

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The font colour rules hold in a selected row too.
    const QColor fg = index.data(Qt::ForegroundRole).value<QColor>();
    // GridModel answers black where a cell has no colour of its own, so its cells always get here
    // and the palette's HighlightedText is overruled.
    if (fg.isValid()) {
        option->palette.setColor(QPalette::HighlightedText, fg);
        option->palette.setColor(QPalette::Text, fg);
    }
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const GridColumn* col = columnOf(index);
    if (!col || col->kind != GridColumn::Check) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Without text and indicator the style draws just the cell's background and selection; its own
    // indicator would not be centred.
    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    QStyleOptionButton box;
    box.rect = checkRect(option);
    // The state comes from the value alone, so a box that cannot be toggled looks the same as one
    // that can.
    box.state = QStyle::State_Enabled;
    box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
}

// True tells the view that the event is used up and that it should not open an editor for it.
bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    const GridColumn* col = columnOf(index);
    if (!col)
        return false;
    if (col->kind == GridColumn::Check) {
        // A read-only box takes the double click, which is an edit trigger of the grid, and lets
        // everything else pass.
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            return event->type() == QEvent::MouseButtonDblClick;
        bool toggle = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* me = static_cast<QMouseEvent*>(event);
            // The whole cell is the target, not just the box; a release outside it does nothing.
            toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // Used up without toggling, as toggling hangs on the release.
            return true;
        }
        if (toggle) {
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            // The model stores "1" or "0" for this role and emits checkToggled.
            model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            return true;
        }
        return false;
    }
    if (col->kind == GridColumn::Button) {
        bool press = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* me = static_cast<QMouseEvent*>(event);
            press = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The same keys that act on other cells, Space for a box and F2 for an editor, press a
            // button.
            press = key == Qt::Key_Space || key == Qt::Key_F2;
        }
        if (press) {
            Q_EMIT const_cast<GridDelegate*>(this)->buttonClicked(index.row(), index.column());
            return true;
        }
    }
    // Also reached by events on a button cell that did not press it.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const GridColumn* col = columnOf(index);
    if (col && col->kind == GridColumn::PickList) {
        auto* combo = new QComboBox(parent);
        // The entries belong to the column, so each row offers the same ones.
        combo->addItems(col->pickList);
        return combo;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The combo box is not editable, so a cell text missing from the list leaves the first
        // entry selected.
        combo->setCurrentText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // The editor's type decides here, not the column's kind; createEditor makes a combo box itself
    // only for pick lists.
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace ww
