/*
 * Reads an index file's tag table, then walks each tag's tree and lists its record numbers in key
 * order. ReadMdx checks the file header and passes the table's entries to ReadTag, which checks
 * the tag's own header and starts an MdxWalk. The walk fills the tag's Order, and its Keys when
 * asked, and notes in the tree where each leaf begins, so the tree is made before the walk and
 * handed to the tag after it. A damaged tag carries its own problem and does not stop the next;
 * what the tags share is the record of visited pages.
 */
#include "index/MdxReader.h"

#include "index/BPlusTree.h"
#include "index/KeyCompare.h"

namespace {

constexpr std::uint64_t kUnit = 512;       // block numbers count these
constexpr std::uint64_t kTagTable = 544;   // the first tag entry
constexpr std::uint8_t kDescending = 0x08; // key format bits
constexpr std::uint8_t kUniqueFormat = 0x40;

// Group is the distance from one entry to the next: a 4-byte pointer, the key and any padding.
// ReadTag refuses a shape unless Group is at least KeyLength + 4 and one entry fits the block.
struct MdxShape {
    std::uint32_t Block;
    std::uint16_t KeyLength, Group;
};

class MdxTree : public BPlusTree {
  public:
    MdxTree(std::uint64_t root, KeyKind kind, bool reversed, MdxShape shape)
        : BPlusTree(root, kind, reversed), FShape(shape) {}
    bool ReadNode(PageReader &pages, std::uint64_t at, TreeNode &node) const override;
    // Whether the block at p (with n keys) is a leaf: a branch keeps a
    // pointer after its last key, a leaf leaves that place empty or has none.
    bool IsLeaf(const std::uint8_t *p, std::uint32_t n) const {
        // In a 1024-byte block with a Group of 16, 63 keys put this place at 8 + 63 * 16 = 1016,
        // where a pointer still fits. With a Group of 8, 127 keys put it at 1024, so the block
        // must be a leaf. The size test comes first, so the pointer is not read past the block.
        const std::uint64_t last = 8 + std::uint64_t{n} * FShape.Group;
        return last + 4 > FShape.Block || Le32(p + last) == 0;
    }
    std::uint32_t MostKeys() const { return (FShape.Block - 8) / FShape.Group; }
    const MdxShape FShape;
};

// A block: its key count, a word, then entries of a pointer (a record
// number in a leaf, a block number in a branch) and a key.
bool MdxTree::ReadNode(PageReader &pages, std::uint64_t at, TreeNode &node) const {
    const std::uint8_t *p = pages.Bytes(at, FShape.Block);
    if (!p) return false;
    const std::uint32_t n = Le32(p);
    // A larger count would put the last keys beyond the block's end.
    if (n > MostKeys()) return pages.Fail(IndexProblem::BadPage), false;
    node.Leaf = IsLeaf(p, n);
    for (std::uint32_t i = 0; i < n; ++i)
        node.Keys.emplace_back(reinterpret_cast<const char *>(p + 12 + i * FShape.Group),
                               FShape.KeyLength);
    if (!node.Leaf)
        for (std::uint32_t i = 0; i <= n; ++i) {
            const std::uint32_t child = Le32(p + 8 + i * FShape.Group);
            // Block 0 is where the file header lies, so it cannot be a child.
            if (child == 0) return pages.Fail(IndexProblem::BadPage), false;
            node.Children.push_back(std::uint64_t{child} * kUnit);
        }
    return true;
}

struct MdxWalk {
    PageReader &Pages;
    MdxTree &Tree;
    IndexTag &Tag;
    bool Keys;
    std::string First, Last; // the first and last keys met

