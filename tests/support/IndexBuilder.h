// Builds index files byte by byte for tests and seed corpora: NDX, MDX, CDX
// (and compact IDX), non-compact IDX and NTX, from keys given in the order
// the file keeps them, with few keys a node so that small fixtures have
// leaves and branches.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace index_builder {

using Bytes = std::vector<std::uint8_t>;
// A key's bytes and its record number.
using Entry = std::pair<std::string, std::uint32_t>;

// Low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are dropped, and b must already
// reach past at + 1, since none of the Put functions grow it.
inline void Put16(Bytes &b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(Bytes &b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
// High byte first, as FoxPro's nodes keep record numbers and child pointers: 0x0102 becomes 00 00
// 01 02. The headers' own numbers go through Put32 instead.
inline void PutBe32(Bytes &b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}
// No NUL is written after the text; the zeroed page around it supplies one. The caller sees to it
// that the text fits its place.
inline void PutText(Bytes &b, std::size_t at, const std::string &s) {
    std::memcpy(b.data() + at, s.data(), s.size());
}
// Appends a zeroed page of n bytes; its offset.
inline std::size_t NewPage(Bytes &b, std::size_t n) {
    const std::size_t at = b.size();
    // Growing may move the buffer, so the builders hold offsets into b across this call, not
    // pointers.
    b.resize(at + n, 0);
    return at;
}
// Keys padded (or cut) to a length with a byte.
inline std::string Padded(std::string s, std::size_t n, char pad = ' ') {
    s.resize(n, pad);
    return s;
}

// A node of a tree whose keys lie in its leaves: its offset and last key.
struct Built {
    // In the unit the format's pointers use: 512-byte blocks for NDX and MDX, plain byte offsets
    // for CDX and IDX.
    std::uint32_t Place;
    std::string Last;
    // Filled in by the compact tag alone, whose branches repeat the record number beside the key;
    // the others leave it 0.
    std::uint32_t LastRecord;
};

// Groups a level's nodes under branches of up to `fanout` children, calling
// write(children) for each branch, until one node is left: the root.
template <class WriteBranch>
Built BuildUp(std::vector<Built> level, std::size_t fanout, WriteBranch write) {
    // Children are written before their branch, so their places are known when write() needs them.
    // The level must not be empty, as front() is taken at the end, and fanout must be at least 2
    // or the level would not shrink. With a fanout of 4, five leaves give branches of 4 and 1, and
    // those two give the root.
    while (level.size() > 1) {
        std::vector<Built> up;
        for (std::size_t i = 0; i < level.size(); i += fanout) {
            const std::vector<Built> children(
                level.begin() + static_cast<long>(i),
                level.begin() + static_cast<long>(std::min(i + fanout, level.size())));
            up.push_back({write(children), children.back().Last, children.back().LastRecord});
        }
        level = std::move(up);
    }
    return level.front();
}

// dBase III NDX: block 0 the header, then leaves and branches of 512 bytes.
struct Ndx {
    std::string Expression = "NAME";
    std::uint16_t KeyLength = 10;
    bool Numeric = false, Unique = false;
    std::size_t PerNode = 3;
    std::vector<Entry> Keys; // in key order

    // An entry is a child pointer, a record number and the key, rounded up to a multiple of 4: a
    // key of 10 takes 20 bytes, a key of 4 takes 12.
    std::uint32_t Group() const { return (KeyLength + 8u + 3u) / 4u * 4u; }
    Bytes Build() const {
        // Block 0 is set aside now and filled in last, when the root and the number of blocks are
        // known.
        Bytes b(512, 0);
        std::vector<Built> leaves;
        // The second condition lets an index without keys through once, so that it still has an
        // empty leaf for a root.
        for (std::size_t i = 0; i < Keys.size() || (i == 0 && leaves.empty()); i += PerNode) {
            const std::size_t at = NewPage(b, 512);
            const std::size_t n = std::min(PerNode, Keys.size() - i);
            Put32(b, at, static_cast<std::uint32_t>(n));
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t e = at + 4 + k * Group();
                // A leaf sets the record number and leaves the child pointer before it zero; a
                // branch sets the pointer and leaves the record number zero.
                Put32(b, e + 4, Keys[i + k].second);
                PutText(b, e + 8, Keys[i + k].first);
            }
            leaves.push_back({static_cast<std::uint32_t>(at / 512),
                              n ? Keys[i + n - 1].first : std::string(), 0});
            if (Keys.empty()) break;
        }
        // A branch has one child more than it has keys, hence the fanout of PerNode + 1 and the
        // stored count of c.size() - 1. The last child gets a pointer without a key.
        const Built root = BuildUp(leaves, PerNode + 1, [&](const std::vector<Built> &c) {
            const std::size_t at = NewPage(b, 512);
            Put32(b, at, static_cast<std::uint32_t>(c.size() - 1));
            for (std::size_t k = 0; k < c.size(); ++k) {
                const std::size_t e = at + 4 + k * Group();
                Put32(b, e, c[k].Place);
                if (k + 1 < c.size()) PutText(b, e + 8, c[k].Last);
            }
            return static_cast<std::uint32_t>(at / 512);
        });
        Put32(b, 0, root.Place);
        Put32(b, 4, static_cast<std::uint32_t>(b.size() / 512));
        Put16(b, 12, KeyLength);
        // How many entries a block could hold, not how many PerNode puts there: for a key of 10,
        // 508 / 20 = 25.
        Put16(b, 14, (512 - 4) / Group());
        Put16(b, 16, Numeric ? 1 : 0);
        Put16(b, 18, Group());
        b[23] = Unique ? 1 : 0;
        PutText(b, 24, Expression);
        return b;
    }
};

// dBase IV MDX: the header and tag table in the first 1024 bytes, then each
// tag's header block and its tree, in blocks of 1024 bytes.
struct MdxTag {
    std::string Name, Expression;
    char Type = 'C';
    std::uint16_t KeyLength = 10;
    bool Descending = false, Unique = false;
    std::size_t PerNode = 3;
    std::vector<Entry> Keys; // in the file's order (descending for a descending tag)
};
struct Mdx {
    std::vector<MdxTag> Tags;
    std::size_t Block = 1024; // a multiple of 512
    Bytes Build() const {
        const std::size_t block = Block;
        Bytes b(block, 0);
        b[0] = 2;
        Put16(b, 20, static_cast<std::uint32_t>(block / 512));
        Put16(b, 22, static_cast<std::uint32_t>(block));
        b[24] = 1;
        b[25] = 48;
        b[26] = 32;
        Put16(b, 28, static_cast<std::uint32_t>(Tags.size()));
        for (std::size_t t = 0; t < Tags.size(); ++t) {
            const MdxTag &tag = Tags[t];
            // One four-byte number and the key, rounded up to a multiple of 4: a key of 10 takes
            // 16 bytes.
            const std::uint32_t group = (tag.KeyLength + 4u + 3u) / 4u * 4u;
            // The tag's header block comes before its tree, but it is filled in after it, because
            // it has to name the root.
            const std::size_t header = NewPage(b, block);
            std::vector<Built> leaves;
            for (std::size_t i = 0; i < tag.Keys.size() || leaves.empty(); i += tag.PerNode) {
                const std::size_t at = NewPage(b, block);
                const std::size_t n =
                    std::min(tag.PerNode, tag.Keys.size() - std::min(i, tag.Keys.size()));
                Put32(b, at, static_cast<std::uint32_t>(n));
                for (std::size_t k = 0; k < n; ++k) {
                    // The same slot holds a record number in a leaf and a child's place in a
                    // branch. A branch fills one slot more than its count says, while the slot
                    // after a leaf's last key stays zero.
                    Put32(b, at + 8 + k * group, tag.Keys[i + k].second);
                    PutText(b, at + 12 + k * group, tag.Keys[i + k].first);
                }
                // Places count 512 bytes whatever Block is: with blocks of 1024 the first tag's
                // header is at 2 and its first leaf at 4.
                leaves.push_back({static_cast<std::uint32_t>(at / 512),
                                  n ? tag.Keys[i + n - 1].first : std::string(), 0});
                if (tag.Keys.empty()) break;
            }
            const Built root = BuildUp(leaves, tag.PerNode + 1, [&](const std::vector<Built> &c) {
                const std::size_t at = NewPage(b, block);
                Put32(b, at, static_cast<std::uint32_t>(c.size() - 1));
                for (std::size_t k = 0; k < c.size(); ++k) {
                    Put32(b, at + 8 + k * group, c[k].Place);
                    if (k + 1 < c.size()) PutText(b, at + 12 + k * group, c[k].Last);
                }
                return static_cast<std::uint32_t>(at / 512);
            });
            // The same byte goes into the tag table and the tag's header, so the two agree. A tag
            // both descending and unique gets 0x58.
            const std::uint8_t format = static_cast<std::uint8_t>(
                0x10 | (tag.Descending ? 0x08 : 0) | (tag.Unique ? 0x40 : 0));
            // Entries of 32 bytes starting at 544: a first block of 1024 has room for (1024 - 544)
            // / 32 = 15 tags before the first tag's header begins.
            const std::size_t e = 544 + t * 32;
            Put32(b, e, static_cast<std::uint32_t>(header / 512));
            // The name has the 11 bytes up to the format byte, which is written after it at e +
            // 15.
            PutText(b, e + 4, tag.Name);
            b[e + 15] = format;
            b[e + 19] = 2;
            b[e + 20] = static_cast<std::uint8_t>(tag.Type);
            Put32(b, header, root.Place);
            b[header + 8] = format;
            b[header + 9] = static_cast<std::uint8_t>(tag.Type);
            Put16(b, header + 12, tag.KeyLength);
            // For a key of 10 in a block of 1024: 1016 / 16 = 63, less one for the branch's
            // pointer without a key, gives 62.
            Put16(b, header + 14, static_cast<std::uint32_t>((block - 8) / group - 1));
            Put16(b, header + 18, group);
            b[header + 23] = tag.Unique ? 1 : 0;
            PutText(b, header + 24, tag.Expression);
        }
        Put32(b, 32, static_cast<std::uint32_t>(b.size() / 512));
        return b;
    }
};

// FoxPro's compact tag: a 1024-byte header, then 512-byte leaves packing
// each key against the one before it, and branches of whole keys.
struct CompactTag {
    std::string Name, Expression, For;
    std::uint16_t KeyLength = 10;
    bool Unique = false, Descending = false;
    char Pad = ' '; // what trailing compression leaves out: blanks, NULs for numbers
    std::size_t PerNode = 3;
    std::vector<Entry> Keys; // ascending, each KeyLength bytes

    // Writes the tag, its header at headerAt or else at the end of b; the
    // header's offset.
    std::size_t Write(Bytes &b, std::uint8_t extraFlags = 0,
                      std::size_t headerAt = SIZE_MAX) const {
        // The default appends the header; the CDX directory passes 0 instead, for the header space
        // it has set aside at the start of the file.
        const std::size_t header = headerAt == SIZE_MAX ? NewPage(b, 1024) : headerAt;
        // The three bit counts add up to 40, the 5 bytes of width. Record numbers must therefore
        // stay below 2^24, or they would run into the duplicate count, and both counts below 256.
        constexpr unsigned recBits = 24, dupBits = 8, trailBits = 8, width = 5;
        std::vector<Built> leaves;
        std::vector<std::size_t> leafAt;
        for (std::size_t i = 0; i < Keys.size() || leaves.empty(); i += PerNode) {
            const std::size_t at = NewPage(b, 512);
            const std::size_t n = std::min(PerNode, Keys.size() - std::min(i, Keys.size()));
            // The comparison starts afresh in each leaf, so no leaf's packing depends on the leaf
            // before it.
            std::string prev(KeyLength, Pad);
            // Key text fills the page from its end downwards while the 5-byte entries grow up from
            // offset 24; the leaf is full when the two would meet.
            std::size_t end = 512;
            for (std::size_t k = 0; k < n; ++k) {
                const std::string &key = Keys[i + k].first;
                std::size_t dup = 0;
                while (dup < KeyLength && key[dup] == prev[dup])
                    ++dup;
                std::size_t trail = 0;
                // Stopping at KeyLength - dup keeps a byte from being counted both as repeated and
                // as trailing; a key equal to the one before it stores no text at all.
                while (trail < KeyLength - dup && key[KeyLength - 1 - trail] == Pad)
                    ++trail;
                // With a length of 4, "ann " stores "ann" (trail 1) and "anna" after it stores
                // only the last "a" (dup 3), so end goes from 512 to 509 and then 508.
                const std::size_t fresh = KeyLength - dup - trail;
                if (end - fresh < 24 + (k + 1) * width) throw std::length_error("leaf too full");
                end -= fresh;
                std::memcpy(b.data() + at + end, key.data() + dup, fresh);
                // The record number takes the low 24 bits, then come dup and trail, and the low
                // byte is written first: record 4 with dup 0 and trail 1 becomes 04 00 00 00 01.
                const std::uint64_t v = Keys[i + k].second | std::uint64_t{dup} << recBits |
                                        std::uint64_t{trail} << (recBits + dupBits);
                for (unsigned byte = 0; byte < width; ++byte)
                    b[at + 24 + k * width + byte] = static_cast<std::uint8_t>(v >> (8 * byte));
                prev = key;
            }
            // 2 marks a leaf. Both neighbour links start as "none", and Link() fills them in once
            // all the leaves have their places.
            Put16(b, at, 2);
            Put16(b, at + 2, static_cast<std::uint32_t>(n));
            Put32(b, at + 4, 0xFFFFFFFFu);
            Put32(b, at + 8, 0xFFFFFFFFu);
            // The free bytes between the entries and the text: two entries and 7 bytes of text
            // leave 505 - 24 - 10 = 471.
            Put16(b, at + 12, static_cast<std::uint32_t>(end - 24 - n * width));
            Put32(b, at + 14, (1u << recBits) - 1);
            b[at + 18] = 0xFF;
            b[at + 19] = 0xFF;
            b[at + 20] = recBits;
            b[at + 21] = dupBits;
            b[at + 22] = trailBits;
            b[at + 23] = width;
            leaves.push_back({static_cast<std::uint32_t>(at),
                              n ? Keys[i + n - 1].first : std::string(KeyLength, Pad),
                              n ? Keys[i + n - 1].second : 0});
            leafAt.push_back(at);
            if (Keys.empty()) break;
        }
        Link(b, leafAt);
        // A branch's entries are KeyLength + 8 bytes in the 500 after its 12-byte head, so a key
        // of 10 allows 27 children at most, and PerNode can lower that. At least 2 are kept
        // because BuildUp would not end with fewer.
        const std::size_t fanout =
            std::max<std::size_t>(2, std::min<std::size_t>(PerNode, 500 / (KeyLength + 8u)));
        const Built root = BuildUp(leaves, fanout, [&](const std::vector<Built> &c) {
            const std::size_t at = NewPage(b, 512);
            Put16(b, at, 0);
            // Each child has its whole last key here, so the count is the number of children, not
            // one less as in NDX and MDX.
            Put16(b, at + 2, static_cast<std::uint32_t>(c.size()));
            Put32(b, at + 4, 0xFFFFFFFFu);
            Put32(b, at + 8, 0xFFFFFFFFu);
            for (std::size_t k = 0; k < c.size(); ++k) {
                const std::size_t e = at + 12 + k * (KeyLength + 8u);
                PutText(b, e, c[k].Last);
                PutBe32(b, e + KeyLength, c[k].LastRecord);
                PutBe32(b, e + KeyLength + 4, c[k].Place);
            }
            return static_cast<std::uint32_t>(at);
        });
        // Added to the kind already there: a lone leaf becomes 3 and a branch becomes 1.
        b[root.Place] |= 1; // the root's mark
        Put32(b, header, root.Place);
        Put32(b, header + 4, 0xFFFFFFFFu);
        Put16(b, header + 12, KeyLength);
        b[header + 14] = static_cast<std::uint8_t>(0x20 | (Unique ? 0x01 : 0) |
                                                   (For.empty() ? 0 : 0x08) | extraFlags);
        b[header + 15] = 1;
        Put16(b, header + 502, Descending ? 1 : 0);
        // Both lengths count the closing NUL, and the FOR text starts right after the
        // expression's. For "CODE" the length is 5 and the FOR text begins at 517 of the header;
        // together the two must fit in its second half of 512 bytes.
        Put16(b, header + 506, static_cast<std::uint32_t>(For.size() + 1));
        Put16(b, header + 510, static_cast<std::uint32_t>(Expression.size() + 1));
        PutText(b, header + 512, Expression);
        PutText(b, header + 512 + Expression.size() + 1, For);
        return header;
    }
    static void Link(Bytes &b, const std::vector<std::size_t> &leafAt) {
        // The first leaf keeps "none" on its left and the last on its right. IDX leaves have their
        // links at the same offsets, so Idx::Build uses this too.
        for (std::size_t k = 0; k < leafAt.size(); ++k) {
            if (k > 0) Put32(b, leafAt[k] + 4, static_cast<std::uint32_t>(leafAt[k - 1]));
            if (k + 1 < leafAt.size())
                Put32(b, leafAt[k] + 8, static_cast<std::uint32_t>(leafAt[k + 1]));
        }
    }
};

// A compound CDX: the tag directory (a compact tag of the names) at 0.
struct Cdx {
    std::vector<CompactTag> Tags;
    // Mutable so that the const Build can note them. They follow the order of Tags, not the sorted
    // order of the directory, and each Build starts the list over.
    mutable std::vector<std::size_t> HeaderAt; // each tag's, as Build wrote them
    Bytes Build() const {
        Bytes b;
        // The directory's header first, its tags after it, then the
        // directory's leaf once their headers' offsets are known.
        b.resize(1024, 0);
        std::vector<Entry> names;
        HeaderAt.clear();
        for (const CompactTag &t : Tags) {
            HeaderAt.push_back(t.Write(b));
            // In the directory, a tag's header offset stands where a record number would, so the
            // 24-bit limit applies to it as well. Names are cut or padded to 10 bytes.
            names.emplace_back(Padded(t.Name, 10), static_cast<std::uint32_t>(HeaderAt.back()));
        }
        // A compact tag's keys must be ascending, while Tags may come in any order.
        std::sort(names.begin(), names.end());
        CompactTag directory;
        directory.KeyLength = 10;
        // Meant to keep the names in one leaf. At worst a name takes 10 bytes of text and a 5-byte
        // entry, so 488 / 15 = 32 names fit whatever they are; more fit if they share beginnings
        // or end in blanks.
        directory.PerNode = 100;
        directory.Keys = names;
        directory.Write(b, 0xC0, 0);
        return b;
    }
};

// FoxPro's older IDX: whole keys and big-endian pointers in 512-byte nodes.
struct Idx {
    std::string Expression = "NAME", For;
    std::uint16_t KeyLength = 10;
    bool Unique = false;
    std::size_t PerNode = 3;
    std::vector<Entry> Keys;
    Bytes Build() const {
        Bytes b(512, 0);
        std::vector<Built> leaves;
        std::vector<std::size_t> leafAt;
        for (std::size_t i = 0; i < Keys.size() || leaves.empty(); i += PerNode) {
            const std::size_t at = NewPage(b, 512);
            const std::size_t n = std::min(PerNode, Keys.size() - std::min(i, Keys.size()));
            Put16(b, at, 2);
            Put16(b, at + 2, static_cast<std::uint32_t>(n));
            Put32(b, at + 4, 0xFFFFFFFFu);
            Put32(b, at + 8, 0xFFFFFFFFu);
            for (std::size_t k = 0; k < n; ++k) {
                // Unlike the compact form, an entry is the whole key and one big-endian number:
                // the record in a leaf, the child's byte offset in a branch.
                const std::size_t e = at + 12 + k * (KeyLength + 4u);
                PutText(b, e, Keys[i + k].first);
                PutBe32(b, e + KeyLength, Keys[i + k].second);
            }
            leaves.push_back(
                {static_cast<std::uint32_t>(at), n ? Keys[i + n - 1].first : std::string(), 0});
            leafAt.push_back(at);
            if (Keys.empty()) break;
        }
        CompactTag::Link(b, leafAt);
        // The branch's kind stays the zero of its new page, and its count takes in every child, as
        // each has a key. PerNode is the fanout here, so it must be at least 2 once there is more
        // than one leaf.
        const Built root = BuildUp(leaves, PerNode, [&](const std::vector<Built> &c) {
            const std::size_t at = NewPage(b, 512);
            Put16(b, at + 2, static_cast<std::uint32_t>(c.size()));
            Put32(b, at + 4, 0xFFFFFFFFu);
            Put32(b, at + 8, 0xFFFFFFFFu);
            for (std::size_t k = 0; k < c.size(); ++k) {
                const std::size_t e = at + 12 + k * (KeyLength + 4u);
                PutText(b, e, c[k].Last);
                PutBe32(b, e + KeyLength, c[k].Place);
            }
            return static_cast<std::uint32_t>(at);
        });
        b[root.Place] |= 1;
        Put32(b, 0, root.Place);
        Put32(b, 4, 0xFFFFFFFFu);
        // The size of the finished file, so it can be set only after the last page has been added.
        Put32(b, 8, static_cast<std::uint32_t>(b.size()));
        Put16(b, 12, KeyLength);
        b[14] = Unique ? 1 : 0;
        PutText(b, 16, Expression);
        // The expression has the 220 bytes from 16 up to here, its closing NUL included.
        PutText(b, 236, For);
        return b;
    }
};

// Clipper's NTX: a B-tree of 1024-byte pages whose branches hold keys too.
struct Ntx {
    std::string Expression = "NAME", For, Name;
    std::uint16_t KeyLength = 10, Decimals = 0;
    bool Unique = false, Descending = false;
    std::uint16_t MostItems = 4;
    std::vector<Entry> Keys; // ascending

    Bytes Build() const {
        Bytes b(1024, 0);
        // Page() writes children before their parent, so the root is the last page of the file,
        // and the header can name it only now.
        const std::uint32_t root = Page(b, 0, Keys.size());
        Put16(b, 0, 6);
        Put16(b, 2, 1);
        Put32(b, 4, root);
        Put16(b, 12, KeyLength + 8u);
        Put16(b, 14, KeyLength);
        Put16(b, 16, Decimals);
        Put16(b, 18, MostItems);
        Put16(b, 20, MostItems / 2u);
        PutText(b, 22, Expression);
        b[278] = Unique ? 1 : 0;
        b[280] = Descending ? 1 : 0;
        PutText(b, 282, For);
        PutText(b, 538, Name);
        return b;
    }

  private:
    // The page of Keys[from, to): a leaf when they fit, else children split
    // by one key each; its offset.
    std::uint32_t Page(Bytes &b, std::size_t from, std::size_t to) const {
        const std::size_t n = to - from;
        std::vector<std::uint32_t> children;
        std::vector<std::size_t> items; // the keys this page holds
        // No keys at all also end here, giving an empty leaf as the root.
        if (n <= MostItems) {
            for (std::size_t i = from; i < to; ++i)
                items.push_back(i);
        } else {
            // About n / (MostItems + 1) children, rounded up and held between 2 and MostItems + 1.
            // With 12 keys and MostItems 4 that is 3 children: 2 keys stay on this page and the
            // other 10 are split 4, 3, 3.
            const std::size_t c = std::min<std::size_t>(
                MostItems + 1u, std::max<std::size_t>(2, (n + MostItems) / (MostItems + 1u)));
            const std::size_t each = (n - (c - 1)) / c, extra = (n - (c - 1)) % c;
            std::size_t at = from;
            for (std::size_t k = 0; k < c; ++k) {
                const std::size_t size = each + (k < extra ? 1 : 0);
                children.push_back(Page(b, at, at + size));
                at += size;
                // The key between two children stays on this page and is stepped over, so it
                // appears once in the tree: with the 12 keys above, those at 4 and 8.
                if (k + 1 < c) items.push_back(at++);
            }
        }
        const std::size_t page = NewPage(b, 1024);
        // The items begin after the count and MostItems + 1 two-byte offsets: with MostItems 4 and
        // a key of 10, at 12, and then every 18 bytes.
        const std::size_t itemSize = KeyLength + 8u, base = 2 + 2 * (MostItems + 1u);
        Put16(b, page, static_cast<std::uint32_t>(items.size()));
        // The offsets of unused slots are written too, so the table is whole however few items the
        // page has.
        for (std::size_t i = 0; i <= MostItems; ++i)
            Put16(b, page + 2 + 2 * i, static_cast<std::uint32_t>(base + i * itemSize));
        // One step past the last key, for the branch's final child, which has no key beside it. In
        // a leaf that step writes nothing and the child pointers stay zero.
        for (std::size_t i = 0; i <= items.size(); ++i) {
            const std::size_t item = page + base + i * itemSize;
            if (!children.empty()) Put32(b, item, children[i]);
            if (i < items.size()) {
                Put32(b, item + 4, Keys[items[i]].second);
                PutText(b, item + 8, Keys[items[i]].first);
            }
        }
        return static_cast<std::uint32_t>(page);
    }
};

// Number keys as the formats store them.
inline std::string NdxNumber(double v) {
    // The double's bytes as the machine holds them, so the index needs a KeyLength of 8.
    std::string key(8, '\0');
    std::memcpy(key.data(), &v, 8);
    return key;
}
// Clipper's digits: STR() of the number with its blanks as zeros, and for a
// negative one each digit complemented ('0' becomes ',', '9' becomes '#').
inline std::string NtxNumber(double v, int length, int decimals) {
    char text[64];
    // The number is written without its sign, padded with zeros to length: -12 with length 4 gives
    // "0012" and, complemented below, ",,+*". The complement makes larger negative numbers sort
    // lower. A number wider than length is not cut.
    std::snprintf(text, sizeof text, "%0*.*f", length, decimals, v < 0 ? -v : v);
    std::string key(text);
    if (v < 0)
        for (char &c : key)
            if (c >= '0' && c <= '9') c = static_cast<char>('\\' - c);
    return key;
}
// dBase IV's packed decimal of a whole number below 10^20.
inline std::string MdxNumber(long long v) {
    std::string key(12, '\0');
    const bool negative = v < 0;
    const std::string digits = std::to_string(negative ? -v : v);
    const bool zero = v == 0;
    // The first byte grows with the number of digits, and the second holds that number shifted by
    // two, with the sign in its top bit. 123 gives 37 0D 12 30 and then zeros; -123 differs in the
    // second byte, 8D. Zero has 34 05 and no digits set.
    key[0] = static_cast<char>(0x34 + (zero ? 0 : digits.size()));
    key[1] = static_cast<char>((digits.size() << 2) | 1 | (negative ? 0x80 : 0));
    for (std::size_t i = 0; i < digits.size() && !zero; ++i) {
        const int d = digits[i] - '0';
        // Two digits a byte, the earlier one in the high half, so an odd count leaves the last low
        // half zero.
        key[2 + i / 2] = static_cast<char>(key[2 + i / 2] | (i % 2 ? d : d << 4));
    }
    return key;
}

} // namespace index_builder
