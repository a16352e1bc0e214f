// The consumers of data lines, in one list: the producers (the port's reply
// dispatcher in link/, the playback timer in files/) hand every line they read
// to HandDataLine, and each consumer takes the lines it wants by their source.
// The list lives here, below both producers, so that neither names a consumer
// above it; start-up (app/) adds the consumers in the order they must run:
// the output data display, then the charts, then the recording, so that a
// line the recording fails to write is already shown and plotted when the
// user is told.
#pragma once

#include "charts/data_line.h"

using DataLineConsumer = void (*)(const DataLine& line);

// Adds a consumer after those already added.
void AddDataLineConsumer(DataLineConsumer consumer);
// Empties the list (before start-up adds the consumers again).
void ClearDataLineConsumers();
// Hands one line to every consumer, in the order they were added.
void HandDataLine(const DataLine& line);
