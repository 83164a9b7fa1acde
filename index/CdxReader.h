// FoxPro's compound index (.cdx, the structural one among them): a tag
// directory, itself a compact index whose keys are the tags' names and whose
// record numbers are where their headers lie.
#pragma once

#include "index/IndexTag.h"

IndexFileRead ReadCdx(ByteSource &file, const IndexReadOptions &options);
