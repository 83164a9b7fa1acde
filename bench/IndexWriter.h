// Writes the index of a generated table as a stream: an NDX of one key, or a
// compound CDX of several tags, from keys sorted in memory. Only a list of
// each level's nodes is kept, so that ten million keys need no file image.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace index_writer {

// The keys of one column: record r's key at Bytes + (r - 1) * Length.
struct KeyColumn {
    const char *Bytes;
    std::size_t Length;
    std::uint32_t Records;
    // Record numbers in key order, ties by record number.
    std::vector<std::uint32_t> Sorted() const {
        std::vector<std::uint32_t> order(Records);
        for (std::uint32_t i = 0; i < Records; ++i)
            order[i] = i + 1;
        std::stable_sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
            return std::memcmp(Key(a), Key(b), Length) < 0;
        });
        return order;
    }
    const char *Key(std::uint32_t r) const { return Bytes + (r - 1) * Length; }
};

class PageFile {
  public:
    explicit PageFile(std::FILE *f) : FFile(f) {}
    // Appends a page; its offset.
    std::uint32_t Append(const std::vector<std::uint8_t> &page) {
        const std::uint32_t at = FEnd;
        FOk = FOk && std::fseek(FFile, at, SEEK_SET) == 0 &&
              std::fwrite(page.data(), 1, page.size(), FFile) == page.size();
        FEnd += static_cast<std::uint32_t>(page.size());
        return at;
    }
    void Reserve(std::uint32_t n) { FEnd += n; }
    std::uint32_t End() const { return FEnd; }
    void WriteAt(std::uint32_t at, const void *bytes, std::size_t n) {
        FOk = FOk && std::fseek(FFile, at, SEEK_SET) == 0 && std::fwrite(bytes, 1, n, FFile) == n;
    }
    bool Ok() const { return FOk; }

  private:
    std::FILE *FFile;
    std::uint32_t FEnd = 0;
    bool FOk = true;
};

