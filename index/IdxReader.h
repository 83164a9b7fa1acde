// FoxPro's single-key index (.idx): the compact form, one CDX tag alone, or
// the older one of whole keys in 512-byte nodes.
#pragma once

#include "index/IndexTag.h"

IndexFileRead ReadIdx(ByteSource &file, const IndexReadOptions &options);
