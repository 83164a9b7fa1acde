// One tag of an index file as read: what it says of itself, and the record
// numbers in its key order, walked from the file's pages.
#pragma once

#include "index/IndexProblem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ByteSource;

// How a tag's keys compare, which decides how a sought key is laid out.
enum class KeyKind : std::uint8_t {
    Bytes,  // byte by byte (text, and the numbers CDX and NTX store so)
    Double, // an 8-byte little-endian double (NDX numbers and dates, MDX dates)
    Bcd,    // MDX's 12-byte packed decimal
};

// A tag's tree, kept so that a key can be found without the order's keys: the
// reader of each format knows how to go down its own pages.
class TagTree {
  public:
    virtual ~TagTree() = default;
    // The position in the tree's key order of the first key at or past
    // `target` (past it with `after`), comparing a key only as far as the
    // target goes; nullopt when the pages cannot be read.
    virtual std::optional<std::uint32_t> Bound(ByteSource &file, std::string_view target,
                                               bool after) const = 0;
    // What it keeps in memory, in bytes (the positions of its leaves).
    virtual std::size_t Bytes() const = 0;
};

struct IndexTag {
    std::string Name, KeyExpression, ForExpression;
    bool Unique = false, Descending = false;
    char KeyType = 'C'; // C, N, D, or another field type letter where the table tells
    std::uint16_t KeyLength = 0;
    KeyKind Kind = KeyKind::Bytes;

    // Record numbers (1-based, as stored) in the order shown: descending
    // tags already turned round. A walk that stopped early keeps what it got.
    std::vector<std::uint32_t> Order;
    // Each key's bytes in Order's order, when the read was asked for them.
    std::vector<std::string> Keys;
    // Why the tag could not be read whole (None when it was).
    IndexProblem Problem = IndexProblem::None;
    bool Walked = false; // its order read (see IndexReadOptions::WalkTag)

    // The position in Order of the first key that starts with `prefix`
    // (laid out as the tag's keys are: see KeyForSeek), found down the
    // tree; nullopt when no key starts so or the file cannot be read now.
    std::optional<std::uint32_t> Seek(std::string_view prefix) const;
    // What the order and the tree cost in memory, keys not counted.
    std::size_t OrderBytes() const;

    // Set by the readers: the tree, whether Order is its order turned round
    // (a descending tag whose file keeps its keys ascending), and how to
    // open the file again.
    std::shared_ptr<const TagTree> Tree;
    bool TurnedRound = false;
    std::function<std::unique_ptr<ByteSource>()> Reopen;
};

// What a reader is told besides the bytes.
struct IndexReadOptions {
    bool Keys = false; // keep every key's bytes in IndexTag::Keys
    // The type letter of the table's field a key expression names alone
    // (0 when it names none): some formats do not store their key's type.
    std::function<char(std::string_view expression)> FieldTypeOf;
    // Which tags to walk, by name (single-tag files may give an empty one);
    // all when unset. A tag not walked has its header's facts alone, and
    // costs no read of its pages: a file can be read again for one tag.
    std::function<bool(const std::string &name)> WalkTag;
    // The most keys a tag's order takes: a damaged file can pack a key in
    // every byte, and its order would outgrow the memory.
    std::uint64_t MostKeys = 0xFFFFFFFFu;
    // Opens the file again for a seek (the tags keep it, not the file).
    std::function<std::unique_ptr<ByteSource>()> Reopen;
};

enum class IndexFormat : std::uint8_t { Ndx, Mdx, Cdx, Idx, Ntx };

// One index file as read: its tags, or why it has none.
struct IndexFileRead {
    std::string Path;
    IndexFormat Format = IndexFormat::Ndx;
    std::vector<IndexTag> Tags;
    IndexProblem Problem = IndexProblem::None; // the file as a whole
};
