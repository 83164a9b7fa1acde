// A table's records taken in chunks, each read and converted on a thread of
// its own, and written in the chunks' order by the calling thread: the pass
// over the records no longer waits on one thread. A few chunks are in use at
// a time, and a chunk not yet due holds a few megabytes of output at most.
#pragma once

#include "writers/ExportRows.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class ChunkedPasses {
  public:
    // Hands over what a batch of the chunk became and its rows; false: the
    // export is over (stopped or failed), the chunk reads no further.
    using Emit = std::function<bool(std::string &bytes, std::int64_t rows)>;
    // Reads and converts chunk k through emit; false when the table ended
    // within it, so that the chunks after it are not written.
    using Chunk = std::function<bool(std::size_t k, const Emit &emit)>;

    struct Result {
        std::int64_t Rows = 0;
        bool Stopped = false; // progress said to stop
    };
    // Runs the chunks on `threads` threads and writes each one's bytes to
    // writer (begun) in order, progress told the rows written after each
    // batch; throws what a chunk or the writer threw.
    static Result Run(std::size_t chunks, int threads, const Chunk &chunk, RowWriter &writer,
                      const std::function<bool(std::int64_t)> &progress);
};
