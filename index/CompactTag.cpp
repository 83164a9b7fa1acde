#include "index/CompactTag.h"

#include "index/BPlusTree.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kNode = 512;
constexpr std::uint16_t kLeafNode = 0x02;
constexpr std::uint8_t kUnique = 0x01, kCompact = 0x20;

// A leaf's packing: each entry's bit fields, then the keys from the node's
// end down.
struct LeafPacking {
    std::uint32_t RecordMask;
    std::uint8_t DupMask, TrailMask, RecordBits, DupBits, Width;
};

class CompactTree : public BPlusTree {
  public:
    CompactTree(std::uint64_t root, std::uint16_t keyLength, char pad)
        : BPlusTree(root, KeyKind::Bytes), FKeyLength(keyLength), FPad(pad) {}
    bool ReadNode(PageReader &pages, std::uint64_t at, TreeNode &node) const override;
    // Calls take(recno, key) for each entry of the leaf p; the key is built
    // only when wanted. False when the leaf cannot be so.
    template <class Take> bool ReadLeaf(const std::uint8_t *p, bool wantKeys, Take take) const;
    const std::uint16_t FKeyLength;
    const char FPad;
};

template <class Take>
bool CompactTree::ReadLeaf(const std::uint8_t *p, bool wantKeys, Take take) const {
    const std::uint16_t n = Le16(p + 2);
    const LeafPacking k{Le32(p + 14), p[18], p[19], p[20], p[21], p[23]};
    const unsigned trailBits = p[22];
    if (k.Width == 0 || k.Width > 8 || k.RecordBits + k.DupBits + trailBits > 8u * k.Width ||
        std::size_t{n} * k.Width > kNode - 24)
        return false;
    // The key so far, kept whole and padded: the next key's shared prefix may
    // reach into what this one left as trailing blanks.
    std::string key(FKeyLength, FPad);
    std::size_t end = kNode;
    const std::size_t entriesEnd = 24 + std::size_t{n} * k.Width;
    for (std::uint16_t i = 0; i < n; ++i) {
        std::uint64_t v = 0;
        for (unsigned b = k.Width; b-- > 0;)
            v = v << 8 | p[24 + std::size_t{i} * k.Width + b];
        const std::uint32_t recno = static_cast<std::uint32_t>(v & k.RecordMask);
        const std::size_t dup = (v >> k.RecordBits) & k.DupMask;
        const std::size_t trail = (v >> (k.RecordBits + k.DupBits)) & k.TrailMask;
        if (dup + trail > FKeyLength) return false;
        const std::size_t fresh = FKeyLength - dup - trail;
        if (fresh > end - entriesEnd) return false;
        end -= fresh;
        if (wantKeys) {
            std::memcpy(key.data() + dup, p + end, fresh);
            std::memset(key.data() + dup + fresh, FPad, trail);
        }
        take(recno, key);
    }
    return true;
}

// A branch: entries of a key, a record number and the node below, the
// numbers big-endian; each key the last one below it.
bool CompactTree::ReadNode(PageReader &pages, std::uint64_t at, TreeNode &node) const {
    const std::uint8_t *p = pages.Bytes(at, kNode);
    if (!p) return false;
    node.Leaf = (Le16(p) & kLeafNode) != 0;
    if (node.Leaf)
        return ReadLeaf(p, true,
                        [&](std::uint32_t, const std::string &key) { node.Keys.push_back(key); }) ||
               (pages.Fail(IndexProblem::BadPage), false);
    const std::uint16_t n = Le16(p + 2);
    const std::size_t entry = std::size_t{FKeyLength} + 8;
    if (n == 0 || 12 + n * entry > kNode) return pages.Fail(IndexProblem::BadPage), false;
    for (std::uint16_t i = 0; i < n; ++i) {
        const std::uint8_t *e = p + 12 + i * entry;
        node.Keys.emplace_back(reinterpret_cast<const char *>(e), FKeyLength);
        node.Children.push_back(Be32(e + FKeyLength + 4));
    }
    return true;
}

