// dBase III's single-key index (.ndx): 512-byte blocks, the keys in the
// leaves, numbers and dates as 8-byte doubles.
#pragma once

#include "index/IndexTag.h"

IndexFileRead ReadNdx(ByteSource &file, const IndexReadOptions &options);
