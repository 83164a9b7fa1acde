/*
 * Reads a B-tree index into one tag and later finds key positions in it. ReadNtx checks the
 * header, and NtxWalk visits the pages in key order, adding record numbers to the tag and the
 * position of each leaf and each branch key to the tree's Places. NtxTree::Bound depends on those
 * positions and on Total, so it can answer only after the walk. It goes down from the root again
 * through the file, comparing keys, and turns the page and item it stops at into a position.
 */
#include "index/NtxReader.h"

#include "index/BPlusTree.h"
#include "index/KeyCompare.h"

#include <cstdlib>

namespace {

constexpr std::size_t kPage = 1024;

struct NtxShape {
    std::uint16_t ItemSize, KeyLength, MostItems;
};

// A page: its key count, then the offsets of its items (one more than the
// keys), each item a child page's offset, a record number and a key. The
// last item holds only the rightmost child.
struct NtxPage {
    std::uint16_t Count = 0;
    std::vector<std::uint16_t> Items;
};

class NtxTree : public TagTree {
  public:
    NtxTree(std::uint64_t root, NtxShape shape) : FRoot(root), FShape(shape) {}
    std::optional<std::uint32_t> Bound(ByteSource &file, std::string_view target,
                                       bool after) const override;
    std::size_t Bytes() const override { return Places.Bytes(); }
    // The page at `at`, its items checked to lie in it; nullptr when it cannot be read.
    const std::uint8_t *Read(PageReader &pages, std::uint64_t at, NtxPage &page) const;
    // Positions: a leaf's first key's, and each key's of a branch.
    LeafPlaces Places;
    // The number of keys the walk met; Bound returns it, one past the last position, when no key
    // passes.
    std::uint32_t Total = 0;
    bool Reversed = false; // the file keeps the keys descending
    void SetReversed(bool reversed) { Reversed = reversed; }
    const std::uint64_t FRoot;
    const NtxShape FShape;

