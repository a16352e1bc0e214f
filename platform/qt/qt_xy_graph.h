// The XY graph of the Qt face: traces of points (model::GraphData) over a
// linear or time-of-day x axis and a linear or logarithmic y axis, with a
// grid, axis names and a legend. Drawn from the model whenever it changes.
#pragma once

#include <QWidget>
#include <functional>

#include "platform/model/table_graph.h"

namespace qtface {

class XYGraphWidget : public QWidget {
public:
    // `source` returns the graph's data at paint time (nullptr: nothing to draw).
    explicit XYGraphWidget(std::function<const model::GraphData*()> source,
                           QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<const model::GraphData*()> source_;
};

}  // namespace qtface
