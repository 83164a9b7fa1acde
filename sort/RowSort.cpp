#include "sort/RowSort.h"

#include "sort/CharWeights.h"
#include "sort/TextKeys.h"
#include "sort/ValueKeys.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>

// Each row gets one 64-bit key: its low bits hold the row's position in
// `rows` (as many bits as the rows need), the rest order it (the first key
// bytes of its text, the top of its number's bits, its day and second), so
// that one std::sort of the keys orders the rows and keeps ties in record
// order. Runs of equal keys are then sorted again by what follows, computed
// from the cells of just those rows; no row's text is kept but in a bounded
// scratch space.
namespace {

using Keys = std::vector<std::uint64_t>;

constexpr std::size_t kTickRows = 4096;

// Thrown when the caller asks the sort to stop: the one way out of every
// loop of it at once. The rows are only written back at the very end.
struct Stopped {};

struct Context {
    std::vector<std::uint32_t> &Rows;
    const std::function<std::string_view(std::uint32_t row)> &CellOf;
    const std::function<bool(int permille)> &Progress;
    bool Descending;
    int Shift;          // the bits that hold a position
    std::uint64_t Flip; // when descending, the others: greater first, positions still rising
    Keys K;

    Context(std::vector<std::uint32_t> &rows,
            const std::function<std::string_view(std::uint32_t row)> &cellOf,
            const std::function<bool(int permille)> &progress, bool descending)
        : Rows(rows), CellOf(cellOf), Progress(progress), Descending(descending),
          Shift(std::max(1, static_cast<int>(std::bit_width(rows.size() - 1)))),
          Flip(descending ? ~std::uint64_t{0} >> Shift : 0) {}

    int KeyBits() const { return 64 - Shift; }
    // What orders key k, as given (not inverted).
    std::uint64_t High(std::uint64_t k) const { return (k >> Shift) ^ Flip; }
    std::size_t Position(std::uint64_t k) const {
        return static_cast<std::size_t>(k & ((std::uint64_t{1} << Shift) - 1));
    }
    std::uint64_t Keyed(std::uint64_t k, std::uint64_t high) const {
        return (high ^ Flip) << Shift | Position(k);
    }
    // f(i, cell) for keys [begin, end) in turn while it returns true. The rows
    // lie anywhere in memory: a few cells ahead are asked for and their bytes
    // fetched first, so that their cache misses come together, not in turn.
    template <class F> void ForEachCell(std::size_t begin, std::size_t end, F f) const {
        constexpr std::size_t kAhead = 32;
        for (std::size_t b = begin; b < end; b += kAhead) {
            const std::size_t e = std::min(end, b + kAhead);
            for (std::size_t i = b; i < e; ++i) {
                const std::string_view s = CellOf(Rows[Position(K[i])]);
                __builtin_prefetch(s.data());
                __builtin_prefetch(s.data() + s.size());
            }
            for (std::size_t i = b; i < e; ++i)
                if (!f(i, CellOf(Rows[Position(K[i])]))) return;
        }
    }
    void Report(int permille) const {
        if (Progress && !Progress(permille)) throw Stopped{};
    }
    // Where the second passes stand at key k.
    int RefinedAt(std::size_t k) const {
        return 600 + static_cast<int>(390 * static_cast<std::uint64_t>(k) / K.size());
    }
    void Sort(std::size_t begin, std::size_t end) {
        std::sort(K.begin() + static_cast<std::ptrdiff_t>(begin),
                  K.begin() + static_cast<std::ptrdiff_t>(end));
    }
};

// Keys from what orders each row's cell first, sorted.
template <class First> void Fill(Context &c, First first) {
    const std::size_t n = c.Rows.size();
    c.K.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i % kTickRows == 0) c.Report(static_cast<int>(500 * static_cast<std::uint64_t>(i) / n));
        c.K[i] = c.Keyed(i, first(c.CellOf(c.Rows[i])));
    }
    c.Sort(0, n);
    c.Report(600);
}