// The leaves from the first on, along their right-hand links.
void WalkLeaves(PageReader &pages, CompactTree &tree, std::uint64_t root, IndexTag &tag,
                bool keys) {
    std::uint64_t at = root;
    for (int level = 0;; ++level) {
        if (level >= kMostLevels) return pages.Fail(IndexProblem::TooDeep);
        const std::uint8_t *p = pages.Bytes(at, kNode);
        if (!p) return;
        if (Le16(p) & kLeafNode) break;
        TreeNode node;
        if (!tree.ReadNode(pages, at, node)) return;
        at = node.Children.front();
    }
    for (;;) {
        if (!pages.Visit(at)) return;
        const std::uint8_t *p = pages.Bytes(at, kNode);
        if (!p) return;
        if (!(Le16(p) & kLeafNode)) return pages.Fail(IndexProblem::BadPage);
        if (!pages.Room(tag.Order.size(), Le16(p + 2))) return;
        tree.Places.Add(at, static_cast<std::uint32_t>(tag.Order.size()));
        const bool whole = tree.ReadLeaf(p, keys, [&](std::uint32_t recno, const std::string &key) {
            tag.Order.push_back(recno);
            if (keys) tag.Keys.push_back(key);
        });
        if (!whole) return pages.Fail(IndexProblem::BadPage);
        const std::uint32_t right = Le32(p + 8);
        if (right == 0xFFFFFFFFu) return;
        at = right;
    }
}

} // namespace

IndexTag ReadCompactTag(ByteSource &file, std::uint64_t header, std::string name,
                        const IndexReadOptions &options, bool keys, PageReader::FileWalks *walks) {
    IndexTag tag;
    tag.Name = std::move(name);
    tag.Reopen = options.Reopen;
    PageReader::FileWalks alone;
    PageReader pages(file, walks ? *walks : alone);
    pages.MostKeys = options.MostKeys;
    const std::uint8_t *h = pages.Bytes(header, 2 * kNode);
    if (!h) {
        tag.Problem = pages.Problem == IndexProblem::PastFile && header == 0
                          ? IndexProblem::TooShort
                          : pages.Problem;
        return tag;
    }
    const std::uint32_t root = Le32(h);
    tag.KeyLength = Le16(h + 12);
    const std::uint8_t flags = h[14];
    tag.Unique = (flags & kUnique) != 0;
    tag.Descending = Le16(h + 502) != 0;
    // The expressions' pool: the key, then after its NUL the FOR condition.
    const std::uint8_t *pool = h + kNode;
    tag.KeyExpression = TextField(pool, kNode);
    const auto *nul = static_cast<const std::uint8_t *>(std::memchr(pool, 0, kNode));
    const std::size_t keyEnd = nul ? static_cast<std::size_t>(nul - pool) : kNode;
    if (keyEnd + 1 < kNode) tag.ForExpression = TextField(pool + keyEnd + 1, kNode - keyEnd - 1);
    const char hint = options.FieldTypeOf ? options.FieldTypeOf(tag.KeyExpression) : 0;
    tag.KeyType = hint ? hint : 'C';
    if (!(flags & kCompact) || tag.KeyLength == 0 || tag.KeyLength > 240 || root % kNode != 0) {
        tag.Problem = IndexProblem::BadHeader;
        return tag;
    }
    // Text keys end in blanks, the others (numbers, dates, binary) in NULs.
    auto tree = std::make_shared<CompactTree>(root, tag.KeyLength, tag.KeyType == 'C' ? ' ' : '\0');
    if (options.WalkTag && !options.WalkTag(tag.Name)) return tag;
    tag.Walked = true;
    WalkLeaves(pages, *tree, root, tag, keys || options.Keys);
    tag.Problem = pages.Problem;
    tag.Order.shrink_to_fit();
    tree->Places.Finish();
    tag.Tree = std::move(tree);
    // The file keeps every tag's keys ascending; a descending one is walked backwards.
    if (tag.Descending) {
        std::reverse(tag.Order.begin(), tag.Order.end());
        std::reverse(tag.Keys.begin(), tag.Keys.end());
        tag.TurnedRound = true;
    }
    return tag;
}
