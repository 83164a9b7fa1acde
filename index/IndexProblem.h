// Why an index file or one of its tags could not be read, as the window
// names it.
#pragma once

#include <cstdint>

enum class IndexProblem : std::uint8_t {
    None,
    Missing,    // the file named by the table's header is not there
    CannotOpen, // the system refused to open or read it
    TooShort,   // shorter than its header
    BadHeader,  // a header no writer of the format makes
    PastFile,   // a page or count reaches past the file's end
    BadPage,    // a page whose counts or sizes cannot be so
    Loop,       // a page met twice on one walk
    TooDeep,    // a tree deeper than any real one
    Shared,     // a page another tag of the file walked already
    TooMany,    // more keys than the reader was told a tag can hold
};

// The reason in a few words, Russian or English.
const char *IndexProblemText(IndexProblem problem, bool russian = true);
