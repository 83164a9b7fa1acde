/*
 * Reads the single tree of an index file into one tag: its record numbers in key order and, when
 * asked, its keys. ReadNdx checks the header and works out the block shape, then NdxWalk goes down
 * from the root, adding each leaf's entries to the tag and the leaf's starting position to the
 * tree. The tag receives the tree after the walk, and ReadNode uses the same shape to read one
 * node from the file.
 */
#include "index/NdxReader.h"

#include "index/BPlusTree.h"

namespace {

constexpr std::size_t kBlock = 512;

struct NdxShape {
    std::uint16_t KeyLength, Group;
    std::uint32_t MostKeys; // that fit a block
};

class NdxTree : public BPlusTree {
  public:
    NdxTree(std::uint64_t root, KeyKind kind, NdxShape shape)
        : BPlusTree(root, kind), FShape(shape) {}
    bool ReadNode(PageReader &pages, std::uint64_t at, TreeNode &node) const override;
    const NdxShape FShape;
};

// A block holds a count, then entries of child block, record number, key;
// a branch has one child more than keys, in the last entry's place.
bool NdxTree::ReadNode(PageReader &pages, std::uint64_t at, TreeNode &node) const {
    const std::uint8_t *p = pages.Bytes(at, kBlock);
    if (!p) return false;
    const std::uint32_t n = Le32(p);
    if (n > FShape.MostKeys) return pages.Fail(IndexProblem::BadPage), false;
    node.Leaf = Le32(p + 4) == 0; // a branch of one child has no key
    for (std::uint32_t i = 0; i < n; ++i)
        node.Keys.emplace_back(reinterpret_cast<const char *>(p + 4 + i * FShape.Group + 8),
                               FShape.KeyLength);
    if (!node.Leaf)
        for (std::uint32_t i = 0; i <= n; ++i) {
            const std::uint32_t child = Le32(p + 4 + i * FShape.Group);
            // Block 0 is the header, so it cannot be a child.
            if (child == 0) return pages.Fail(IndexProblem::BadPage), false;
            node.Children.push_back(std::uint64_t{child} * kBlock);
        }
    return true;
}

struct NdxWalk {
    PageReader &Pages;
    NdxTree &Tree;
    IndexTag &Tag;
    bool Keys;

    // In key order: a branch's children left to right, a leaf's entries.
    bool Walk(std::uint64_t at, int level) {
        if (level >= kMostLevels) return Pages.Fail(IndexProblem::TooDeep), false;
        if (!Pages.Visit(at)) return false;
        const std::uint8_t *p = Pages.Bytes(at, kBlock);
        if (!p) return false;
        const std::uint32_t n = Le32(p);
        if (n > Tree.FShape.MostKeys) return Pages.Fail(IndexProblem::BadPage), false;
        if (Le32(p + 4) != 0) {
            TreeNode node; // a branch: its children, copied before the walk reads on
            if (!Tree.ReadNode(Pages, at, node)) return false;
            for (const std::uint64_t child : node.Children)
                if (!Walk(child, level + 1)) return false;
            return true;
        }
        if (!Pages.Room(Tag.Order.size(), n)) return false;
        // The position of the leaf's first key: when earlier leaves gave 50 keys, this one begins
        // at 50. It must be noted before the loop adds to Order.
        Tree.Places.Add(at, static_cast<std::uint32_t>(Tag.Order.size()));
        const std::uint16_t group = Tree.FShape.Group;
        for (std::uint32_t i = 0; i < n; ++i) {
            // With a group of 20, entry 2 starts at 4 + 2 * 20 = 44, its record number at 48 and
            // its key at 52.
            const std::uint8_t *entry = p + 4 + i * group;
            Tag.Order.push_back(Le32(entry + 4));
            if (Keys)
                Tag.Keys.emplace_back(reinterpret_cast<const char *>(entry + 8),
                                      Tree.FShape.KeyLength);
        }
        return true;
    }
};

} // namespace

IndexFileRead ReadNdx(ByteSource &file, const IndexReadOptions &options) {
    IndexFileRead read;
    read.Format = IndexFormat::Ndx;
    PageReader pages(file);
    pages.MostKeys = options.MostKeys;
    const std::uint8_t *h = pages.Bytes(0, kBlock);
    if (!h) {
        read.Problem = IndexProblem::TooShort;
        return read;
    }
    const std::uint32_t root = Le32(h);
    // A Group of 20 gives 508 / 20 = 25 keys. A Group of 0 gives 0 here instead of a division by
    // zero, and the test below refuses it.
    const NdxShape shape{
        Le16(h + 12), Le16(h + 18),
        static_cast<std::uint32_t>(Le16(h + 18) ? (kBlock - 4) / Le16(h + 18) : 0)};
    const std::uint16_t numeric = Le16(h + 16);
    if (root == 0 || shape.KeyLength == 0 || shape.KeyLength > 100 ||
        shape.Group < shape.KeyLength + 8 || shape.Group > kBlock - 8 || numeric > 1 ||
        (numeric && shape.KeyLength != 8)) {
        read.Problem = IndexProblem::BadHeader;
        return read;
    }
    IndexTag tag;
    tag.KeyExpression = TextField(h + 24, kBlock - 24);
    tag.Unique = h[23] != 0;
    tag.KeyLength = shape.KeyLength;
    tag.Kind = numeric ? KeyKind::Double : KeyKind::Bytes;
    // The numeric flag says only that the keys are doubles. The type of the field the expression
    // names tells dates from numbers, and without a hint they count as numbers.
    const char hint = options.FieldTypeOf ? options.FieldTypeOf(tag.KeyExpression) : 0;
    tag.KeyType = numeric ? (hint == 'D' ? 'D' : 'N') : 'C';
    auto tree = std::make_shared<NdxTree>(std::uint64_t{root} * kBlock, tag.Kind, shape);
    tag.Reopen = options.Reopen;
    // A declined tag is still returned with what the header says of it, but without an Order or a
    // Tree.
    if (options.WalkTag && !options.WalkTag(tag.Name)) {
        read.Tags.push_back(std::move(tag));
        return read;
    }
    tag.Walked = true;
    pages.Visit(0);
    NdxWalk{pages, *tree, tag, options.Keys}.Walk(std::uint64_t{root} * kBlock, 0);
    // After a failed walk the tag still holds the entries met before the problem.
    tag.Problem = pages.Problem;
    tag.Order.shrink_to_fit();
    tree->Places.Finish();
    tag.Tree = std::move(tree);
    read.Tags.push_back(std::move(tag));
    return read;
}
