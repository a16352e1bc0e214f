#include "charts/data_line_consumers.h"

#include <vector>

namespace {

// Wiring, not state: start-up fills it, and it holds the same consumers for
// the whole run.
std::vector<DataLineConsumer>& Consumers() {
    static std::vector<DataLineConsumer> consumers;
    return consumers;
}

}  // namespace

void AddDataLineConsumer(DataLineConsumer consumer) { Consumers().push_back(consumer); }

void ClearDataLineConsumers() { Consumers().clear(); }

void HandDataLine(const DataLine& line) {
    for (const DataLineConsumer consumer : Consumers()) consumer(line);
}
