// SPDX-License-Identifier: MIT
#include "console/system_calls.h"

#include <cerrno>

namespace console {

bool wait_until_ready(const SystemCalls& calls, int fd, Readiness readiness) noexcept {
    int ready;
    // A poll cut short by a signal is started again; with no time limit, that loses nothing.
    do {
        ready = calls.poll(fd, readiness, -1);
    } while (ready < 0 && errno == EINTR);
    return ready >= 0;
}

}  // namespace console
