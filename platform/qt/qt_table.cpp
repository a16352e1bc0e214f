/*
 * Shows a table's text cells in a read-only QTableView where one whole row can be selected.
 * TableCells holds a copy of the last shown data and resets the view only when the column titles
 * or the rows change. TableWidget::apply pushes in the model's cells and selected row. Around that
 * work it sets applying_, so the selection handler passes only the user's own changes to
 * onUserSelect.
 */
#include "platform/qt/qt_table.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace qtface {

namespace {
// Converts using the string's length, so embedded zero bytes are kept, and reads the bytes as
// UTF-8.
QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

void TableCells::sync(const model::TableData& data) {
    // Only the cells and column titles are compared, so a change to other TableData fields alone
    // never resets the view. A reset drops the selection, and apply then sees the row differ and
    // selects it again.
    if (data.columns == shown_.columns && data.rows == shown_.rows) return;
    beginResetModel();
    shown_ = data;
    endResetModel();
}

int TableCells::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.rows.size());
}

int TableCells::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.columns.size());
}

QVariant TableCells::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const auto& row = shown_.rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    // A row shorter than the header shows its missing cells as empty text.
    return column < row.size() ? Q(row[column]) : QString();
}

QVariant TableCells::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers count from 1, not 0.
    if (orientation == Qt::Vertical) return section + 1;
    return section >= 0 && section < static_cast<int>(shown_.columns.size())
               ? Q(shown_.columns[static_cast<std::size_t>(section)])
               : QVariant();
}

TableWidget::TableWidget(QWidget* parent) : QTableView(parent), cells_(this) {
    setModel(&cells_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    // Columns as wide as their cells (a date and time needs more than a
    // number), the last one taking what is left.
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                // An invalid current index, as after the selection is cleared, reports nothing.
                if (!applying_ && current.isValid() && onUserSelect) onUserSelect(current.row());
            });
}

void TableWidget::apply(const model::TableData& data, int selectedRow) {
    applying_ = true;
    cells_.sync(data);
    // The selection changes only when it differs, so an apply with the same row does not scroll
    // the view back to it each time.
    if (selectedRow != this->selectedRow()) {
        if (selectedRow >= 0 && selectedRow < cells_.rowCount()) {
            const QModelIndex index = cells_.index(selectedRow, 0);
            selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(index);
        } else {
            // Any row out of range, such as -1, leaves no row selected.
            selectionModel()->clear();
        }
    }
    applying_ = false;
}

int TableWidget::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

}  // namespace qtface
