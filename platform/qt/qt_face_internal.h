// What the parts of the Qt face share among themselves.
#pragma once

namespace qtface {

// Asks the event loop to let the layer's core run its due events soon: called
// after every report of a user action or of serial bytes.
void ScheduleProcessing();

// The face's monotonic clock in seconds.
double Now();

}  // namespace qtface
