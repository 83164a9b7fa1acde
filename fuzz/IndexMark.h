// How the load fuzzer's input carries an index file beside its table: the
// table's bytes, this mark, a choice byte (bits 0-2 the format: NDX, MDX,
// CDX, IDX, NTX; bit 3 the index's name in capitals) and the index file.
#pragma once

#include <string_view>

inline constexpr std::string_view kIndexMark = "\x1A"
                                               "INDEX:";
inline constexpr const char *kIndexExtensions[] = {"ndx", "mdx", "cdx", "idx", "ntx"};
