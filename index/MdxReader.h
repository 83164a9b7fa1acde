// dBase IV to 7's production index (.mdx): a table of up to 48 tags, each
// with its header and its tree in blocks of the file's block size.
#pragma once

#include "index/IndexTag.h"

IndexFileRead ReadMdx(ByteSource &file, const IndexReadOptions &options);
