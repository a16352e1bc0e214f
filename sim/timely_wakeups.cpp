#include "sim/timely_wakeups.h"

#include <linux/sched.h>
#include <linux/sched/types.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr unsigned long kTimerSlackNs = 1;
constexpr unsigned long long kSliceNs = 100 * 1000;  // the shortest slice Linux grants

}  // namespace

void AskForTimelyWakeUps() {
    prctl(PR_SET_TIMERSLACK, kTimerSlackNs);
    sched_attr attr{};
    attr.size = sizeof attr;
    if (syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0) return;
    if (attr.sched_policy != SCHED_NORMAL)
        return;  // another policy (real-time, batch) stays as set
    attr.sched_flags = 0;
    attr.sched_runtime = kSliceNs;  // the slice request of the fair scheduler; nice is kept
    syscall(SYS_sched_setattr, 0, &attr, 0);
}

}  // namespace sim