  private:
    // An error ends the whole search, while an empty At without one means that no key in this
    // subtree passes, so the page above goes on to its own key.
    struct Found {
        bool Error = false;
        std::optional<std::uint32_t> At;
    };
    Found BoundIn(PageReader &pages, std::uint64_t at, std::string_view target, bool after,
                  int level) const;
};

const std::uint8_t *NtxTree::Read(PageReader &pages, std::uint64_t at, NtxPage &page) const {
    const std::uint8_t *p = pages.Bytes(at, kPage);
    if (!p) return nullptr;
    page.Count = Le16(p);
    if (page.Count > FShape.MostItems) return pages.Fail(IndexProblem::BadPage), nullptr;
    page.Items.resize(page.Count + 1u);
    for (std::uint16_t i = 0; i <= page.Count; ++i) {
        const std::uint16_t item = Le16(p + 2 + 2 * i);
        // The last item has no key, so only its 4-byte child pointer has to fit.
        const std::size_t need = i < page.Count ? FShape.ItemSize : 4;
        if (item + need > kPage) return pages.Fail(IndexProblem::BadPage), nullptr;
        page.Items[i] = item;
    }
    return p;
}

bool Leaf(const std::uint8_t *p, const NtxPage &page) {
    for (const std::uint16_t item : page.Items)
        if (Le32(p + item) != 0) return false;
    return true;
}

// One number for a page and an item in it. The item stays below 4096 and so within the low 12
// bits: page 1024 with item 3 gives 1024 * 4096 + 3 = 4194307. A leaf is filed once, under item 0,
// and its other keys are counted from there.
std::uint64_t PlaceKey(std::uint64_t at, std::uint16_t item) {
    return at << 12 | item;
}

NtxTree::Found NtxTree::BoundIn(PageReader &pages, std::uint64_t at, std::string_view target,
                                bool after, int level) const {
    // A search marks no pages as visited, so this limit is what ends a chain of pages that leads
    // back to itself.
    if (level >= kMostLevels) return {true, {}};
    NtxPage page;
    const std::uint8_t *p = Read(pages, at, page);
    if (!p) return {true, {}};
    // Copied: the walk below reads other pages into the same buffer.
    const std::vector<std::uint8_t> copy(p, p + kPage);
    const bool leaf = Leaf(copy.data(), page);
    std::uint16_t i = 0;
    for (; i < page.Count; ++i) {
        const std::string_view key(reinterpret_cast<const char *>(copy.data() + page.Items[i] + 8),
                                   FShape.KeyLength);
        // Turning the sign lets one loop serve both directions. For descending keys 30, 20, 10 and
        // target 20, it stops at 20, or at 10 when after is set.
        const int c = Reversed ? -CompareKey(KeyKind::Bytes, key, target)
                               : CompareKey(KeyKind::Bytes, key, target);
        if (after ? c > 0 : c >= 0) break;
    }
    // Keys below item i's child come before it: the first passing one may be there.
    if (const std::uint32_t child = Le32(copy.data() + page.Items[i])) {
        // Take a branch with keys 10 and 20, where 20's child holds 12 and 15. For target 17 the
        // loop stops at 20, the child has no passing key, and the answer is 20's own position. For
        // target 13 the child answers with 15.
        const Found below = BoundIn(pages, child, target, after, level + 1);
        if (below.Error || below.At) return below;
    }
    if (i == page.Count) return {};
    const auto place = leaf ? Places.Of(PlaceKey(at, 0)) : Places.Of(PlaceKey(at, i));
    // A page the walk did not reach has no position, which counts as an error rather than as no
    // match.
    if (!place) return {true, {}};
    return {false, leaf ? *place + i : *place};
}

std::optional<std::uint32_t> NtxTree::Bound(ByteSource &file, std::string_view target,
                                            bool after) const {
    PageReader pages(file, kPage);
    const Found found = BoundIn(pages, FRoot, target, after, 0);
    if (found.Error) return std::nullopt;
    return found.At ? *found.At : Total;
}

struct NtxWalk {
    PageReader &Pages;
    NtxTree &Tree;
    IndexTag &Tag;
    bool Keys;
    std::string First, Last; // a descending tag's first and last keys met

    void Emit(const std::uint8_t *item) {
        // First is set while Order is still empty, so this has to come before the push below.
        if (Tag.Descending) {
            Last.assign(reinterpret_cast<const char *>(item + 8), Tree.FShape.KeyLength);
            if (Tag.Order.empty()) First = Last;
        }
        Tag.Order.push_back(Le32(item + 4));
        if (Keys)
            Tag.Keys.emplace_back(reinterpret_cast<const char *>(item + 8), Tree.FShape.KeyLength);
    }

    // In key order: each item's child before the item, the last child last.
    bool Walk(std::uint64_t at, int level) {
        if (level >= kMostLevels) return Pages.Fail(IndexProblem::TooDeep), false;
        if (!Pages.Visit(at)) return false;
        NtxPage page;
        const std::uint8_t *p = Tree.Read(Pages, at, page);
        if (!p) return false;
        if (Leaf(p, page)) {
            if (!Pages.Room(Tag.Order.size(), page.Count)) return false;
            Tree.Places.Add(PlaceKey(at, 0), static_cast<std::uint32_t>(Tag.Order.size()));
            for (std::uint16_t i = 0; i < page.Count; ++i)
                Emit(p + page.Items[i]);
            return true;
        }
        // Walking a child reads other pages into the buffer p points to, so the remaining items
        // come from a copy. The leaf above needs none, as it reads nothing more.
        const std::vector<std::uint8_t> copy(p, p + kPage);
        for (std::uint16_t i = 0; i <= page.Count; ++i) {
            const std::uint8_t *item = copy.data() + page.Items[i];
            if (const std::uint32_t child = Le32(item))
                if (!Walk(child, level + 1)) return false;
            if (i == page.Count) break;
            if (!Pages.Room(Tag.Order.size(), 1)) return false;
            Tree.Places.Add(PlaceKey(at, i), static_cast<std::uint32_t>(Tag.Order.size()));
            Emit(item);
        }
        return true;
    }
};

} // namespace

