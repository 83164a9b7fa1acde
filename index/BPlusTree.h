// What the formats that keep their keys in the leaves alone share (NDX, MDX,
// CDX, IDX): where each leaf's keys start in the order, and the way down the
// tree to a key.
#pragma once

#include "index/IndexTag.h"
#include "index/PageReader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The ascending position of each leaf's first key: a few bytes a leaf, so
// that a seek that ends on a leaf knows where it is in the order.
class LeafPlaces {
  public:
    void Add(std::uint64_t page, std::uint32_t first) { FPlaces.emplace_back(page, first); }
    void Finish();
    std::optional<std::uint32_t> Of(std::uint64_t page) const;
    std::size_t Count() const { return FPlaces.size(); }
    std::size_t Bytes() const { return FPlaces.capacity() * sizeof(FPlaces[0]); }

  private:
    std::vector<std::pair<std::uint64_t, std::uint32_t>> FPlaces;
};

// One page as a seek needs it: a leaf's keys, or a branch's keys and the
// pages below (one more than the keys where the format keeps a last pointer).
struct TreeNode {
    bool Leaf = false;
    std::vector<std::string> Keys;
    std::vector<std::uint64_t> Children;
};

// A format's tree: how to read one of its pages.
class BPlusTree : public TagTree {
  public:
    // reversed: the file keeps the keys in descending order.
    BPlusTree(std::uint64_t root, KeyKind kind, bool reversed = false)
        : FRoot(root), FKind(kind), FReversed(reversed) {}
    std::optional<std::uint32_t> Bound(ByteSource &file, std::string_view target,
                                       bool after) const override;
    std::size_t Bytes() const override { return Places.Bytes(); }
    // Whether the file keeps the keys in descending order, once a walk has told.
    void SetReversed(bool reversed) { FReversed = reversed; }
    LeafPlaces Places;

  protected:
    virtual bool ReadNode(PageReader &pages, std::uint64_t at, TreeNode &node) const = 0;

  private:
    std::uint64_t FRoot;
    KeyKind FKind;
    bool FReversed;
};

// A descending tag walked: whether its file keeps the keys descending (the
// walk gave the order shown; a seek compares the other way round) or
// ascending (the order is turned round), told by the first and last keys
// the walk met (firstToLast: their comparison). Writers do either.
template <class Tree> void TurnDescending(IndexTag &tag, Tree &tree, int firstToLast) {
    if (!tag.Descending) return;
    if (firstToLast > 0) {
        tree.SetReversed(true);
        return;
    }
    std::reverse(tag.Order.begin(), tag.Order.end());
    std::reverse(tag.Keys.begin(), tag.Keys.end());
    tag.TurnedRound = true;
}

// The deepest tree a walk follows: far past any real file's.
inline constexpr int kMostLevels = 64;