// f(begin, end) for each run of two or more keys in [from, to) alike but for their positions.
template <class F> void ForEachRun(const Context &c, std::size_t from, std::size_t to, F f) {
    for (std::size_t b = from; b < to;) {
        std::size_t e = b + 1;
        while (e < to && (c.K[e] ^ c.K[b]) >> c.Shift == 0)
            ++e;
        if (e - b > 1) f(b, e);
        b = e;
    }
}

void WriteBack(Context &c) {
    for (std::uint64_t &k : c.K)
        k = c.Rows[c.Position(k)];
    for (std::size_t i = 0; i < c.K.size(); ++i)
        c.Rows[i] = static_cast<std::uint32_t>(c.K[i]);
}

// Numbers and dates: a 64-bit value of which the keys hold the top bits,
// and, where more than those are used, a second pass the rest.
template <class Key> void SortValues(Context &c, Key key, int bitsUsed) {
    Fill(c, [&](std::string_view s) { return key(s) >> c.Shift; });
    if (bitsUsed > c.KeyBits()) {
        const std::uint64_t rest = (std::uint64_t{1} << c.Shift) - 1;
        std::size_t ticks = 0;
        ForEachRun(c, 0, c.K.size(), [&](std::size_t b, std::size_t e) {
            if (c.High(c.K[b]) <= kNoValue >> c.Shift) return;
            c.ForEachCell(b, e, [&](std::size_t i, std::string_view cell) {
                c.K[i] = c.Keyed(c.K[i], key(cell) & rest);
                if (++ticks % kTickRows == 0) c.Report(c.RefinedAt(b));
                return true;
            });
            c.Sort(b, e);
        });
    }
}

// The length of the common start of a and b, which agree on their first `from` bytes.
std::size_t CommonPrefix(std::string_view a, std::string_view b, std::size_t from) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = std::min(from, n);
    if constexpr (std::endian::native == std::endian::little)
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x != y) return i + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
        }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// Texts: the keys hold their first key bytes. A run of equal ones is sorted
// by the key bytes that follow, as many of them as a bounded scratch space
// holds for its rows (mostly all); a run too large even for that, by the next
// few in the keys themselves. Either leaves runs that are still alike, which
// are sorted the same way in turn.
class TextSort {
  public:
    TextSort(Context &c, CodePage page)
        : C(c), Text(page), Width(std::min(kMostWidth, c.KeyBits() / 8)) {}

    void Run() {
        Fill(C, [&](std::string_view s) {
            return Text.Chunk(WithoutTrailingBlanks(s), 0, {}, 0, Width);
        });
        ForEachRun(C, 0, C.K.size(), [&](std::size_t b, std::size_t e) {
            const std::uint64_t chunk = C.High(C.K[b]);
            if (chunk == 0) return; // empty texts
            FPermille = C.RefinedAt(b);
            FPending.push_back(Ended(chunk)
                                   ? Span{b, e, 1, 0, {}, false}
                                   : Span{b, e, 0, static_cast<std::uint32_t>(Width), {}, false});
            while (!FPending.empty()) {
                const Span s = FPending.back();
                FPending.pop_back();
                if (s.Runs)
                    NextRun(s);
                else if (s.End - s.Begin <= kScratchRows)
                    SortByScratch(s);
                else
                    SortByKeys(s);
            }
        });
    }

  private:
    // Keys whose texts agree on their first `At` key bytes of the level, and
    // on their bytes before `From`; or, with Runs, keys sorted by those whose
    // runs of equal ones are still to be sorted by what follows.
    struct Span {
        std::size_t Begin, End;
        int Level;
        std::uint32_t At;
        TextKeys::Cursor From;
        bool Runs;
    };
    // A row's key bytes in the scratch space.
    struct Bytes {
        std::uint64_t Head; // the first eight, zeros past the end: most comparisons end there
        std::uint64_t Key;
        std::uint32_t Offset, Length;
    };
    static constexpr std::size_t kScratchRows = 1 << 15, kScratchBytes = 1 << 20;
    static constexpr int kMostWidth = 7;

    static bool Ended(std::uint64_t chunk) { return (chunk & 0xFF) == 0; }

