/*
 * Reads an index file that holds a single tag, whose header is at the file's start. A compact file
 * is handed whole to ReadCompactTag; otherwise the header fills the tag, and WalkLeaves goes down
 * to the first leaf and along the right-hand links, gathering record numbers in key order. The
 * tree filled on the way stays with the tag, so that a later Bound can turn a key into a position.
 */
#include "index/IdxReader.h"

#include "index/BPlusTree.h"
#include "index/CompactTag.h"

namespace {

constexpr std::size_t kNode = 512;
constexpr std::uint16_t kLeafNode = 0x02;
constexpr std::uint8_t kUnique = 0x01, kCompact = 0x20;

// A node of whole keys, each followed by a big-endian pointer: a record
// number in a leaf, the node below in a branch.
class IdxTree : public BPlusTree {
  public:
    IdxTree(std::uint64_t root, std::uint16_t keyLength)
        : BPlusTree(root, KeyKind::Bytes), FKeyLength(keyLength) {}
    bool ReadNode(PageReader &pages, std::uint64_t at, TreeNode &node) const override {
        const std::uint8_t *p = pages.Bytes(at, kNode);
        if (!p) return false;
        node.Leaf = (Le16(p) & kLeafNode) != 0;
        const std::uint16_t n = Le16(p + 2);
        const std::size_t entry = std::size_t{FKeyLength} + 4;
        // With 10-byte keys an entry takes 14 bytes, so 35 fit (12 + 490 = 502) and a count of 36
        // is refused. A leaf may be empty, a branch may not: the descent takes its first child
        // unchecked.
        if (12 + n * entry > kNode || (!node.Leaf && n == 0))
            return pages.Fail(IndexProblem::BadPage), false;
        for (std::uint16_t i = 0; i < n; ++i) {
            const std::uint8_t *e = p + 12 + i * entry;
            node.Keys.emplace_back(reinterpret_cast<const char *>(e), FKeyLength);
            node.Children.push_back(Be32(e + FKeyLength)); // record numbers in a leaf
        }
        return true;
    }
    const std::uint16_t FKeyLength;
};

void WalkLeaves(PageReader &pages, IdxTree &tree, std::uint64_t root, IndexTag &tag, bool keys) {
    std::uint64_t at = root;
    // The level limit also ends a descent whose pointers lead back up.
    for (int level = 0;; ++level) {
        if (level >= kMostLevels) return pages.Fail(IndexProblem::TooDeep);
        TreeNode node;
        if (!tree.ReadNode(pages, at, node)) return;
        if (node.Leaf) break;
        at = node.Children.front();
    }
    for (;;) {
        if (!pages.Visit(at)) return;
        TreeNode node;
        if (!tree.ReadNode(pages, at, node)) return;
        if (!node.Leaf) return pages.Fail(IndexProblem::BadPage);
        // Asked before anything is added, so a refused leaf leaves neither a place nor records
        // behind.
        if (!pages.Room(tag.Order.size(), node.Keys.size())) return;
        // Leaves of 35 and 20 keys start at 0 and 35, the next at 55; Bound adds the index within
        // the leaf.
        tree.Places.Add(at, static_cast<std::uint32_t>(tag.Order.size()));
        for (std::size_t i = 0; i < node.Keys.size(); ++i) {
            tag.Order.push_back(static_cast<std::uint32_t>(node.Children[i]));
            if (keys) tag.Keys.push_back(std::move(node.Keys[i]));
        }
        const std::uint32_t right = Le32(pages.Bytes(at, kNode) + 8);
        if (right == 0xFFFFFFFFu) return;
        at = right;
    }
}

} // namespace

IndexFileRead ReadIdx(ByteSource &file, const IndexReadOptions &options) {
    IndexFileRead read;
    read.Format = IndexFormat::Idx;
    PageReader pages(file);
    pages.MostKeys = options.MostKeys;
    const std::uint8_t *h = pages.Bytes(0, kNode);
    if (!h) {
        read.Problem = IndexProblem::TooShort;
        return read;
    }
    // From here on, a compact file's problems are told in its tag, not in the read.
    if (h[14] & kCompact) {
        read.Tags.push_back(ReadCompactTag(file, 0, {}, options));
        return read;
    }
    IndexTag tag;
    tag.Reopen = options.Reopen;
    const std::uint32_t root = Le32(h);
    tag.KeyLength = Le16(h + 12);
    tag.Unique = (h[14] & kUnique) != 0;
    tag.KeyExpression = TextField(h + 16, 220);
    tag.ForExpression = TextField(h + 236, 220);
    const char hint = options.FieldTypeOf ? options.FieldTypeOf(tag.KeyExpression) : 0;
    tag.KeyType = hint ? hint : 'C';
    // A node must have room for one entry at least, so a key has at most 496 bytes.
    if (tag.KeyLength == 0 || 12u + tag.KeyLength + 4 > kNode || root % kNode != 0) {
        read.Problem = IndexProblem::BadHeader;
        return read;
    }
    // A tag not wanted is still listed with its header's fields, but without order or tree.
    if (options.WalkTag && !options.WalkTag(tag.Name)) {
        read.Tags.push_back(std::move(tag));
        return read;
    }
    tag.Walked = true;
    auto tree = std::make_shared<IdxTree>(root, tag.KeyLength);
    WalkLeaves(pages, *tree, root, tag, options.Keys);
    // A walk that broke off keeps the records gathered before the problem.
    tag.Problem = pages.Problem;
    tag.Order.shrink_to_fit();
    // Places were added in key order; Of searches them by page, so they must be sorted before any
    // seek.
    tree->Places.Finish();
    tag.Tree = std::move(tree);
    read.Tags.push_back(std::move(tag));
    return read;
}
