// A system call that a signal interrupted (EINTR) is made again, but only so
// many times: a signal that keeps coming must not hold the reading up for
// good. The call's last result stands, errno telling EINTR.
#pragma once

#include <cerrno>

inline constexpr int kInterruptRepeats = 100;

// call() returns a count, or a negative number with errno set.
template <class Call> auto RetryInterrupted(Call &&call) -> decltype(call()) {
    for (int tries = 1;; ++tries) {
        const auto n = call();
        if (n >= 0 || errno != EINTR || tries >= kInterruptRepeats) return n;
    }
}
