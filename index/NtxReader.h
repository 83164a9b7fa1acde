// Clipper's single-key index (.ntx, also Harbour's and xHarbour's): 1024-byte
// pages of a B-tree that keeps keys in its branches too, numbers as digits.
#pragma once

#include "index/IndexTag.h"

IndexFileRead ReadNtx(ByteSource &file, const IndexReadOptions &options);

// The value of an NTX number key: digits, with a negative number's digits
// complemented so that the digit text sorts as the numbers do.
double NtxNumberValue(std::string_view key);
