// Sizes in bytes as people write them in settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// "1048576", "512K", "250M", "2G" (any letter case, an optional trailing B);
// nothing for anything else, a size past 64 bits included.
std::optional<std::uint64_t> ParseByteSize(std::string_view text);
