// A tag of FoxPro's compact index, the form of every CDX tag (and of a
// compact IDX): a 1024-byte header and 512-byte nodes, the leaves packing
// their keys against a shared prefix and trailing blanks.
#pragma once

#include "index/IndexTag.h"
#include "index/PageReader.h"

#include <cstdint>
#include <string>

// The tag whose header lies at `header`. keys: keep the keys even when the
// options do not ask (the tag directory's keys are the tags' names).
// walks: the pages the file's other tags were on (none when null).
IndexTag ReadCompactTag(ByteSource &file, std::uint64_t header, std::string name,
                        const IndexReadOptions &options, bool keys = false,
                        PageReader::FileWalks *walks = nullptr);