// Maps ',' to '0', '+' to '1' and so on down to '#' for '9', by subtracting from 92, the code of
// the backslash. The key "+*.'" becomes "12.5" and gives -12.5. One complemented digit is enough
// to make the value negative. The copy also gives strtod the terminating NUL that a string_view
// lacks.
double NtxNumberValue(std::string_view key) {
    std::string digits(key);
    bool negative = false;
    for (char &c : digits)
        if (c >= ',' - 9 && c <= ',' && c != '.') { // '#' .. ',': a complemented digit
            c = static_cast<char>('\\' - c);
            negative = true;
        }
    const double v = std::strtod(digits.c_str(), nullptr);
    return negative ? -v : v;
}

IndexFileRead ReadNtx(ByteSource &file, const IndexReadOptions &options) {
    IndexFileRead read;
    read.Format = IndexFormat::Ntx;
    PageReader pages(file, 64 * 1024);
    pages.MostKeys = options.MostKeys;
    const std::uint8_t *h = pages.Bytes(0, kPage);
    if (!h) {
        read.Problem = IndexProblem::TooShort;
        return read;
    }
    const std::uint16_t signature = Le16(h);
    const std::uint32_t root = Le32(h + 4);
    const NtxShape shape{Le16(h + 12), Le16(h + 14), Le16(h + 18)};
    // Clipper writes 6 (3 in its oldest files); Harbour adds flags above the low bits.
    const unsigned kind = signature & 0x0F;
    // The last test makes the offset table fit the page: 510 items need 2 + 2 * 511 = 1024 bytes,
    // and 511 would need 1026. With ItemSize at least KeyLength + 8, an item that fits its page
    // has its whole key there too.
    if ((kind != 6 && kind != 7 && kind != 3) || root == 0 || shape.KeyLength == 0 ||
        shape.KeyLength > 256 || shape.ItemSize < shape.KeyLength + 8 || shape.MostItems == 0 ||
        2 + 2 * (shape.MostItems + 1u) > kPage) {
        read.Problem = IndexProblem::BadHeader;
        return read;
    }
    IndexTag tag;
    tag.KeyExpression = TextField(h + 22, 256);
    tag.ForExpression = TextField(h + 282, 256);
    tag.Name = TextField(h + 538, 11);
    tag.Unique = h[278] != 0;
    tag.Descending = h[280] != 0;
    tag.KeyLength = shape.KeyLength;
    const char hint = options.FieldTypeOf ? options.FieldTypeOf(tag.KeyExpression) : 0;
    tag.KeyType = hint ? hint : 'C';
    tag.Reopen = options.Reopen;
    if (options.WalkTag && !options.WalkTag(tag.Name)) {
        read.Tags.push_back(std::move(tag));
        return read;
    }
    tag.Walked = true;
    // The root and the child pointers are byte offsets here, so they are not multiplied by a page
    // size.
    auto tree = std::make_shared<NtxTree>(root, shape);
    pages.Visit(0);
    NtxWalk walk{pages, *tree, tag, options.Keys, {}, {}};
    walk.Walk(root, 0);
    tag.Problem = pages.Problem;
    tag.Order.shrink_to_fit();
    tree->Places.Finish();
    // After a walk cut short this counts only the keys met, in step with Order.
    tree->Total = static_cast<std::uint32_t>(tag.Order.size());
    TurnDescending(tag, *tree, CompareKey(KeyKind::Bytes, walk.First, walk.Last));
    tag.Tree = std::move(tree);
    read.Tags.push_back(std::move(tag));
    return read;
}