    void Tick() {
        if (++FTicks % kTickRows == 0) C.Report(FPermille);
    }

    // What the texts of a span share: the first one's bytes are kept to find
    // how many bytes all of them begin with, and whether they are all alike.
    void Share(bool first, std::string_view cell, const Span &s) {
        if (first) {
            FFirst.assign(cell);
            FShared = cell.size();
            FSame = true;
            return;
        }
        const std::size_t common = CommonPrefix(FFirst, cell, s.From.Raw);
        FShared = std::min(FShared, common);
        FSame = FSame && common == FFirst.size() && cell.size() == FFirst.size();
    }

    // A span queued after another, which showed that its texts agree on the
    // bytes before `next` too.
    void Queue(std::size_t begin, std::size_t end, int level, std::uint32_t at,
               const TextKeys::Cursor &next) {
        FPending.push_back(
            {begin, end, level, std::max(at, level ? next.Chars : next.Key), next, false});
    }

    // Each text's next key bytes, as many as the scratch space has room for:
    // the level's from At on and, after the first level's, a zero and the
    // second level's, which settle the order where the first level ties.
    void SortByScratch(const Span &s) {
        const std::size_t width = std::max<std::size_t>(32, kScratchBytes / (s.End - s.Begin));
        FBytes.clear();
        FRows.clear();
        C.ForEachCell(s.Begin, s.End, [&](std::size_t i, std::string_view cell) {
            Tick();
            cell = WithoutTrailingBlanks(cell);
            Share(i == s.Begin, cell, s);
            const std::size_t offset = FBytes.size();
            if (s.Level == 0)
                Text.AppendBoth(cell, s.From, s.At, width, FBytes, FSecond);
            else
                Text.Append(cell, 1, s.From, s.At, width, FBytes);
            const std::size_t length = FBytes.size() - offset;
            unsigned char head[8] = {};
            std::memcpy(head, FBytes.data() + offset, std::min<std::size_t>(length, 8));
            std::uint64_t h = 0;
            for (unsigned char b : head)
                h = h << 8 | b;
            FRows.push_back({h, C.K[i], static_cast<std::uint32_t>(offset),
                             static_cast<std::uint32_t>(length)});
            return true;
        });
        if (FSame) return; // one text throughout: a tie
        auto bytesOf = [&](const Bytes &x) {
            return std::string_view(FBytes.data() + x.Offset, x.Length);
        };
        std::sort(FRows.begin(), FRows.end(), [&](const Bytes &x, const Bytes &y) {
            if (x.Head != y.Head) return C.Descending ? x.Head > y.Head : x.Head < y.Head;
            // Past equal heads a shorter key has ended where the other holds zeros.
            int order = bytesOf(x)
                            .substr(std::min<std::size_t>(8, x.Length))
                            .compare(bytesOf(y).substr(std::min<std::size_t>(8, y.Length)));
            if (order == 0) order = (x.Length > y.Length) - (x.Length < y.Length);
            if (order != 0) return C.Descending ? order > 0 : order < 0;
            return C.Position(x.Key) < C.Position(y.Key);
        });
        for (std::size_t i = 0; i < FRows.size(); ++i)
            C.K[s.Begin + i] = FRows[i].Key;
        // Rows alike in all the bytes there was room for go on past them.
        const TextKeys::Cursor next = Text.Advance(FFirst, s.From, FShared);
        for (std::size_t b = 0, e; b < FRows.size(); b = e) {
            const std::string_view w = bytesOf(FRows[b]);
            for (e = b + 1; e < FRows.size() && bytesOf(FRows[e]) == w;)
                ++e;
            if (e - b < 2 || w.size() < width) continue;
            const std::size_t zero = s.Level == 0 ? w.find('\0') : std::string_view::npos;
            if (zero == std::string_view::npos)
                Queue(s.Begin + b, s.Begin + e, s.Level, s.At + static_cast<std::uint32_t>(width),
                      next);
            else
                Queue(s.Begin + b, s.Begin + e, 1,
                      s.From.Chars + static_cast<std::uint32_t>(width - zero - 1), next);
        }
    }

