// Fuzzes the IDX reader.
#include "fuzz/IndexFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    return FuzzIndex(data, size, IndexFormat::Idx);
}
