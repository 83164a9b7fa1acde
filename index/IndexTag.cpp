#include "index/IndexTag.h"

#include "index/PageReader.h"

std::size_t IndexTag::OrderBytes() const {
    return Order.capacity() * sizeof(std::uint32_t) + (Tree ? Tree->Bytes() : 0);
}

std::optional<std::uint32_t> IndexTag::Seek(std::string_view prefix) const {
    if (!Tree || !Reopen) return std::nullopt;
    const std::unique_ptr<ByteSource> file = Reopen();
    if (!file) return std::nullopt;
    const auto first = Tree->Bound(*file, prefix, false);
    const auto past = Tree->Bound(*file, prefix, true);
    const auto n = static_cast<std::uint32_t>(Order.size());
    // Keys from first up to past start with the prefix; none when they meet.
    if (!first || !past || *past <= *first || *past > n) return std::nullopt;
    // A tag shown turned round finds the last of those keys first.
    return TurnedRound ? n - *past : *first;
}
