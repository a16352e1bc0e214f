// The table of the Qt face: a read-only grid of text cells (model::TableData)
// in which the user selects one row; the selection is the control's value.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>

#include "platform/model/table_graph.h"

namespace qtface {

class TableCells : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Takes the model's cells when they differ from those shown (a dimming
    // or a selection does not reset the view).
    void sync(const model::TableData& data);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    model::TableData shown_;
};

class TableWidget : public QTableView {
public:
    explicit TableWidget(QWidget* parent = nullptr);
    // From the model: cells and the selected row (-1 none); reports nothing.
    void apply(const model::TableData& data, int selectedRow);
    int selectedRow() const;
    // The user selected a row.
    std::function<void(int row)> onUserSelect;

private:
    TableCells cells_;
    bool applying_ = false;
};

}  // namespace qtface
