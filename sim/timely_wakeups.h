// Asks the operating system to wake the calling thread on time: the paced
// transmitter sleeps until each burst of bytes is due, and on a busy machine
// a late wake-up delays the last byte of every upload block.
#pragma once

namespace sim {

// Best effort for the calling thread: timers fire without the default 50 µs
// of slack, and the scheduler is asked for a short time slice (100 µs; the
// runner's bursts take far less), so a wake-up may preempt a long-running
// task at once instead of after its slice. Linux 6.12 and later honour the
// slice; elsewhere the request is ignored or refused, and nothing changes.
void AskForTimelyWakeUps();

}  // namespace sim
