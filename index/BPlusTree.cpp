#include "index/BPlusTree.h"

#include "index/KeyCompare.h"

#include <algorithm>

void LeafPlaces::Finish() {
    std::sort(FPlaces.begin(), FPlaces.end());
    FPlaces.shrink_to_fit();
}

std::optional<std::uint32_t> LeafPlaces::Of(std::uint64_t page) const {
    const auto it = std::lower_bound(FPlaces.begin(), FPlaces.end(),
                                     std::pair<std::uint64_t, std::uint32_t>(page, 0));
    if (it == FPlaces.end() || it->first != page) return std::nullopt;
    return it->second;
}

std::optional<std::uint32_t> BPlusTree::Bound(ByteSource &file, std::string_view target,
                                              bool after) const {
    PageReader pages(file, 512);
    const auto passes = [&](const std::string &key) {
        const int c = FReversed ? -CompareKey(FKind, key, target) : CompareKey(FKind, key, target);
        return after ? c > 0 : c >= 0;
    };
    std::uint64_t at = FRoot;
    // A branch's key is the last key below it: the first branch key that
    // passes leads to the first passing key; when none does, the last child.
    for (int level = 0; level < kMostLevels; ++level) {
        TreeNode node;
        if (!ReadNode(pages, at, node)) return std::nullopt;
        const auto it = std::find_if(node.Keys.begin(), node.Keys.end(), passes);
        const auto i = static_cast<std::size_t>(it - node.Keys.begin());
        if (node.Leaf) {
            const auto first = Places.Of(at);
            if (!first) return std::nullopt; // a leaf the walk never met
            return *first + static_cast<std::uint32_t>(i);
        }
        if (node.Children.empty()) return std::nullopt;
        at = node.Children[std::min(i, node.Children.size() - 1)];
    }
    return std::nullopt;
}