inline void Le16(std::vector<std::uint8_t> &b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v), b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Le32(std::vector<std::uint8_t> &b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void Be32(std::vector<std::uint8_t> &b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A node written: where, and the record whose key is the last below it.
struct Node {
    std::uint32_t At, LastRecord;
};

// Writes branches over a level until one node is left; write(children)
// gives a branch's offset.
template <class Write> Node Up(std::vector<Node> level, std::size_t fanout, Write write) {
    while (level.size() > 1) {
        std::vector<Node> up;
        for (std::size_t i = 0; i < level.size(); i += fanout) {
            const std::vector<Node> c(level.begin() + i,
                                      level.begin() + std::min(i + fanout, level.size()));
            up.push_back({write(c), c.back().LastRecord});
        }
        level.swap(up);
    }
    return level.front();
}

// dBase III NDX: full leaves of 512 bytes, branches of one child more than keys.
inline bool WriteNdx(std::FILE *f, const std::string &expression, const KeyColumn &keys) {
    PageFile out(f);
    out.Reserve(512);
    const std::vector<std::uint32_t> order = keys.Sorted();
    const std::uint32_t group = static_cast<std::uint32_t>((keys.Length + 8 + 3) / 4 * 4);
    const std::size_t most = (512 - 4) / group - 1; // room for a branch's last pointer
    std::vector<Node> leaves;
    std::vector<std::uint8_t> page(512);
    for (std::size_t i = 0; i < order.size() || leaves.empty(); i += most) {
        std::fill(page.begin(), page.end(), 0);
        const std::size_t n = std::min(most, order.size() - std::min(i, order.size()));
        Le32(page, 0, static_cast<std::uint32_t>(n));
        for (std::size_t k = 0; k < n; ++k) {
            Le32(page, 4 + k * group + 4, order[i + k]);
            std::memcpy(page.data() + 4 + k * group + 8, keys.Key(order[i + k]), keys.Length);
        }
        leaves.push_back({out.Append(page) / 512, n ? order[i + n - 1] : 0});
        if (order.empty()) break;
    }
    const Node root = Up(leaves, most + 1, [&](const std::vector<Node> &c) {
        std::fill(page.begin(), page.end(), 0);
        Le32(page, 0, static_cast<std::uint32_t>(c.size() - 1));
        for (std::size_t k = 0; k < c.size(); ++k) {
            Le32(page, 4 + k * group, c[k].At);
            if (k + 1 < c.size())
                std::memcpy(page.data() + 4 + k * group + 8, keys.Key(c[k].LastRecord),
                            keys.Length);
        }
        return out.Append(page) / 512;
    });
    std::vector<std::uint8_t> h(512);
    Le32(h, 0, root.At);
    Le32(h, 4, out.End() / 512);
    Le16(h, 12, static_cast<std::uint32_t>(keys.Length));
    Le16(h, 14, static_cast<std::uint32_t>(most));
    Le16(h, 18, group);
    std::memcpy(h.data() + 24, expression.data(), expression.size());
    out.WriteAt(0, h.data(), h.size());
    return out.Ok();
}

struct CdxTag {
    std::string Name, Expression;
    const KeyColumn *Keys;
    bool Descending = false;
};

namespace detail {

// One compact tag of n keys, the k-th in order keyAt(k) of `len` bytes with
// record number recAt(k): its 1024-byte header (at headerAt, or appended),
// its leaves packed as full as they go, then its branches; the header's offset.
template <class KeyAt, class RecAt>
std::uint32_t WriteCompact(PageFile &out, const std::string &expression, std::size_t len,
                           std::size_t n, KeyAt keyAt, RecAt recAt, bool descending,
                           std::uint8_t flags, std::uint32_t headerAt = UINT32_MAX) {
    const std::uint32_t header = headerAt == UINT32_MAX ? out.End() : headerAt;
    if (headerAt == UINT32_MAX) out.Reserve(1024);
    constexpr unsigned recBits = 32, width = 6; // record numbers (and offsets) of any size
    std::vector<Node> leaves;                   // LastRecord: the last key's place in order
    std::vector<std::uint8_t> page(512);
    std::size_t i = 0;
    do {
        std::fill(page.begin(), page.end(), 0);
        std::string prev(len, ' ');
        std::size_t end = 512, count = 0;
        for (; i < n; ++i, ++count) {
            const char *key = keyAt(i);
            std::size_t dup = 0, trail = 0;
            while (dup < len && key[dup] == prev[dup])
                ++dup;
            while (trail < len - dup && key[len - 1 - trail] == ' ')
                ++trail;
            const std::size_t fresh = len - dup - trail;
            if (24 + (count + 1) * width + fresh > end) break;
            end -= fresh;
            std::memcpy(page.data() + end, key + dup, fresh);
            const std::uint64_t v =
                recAt(i) | std::uint64_t{dup} << recBits | std::uint64_t{trail} << (recBits + 8);
            for (unsigned b = 0; b < width; ++b)
                page[24 + count * width + b] = static_cast<std::uint8_t>(v >> (8 * b));
            prev.assign(key, len);
        }
        const std::uint32_t at = out.End();
        Le16(page, 0, 2);
        Le16(page, 2, static_cast<std::uint32_t>(count));
        Le32(page, 4, leaves.empty() ? 0xFFFFFFFFu : at - 512);
        Le32(page, 8, i < n ? at + 512 : 0xFFFFFFFFu);
        Le16(page, 12, static_cast<std::uint32_t>(end - 24 - count * width));
        Le32(page, 14, 0xFFFFFFFFu);
        page[18] = page[19] = 0xFF;
        page[20] = recBits;
        page[21] = page[22] = 8;
        page[23] = width;
        out.Append(page);
        leaves.push_back({at, static_cast<std::uint32_t>(count ? i - 1 : UINT32_MAX)});
    } while (i < n);
    const std::size_t fanout = (512 - 12) / (len + 8);
    const Node root = Up(leaves, fanout, [&](const std::vector<Node> &c) {
        std::fill(page.begin(), page.end(), 0);
        Le16(page, 2, static_cast<std::uint32_t>(c.size()));
        Le32(page, 4, 0xFFFFFFFFu);
        Le32(page, 8, 0xFFFFFFFFu);
        for (std::size_t k = 0; k < c.size(); ++k) {
            const std::size_t e = 12 + k * (len + 8);
            std::memcpy(page.data() + e, keyAt(c[k].LastRecord), len);
            Be32(page, e + len, recAt(c[k].LastRecord));
            Be32(page, e + len + 4, c[k].At);
        }
        return out.Append(page);
    });
    const std::uint8_t rootMark[1] = {static_cast<std::uint8_t>(leaves.size() == 1 ? 3 : 1)};
    out.WriteAt(root.At, rootMark, 1);
    std::vector<std::uint8_t> h(1024);
    Le32(h, 0, root.At);
    Le32(h, 4, 0xFFFFFFFFu);
    Le16(h, 12, static_cast<std::uint32_t>(len));
    h[14] = static_cast<std::uint8_t>(0x20 | flags);
    h[15] = 1;
    Le16(h, 502, descending ? 1 : 0);
    Le16(h, 510, static_cast<std::uint32_t>(expression.size() + 1));
    std::memcpy(h.data() + 512, expression.data(), expression.size());
    out.WriteAt(header, h.data(), h.size());
    return header;
}

} // namespace detail

// A compound CDX: the tag directory's header at 0, each tag, then the
// directory's leaf of the tags' names, whose record numbers are the offsets
// of their headers.
inline bool WriteCdx(std::FILE *f, const std::vector<CdxTag> &tags) {
    PageFile out(f);
    out.Reserve(1024);
    std::vector<std::pair<std::string, std::uint32_t>> directory;
    for (const CdxTag &t : tags) {
        const KeyColumn &keys = *t.Keys;
        const std::vector<std::uint32_t> order = keys.Sorted();
        const std::uint32_t at = detail::WriteCompact(
            out, t.Expression, keys.Length, order.size(),
            [&](std::size_t k) { return keys.Key(order[k]); },
            [&](std::size_t k) { return order[k]; }, t.Descending, 0);
        std::string name = t.Name;
        name.resize(10, ' ');
        directory.emplace_back(name, at);
    }
    std::sort(directory.begin(), directory.end());
    detail::WriteCompact(
        out, "", 10, directory.size(), [&](std::size_t k) { return directory[k].first.data(); },
        [&](std::size_t k) { return directory[k].second; }, false, 0xC0, 0);
    return out.Ok();
}

} // namespace index_writer
