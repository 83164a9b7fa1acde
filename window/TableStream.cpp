#include "window/TableStream.h"

#include <algorithm>
#include <chrono>

namespace {
// Records between looks at the clock: a few tens of microseconds of work.
constexpr std::int32_t kRecordsALook = 256;
} // namespace

bool TableStream::Step(double ms) {
    if (!FPass || FPass->Done()) return Ended();
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double, std::milli>(ms);
    do {
        if (!FPass->Run(kRecordsALook)) return Ended();
    } while (Clock::now() < until);
    return true;
}

void TableStream::RunTo(std::int32_t row) {
    while (FPass && Rows() < row && FPass->Run(std::min(kRecordsALook, row - Rows()))) {
    }
    if (Done()) Ended();
}

bool TableStream::Ended() {
    // Looked at while the file is still open, on the descriptor the pass read.
    if (Dbf.FHandle > 0) FChanged = FChanged || Dbf.ChangedSinceOpen();
    Dbf.Close();
    Memo.Close();
    return false;
}
