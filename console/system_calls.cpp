// SPDX-License-Identifier: MIT
#include "console/system_calls.h"

#include <cerrno>

namespace console {

bool wait_until_ready(const SystemCalls& calls, int fd, short events) noexcept {
    pollfd watched{fd, events, 0};
    int ready;
    do {
        ready = calls.poll(&watched, 1, -1);
    } while (ready < 0 && errno == EINTR);
    return ready >= 0;
}

}  // namespace console
