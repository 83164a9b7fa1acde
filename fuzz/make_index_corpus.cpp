// Writes the index fuzzers' seeds: small files of each format built by the
// tests' builders, with leaves and branches, into DIR/corpus-ndx, -mdx,
// -cdx, -idx and -ntx; and the load fuzzer's, a table with one of them
// beside it, into DIR/corpus. Usage: make_index_corpus DIR
#include "fuzz/IndexMark.h"
#include "tests/support/DbfBuilder.h"
#include "tests/support/IndexBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace ib = index_builder;

namespace {

std::vector<ib::Entry> Sorted(std::vector<std::string> keys, std::size_t length, char pad = ' ') {
    std::vector<ib::Entry> e;
    for (std::size_t i = 0; i < keys.size(); ++i)
        e.emplace_back(ib::Padded(keys[i], length, pad), static_cast<std::uint32_t>(i + 1));
    std::stable_sort(e.begin(), e.end(),
                     [](const ib::Entry &a, const ib::Entry &b) { return a.first < b.first; });
    return e;
}

const std::vector<std::string> kNames = {"SMITH",  "AB",    "A XYZ", "A Y",
                                         "A Y  Q", "JONES", "",      "ZED"};

void Put(const std::filesystem::path &dir, const std::string &name, const ib::Bytes &bytes) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A load fuzzer's input: a table of kNames (its header's flag naming a
// production index when asked), the mark, the choice byte and the index.
void PutLoadSeed(const std::filesystem::path &root, const std::string &name, int format,
                 bool capitals, bool production, const ib::Bytes &index) {
    DbfBuilder b;
    b.version = format == 1 ? 0x8B : 0x03; // dBase IV names an MDX, the others a CDX
    b.Add("NAME", 10);
    for (const std::string &n : kNames)
        b.Record({n});
    std::string bytes = b.Bytes();
    bytes[28] = production ? 1 : 0;
    bytes += kIndexMark;
    bytes += static_cast<char>(format | (capitals ? 8 : 0));
    bytes.append(index.begin(), index.end());
    Put(root / "corpus", "index_" + name + ".dbf", ib::Bytes(bytes.begin(), bytes.end()));
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: make_index_corpus DIR\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];

    ib::Ndx ndx;
    ndx.Keys = Sorted(kNames, 10);
    Put(root / "corpus-ndx", "text.ndx", ndx.Build());
    ib::Ndx numbers;
    numbers.KeyLength = 8;
    numbers.Numeric = true;
    for (double v : {-2.5, 0.0, 7.0, 1e6})
        numbers.Keys.emplace_back(ib::NdxNumber(v),
                                  static_cast<std::uint32_t>(numbers.Keys.size() + 1));
    Put(root / "corpus-ndx", "numbers.ndx", numbers.Build());

    ib::Mdx mdx;
    mdx.Block = 512;
    ib::MdxTag text;
    text.Name = text.Expression = "NAME";
    text.Keys = Sorted(kNames, 10);
    ib::MdxTag amount;
    amount.Name = amount.Expression = "AMOUNT";
    amount.Type = 'N';
    amount.KeyLength = 12;
    for (long long v : {-40, 0, 15, 1200})
        amount.Keys.emplace_back(ib::MdxNumber(v),
                                 static_cast<std::uint32_t>(amount.Keys.size() + 1));
    text.PerNode = 4;
    mdx.Tags = {text};
    Put(root / "corpus-mdx", "text.mdx", mdx.Build());
    mdx.Tags = {amount};
    Put(root / "corpus-mdx", "numbers.mdx", mdx.Build());
    Put(root / "corpus-mdx", "no_tags.mdx", ib::Mdx{}.Build());

    ib::CompactTag tag;
    tag.Name = tag.Expression = "NAME";
    tag.PerNode = 4;
    tag.Keys = Sorted(kNames, 10);
    ib::Cdx cdx;
    cdx.Tags = {tag};
    Put(root / "corpus-cdx", "one_tag.cdx", cdx.Build());
    ib::CompactTag down = tag;
    down.Name = "DOWN";
    down.Descending = true;
    down.For = "NAME>\"A\"";
    down.PerNode = 8;
    cdx.Tags = {down};
    Put(root / "corpus-cdx", "descending_for.cdx", cdx.Build());

    ib::Bytes compact;
    tag.PerNode = 3;
    tag.Write(compact);
    Put(root / "corpus-idx", "compact.idx", compact);
    ib::Idx idx;
    idx.Keys = Sorted(kNames, 10);
    Put(root / "corpus-idx", "older.idx", idx.Build());

    ib::Ntx ntx;
    ntx.MostItems = 2;
    ntx.Name = "BYNAME";
    ntx.Keys = Sorted({kNames.begin(), kNames.begin() + 5}, 10); // a root and two leaves
    Put(root / "corpus-ntx", "text.ntx", ntx.Build());
    ib::Ntx negative;
    negative.KeyLength = 8;
    negative.Decimals = 2;
    for (double v : {-411.0, -3.0, 0.5, 99.99})
        negative.Keys.emplace_back(ib::NtxNumber(v, 8, 2),
                                   static_cast<std::uint32_t>(negative.Keys.size() + 1));
    Put(root / "corpus-ntx", "numbers.ntx", negative.Build());

    PutLoadSeed(root, "ndx", 0, true, false, ndx.Build());
    // Two tags of a leaf each, within the 4096 bytes the fuzzers' inputs grow to.
    text.PerNode = amount.PerNode = 8;
    mdx.Tags = {text, amount};
    PutLoadSeed(root, "mdx", 1, false, true, mdx.Build());
    PutLoadSeed(root, "mdx_no_tags", 1, true, true, ib::Mdx{}.Build());
    cdx.Tags = {down};
    PutLoadSeed(root, "cdx", 2, false, true, cdx.Build());
    PutLoadSeed(root, "idx", 3, false, false, compact);
    PutLoadSeed(root, "ntx", 4, true, false, negative.Build());
    return 0;
}