    bool Walk(std::uint64_t at, int level) {
        if (level >= kMostLevels) return Pages.Fail(IndexProblem::TooDeep), false;
        // A block spans several 512-byte units; each is marked, so that
        // blocks that overlap count as a loop too.
        for (std::uint64_t u = 0; u < Tree.FShape.Block; u += kUnit)
            if (!Pages.Visit(at + u)) return false;
        const std::uint8_t *p = Pages.Bytes(at, Tree.FShape.Block);
        if (!p) return false;
        const std::uint32_t n = Le32(p);
        if (n > Tree.MostKeys()) return Pages.Fail(IndexProblem::BadPage), false;
        if (!Tree.IsLeaf(p, n)) {
            TreeNode node;
            if (!Tree.ReadNode(Pages, at, node)) return false;
            for (const std::uint64_t child : node.Children)
                if (!Walk(child, level + 1)) return false;
            return true;
        }
        // Room is asked before anything is added, so a refused leaf leaves no part of itself in
        // Order.
        if (!Pages.Room(Tag.Order.size(), n)) return false;
        Tree.Places.Add(at, static_cast<std::uint32_t>(Tag.Order.size()));
        if (n) {
            const auto key = [&](std::uint32_t i) {
                return std::string(
                    reinterpret_cast<const char *>(p + 8 + i * Tree.FShape.Group + 4),
                    Tree.FShape.KeyLength);
            };
            // Tested before this leaf's entries join Order, so First comes from the first leaf
            // that has keys, while Last moves on with each later one.
            if (Tag.Order.empty()) First = key(0);
            Last = key(n - 1);
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint8_t *entry = p + 8 + i * Tree.FShape.Group;
            Tag.Order.push_back(Le32(entry));
            if (Keys)
                Tag.Keys.emplace_back(reinterpret_cast<const char *>(entry + 4),
                                      Tree.FShape.KeyLength);
        }
        return true;
    }
};

// One tag from its header block; the problem says why it is not whole.
IndexTag ReadTag(ByteSource &file, std::uint64_t header, std::uint32_t block, std::string name,
                 const IndexReadOptions &options, PageReader::FileWalks &walks) {
    IndexTag tag;
    tag.Name = std::move(name);
    tag.Reopen = options.Reopen;
    PageReader pages(file, walks);
    pages.MostKeys = options.MostKeys;
    const std::uint8_t *h = pages.Bytes(header, kUnit);
    if (!h) {
        tag.Problem = pages.Problem;
        return tag;
    }
    // The header's fields are all taken before the walk, whose reads reuse the buffer h points
    // into.
    const std::uint32_t root = Le32(h);
    const std::uint8_t format = h[8];
    const MdxShape shape{block, Le16(h + 12), Le16(h + 18)};
    tag.KeyType = static_cast<char>(h[9]);
    tag.KeyLength = shape.KeyLength;
    tag.KeyExpression = TextField(h + 24, 220);
    tag.Unique = h[23] != 0 || (format & kUniqueFormat) != 0;
    tag.Descending = (format & kDescending) != 0;
    tag.Kind = tag.KeyType == 'N'   ? KeyKind::Bcd
               : tag.KeyType == 'D' ? KeyKind::Double
                                    : KeyKind::Bytes;
    const bool sized = tag.KeyType == 'N'   ? shape.KeyLength == 12
                       : tag.KeyType == 'D' ? shape.KeyLength == 8
                                            : tag.KeyType == 'C';
    // The Group tests also keep MostKeys from dividing by zero and make it at least 1.
    if (!sized || root == 0 || shape.KeyLength == 0 || shape.Group < shape.KeyLength + 4 ||
        shape.Group + 8u > block) {
        tag.Problem = IndexProblem::BadHeader;
        return tag;
    }
    auto tree = std::make_shared<MdxTree>(root * kUnit, tag.Kind, false, shape);
    // A tag the caller declines keeps its header fields but gets no Order and no Tree.
    if (options.WalkTag && !options.WalkTag(tag.Name)) return tag;
    tag.Walked = true;
    MdxWalk walk{pages, *tree, tag, options.Keys, {}, {}};
    walk.Walk(root * kUnit, 0);
    // A walk cut short leaves the record numbers it had met in Order, with the reason here.
    tag.Problem = pages.Problem;
    TurnDescending(tag, *tree, CompareKey(tag.Kind, walk.First, walk.Last));
    tag.Order.shrink_to_fit();
    tree->Places.Finish();
    tag.Tree = std::move(tree);
    return tag;
}

} // namespace

IndexFileRead ReadMdx(ByteSource &file, const IndexReadOptions &options) {
    IndexFileRead read;
    read.Format = IndexFormat::Mdx;
    PageReader pages(file);
    const std::uint8_t *h = pages.Bytes(0, 48);
    if (!h) {
        read.Problem = IndexProblem::TooShort;
        return read;
    }
    const std::uint32_t block = Le16(h + 22);
    const std::uint8_t mostTags = h[25], entryLength = h[26];
    const std::uint16_t tags = Le16(h + 28);
    // An entry length under 32 would make the 32-byte reads below overlap, and a block must be
    // whole units because the walk marks it unit by unit.
    if (block < kUnit || block % kUnit != 0 || block > 32768 || entryLength < 32 ||
        tags > mostTags || tags > 48) {
        read.Problem = IndexProblem::BadHeader;
        return read;
    }
    PageReader::FileWalks walks;
    for (std::uint16_t t = 0; t < tags; ++t) {
        const std::uint8_t *e = pages.Bytes(kTagTable + std::uint64_t{t} * entryLength, 32);
        // The tags read before a missing entry are kept.
        if (!e) {
            read.Problem = IndexProblem::PastFile;
            break;
        }
        // Counted in 512-byte units whatever the block size: 4 means byte 2048.
        const std::uint64_t header = std::uint64_t{Le32(e)} * kUnit;
        std::string name = TextField(e + 4, 11);
        read.Tags.push_back(ReadTag(file, header, block, std::move(name), options, walks));
    }
    return read;
}