    // Too many rows for the scratch space: the next key bytes in the keys.
    // Where the texts all agree on more than those (alike but for letter case,
    // say), the keys stay as they are and the span goes on past what they share.
    void SortByKeys(const Span &s) {
        constexpr std::size_t kLook = 48;
        static_assert(kLook >= kMostWidth, "a key's bytes are taken from those looked at");
        std::size_t common = kLook; // key bytes from At on that all the texts share
        bool sameLength = true;
        C.ForEachCell(s.Begin, s.End, [&](std::size_t i, std::string_view cell) {
            Tick();
            cell = WithoutTrailingBlanks(cell);
            Share(i == s.Begin, cell, s);
            FBytes.clear();
            Text.Append(cell, s.Level, s.From, s.At, kLook, FBytes);
            if (i == s.Begin) FFirstKey = FBytes;
            common = std::min(common, CommonPrefix(FFirstKey, FBytes, 0));
            sameLength = sameLength && FBytes.size() == FFirstKey.size();
            std::uint64_t chunk = 0;
            for (std::size_t j = 0; j < static_cast<std::size_t>(Width); ++j)
                chunk =
                    chunk << 8 | (j < FBytes.size() ? static_cast<unsigned char>(FBytes[j]) : 0u);
            C.K[i] = C.Keyed(C.K[i], chunk);
            return true;
        });
        if (FSame) return;
        const TextKeys::Cursor next = Text.Advance(FFirst, s.From, FShared);
        if (common >= static_cast<std::size_t>(Width)) {
            // The level's keys all alike to their end, or alike so far.
            if (sameLength && common == FFirstKey.size() && common < kLook) {
                if (s.Level == 0) Queue(s.Begin, s.End, 1, s.From.Chars, next);
            } else {
                Queue(s.Begin, s.End, s.Level, s.At + static_cast<std::uint32_t>(common), next);
            }
            return;
        }
        C.Sort(s.Begin, s.End);
        // Its runs are taken one at a time: there may be as many as half its rows.
        FPending.push_back(
            {s.Begin, s.End, s.Level, s.At + static_cast<std::uint32_t>(Width), next, true});
    }

    // The first run of a span sorted by its keys; the rest after it.
    void NextRun(const Span &s) {
        for (std::size_t b = s.Begin, e; b < s.End; b = e) {
            for (e = b + 1; e < s.End && (C.K[e] ^ C.K[b]) >> C.Shift == 0;)
                ++e;
            if (e - b < 2) continue;
            if (e < s.End) FPending.push_back({e, s.End, s.Level, s.At, s.From, true});
            if (!Ended(C.High(C.K[b])))
                Queue(b, e, s.Level, s.At, s.From);
            else if (s.Level == 0)
                Queue(b, e, 1, 0, s.From);
            return;
        }
    }

    Context &C;
    const TextKeys Text;
    const int Width; // key bytes a key holds
    std::vector<Span> FPending;
    std::string FFirst, FFirstKey, FBytes, FSecond;
    std::size_t FShared = 0;
    bool FSame = true;
    std::vector<Bytes> FRows;
    std::size_t FTicks = 0;
    int FPermille = 0;
};

} // namespace

bool SortRows(std::vector<std::uint32_t> &rows, SortKind kind, CodePage page, bool descending,
              SortSeparators separators,
              const std::function<std::string_view(std::uint32_t row)> &cellOf,
              const std::function<bool(int permille)> &progress) {
    if (rows.empty()) return !progress || progress(1000);
    Context c(rows, cellOf, progress, descending);
    try {
        switch (kind) {
        case SortKind::Text:
            TextSort(c, page).Run();
            break;
        case SortKind::Number:
            SortValues(
                c, [&](std::string_view s) { return NumberKey(s, separators); }, 64);
            break;
        case SortKind::Date:
            SortValues(c, DateKey, kDateBits);
            break;
        }
        // The last word comes before the rows are written back, so that a
        // stop leaves them as given.
        c.Report(1000);
    } catch (const Stopped &) {
        return false;
    }
    WriteBack(c);
    return true;
}
