/*
 * Pins the whole process to the CPU it is running on now, through sched_getcpu and
 * sched_setaffinity.
 */
#include "one_cpu.h"

#include <sched.h>

namespace devsim {

bool KeepToOneCpu() {
    const int cpu = sched_getcpu();
    if (cpu < 0 || cpu >= CPU_SETSIZE) {
        return false;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
}

}  // namespace devsim
