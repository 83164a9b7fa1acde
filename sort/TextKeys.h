// The sort keys of cell text: bytes that compare as the texts do in the
// page's alphabet order (CharWeights.h), for sorting many rows at once.
#pragma once

#include "text/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The sort key bytes of texts of a page, compared bytewise (unsigned) as
// the texts are by CompareText. Level 0: the first-level weights, a text's
// end reading as zeros; level 1: the second-level ones, a byte a character.
// The common letters and signs take a byte each; any other character six.
class TextKeys {
  public:
    // A place in texts that hold the same bytes before it, hence the same
    // characters and key bytes: the offsets of the byte, the character and
    // the level-0 key byte there.
    struct Cursor {
        std::uint32_t Raw = 0, Chars = 0, Key = 0;
    };

    explicit TextKeys(CodePage page);

    // n key bytes (1 to 8) of the level from key byte `at` on, the first in
    // the highest byte used. s starts at `from` as the texts it is one of.
    std::uint64_t Chunk(std::string_view s, int level, const Cursor &from, std::uint32_t at,
                        int n) const;
    // Appends the key bytes of the level from key byte `at` on, at most `limit`.
    void Append(std::string_view s, int level, const Cursor &from, std::uint32_t at,
                std::size_t limit, std::string &out) const;
    // Appends, at most `limit` bytes of, the first level's key bytes from `at`
    // on, a zero, and the second level's from the cursor on: a key that orders
    // texts by both levels. Both are read at once, scratch holding the second.
    void AppendBoth(std::string_view s, const Cursor &from, std::uint32_t at, std::size_t limit,
                    std::string &out, std::string &scratch) const;
    // The cursor moved over the characters of s that lie wholly within its
    // first `shared` bytes, which the other texts hold too.
    Cursor Advance(std::string_view s, Cursor c, std::size_t shared) const;

  private:
    template <class F> void ForEachFrom(std::string_view s, std::size_t pos, F f) const;

    const std::uint32_t *FCodes; // a single-byte page's bytes
    const std::uint32_t *FBmp;   // UTF-8
};
