// Writes a dBase III table with DOS Cyrillic (OEM) text and raw binary fields,
// the input of the reader benchmarks and the demonstration table in samples/.
//
//   dbfgen OUT.dbf [--records N] [--deleted-every K] [--seed S] [--sample]
//                  [--memo dbt|fpt] [--memo-bytes N] [--vfp]
//
// With --vfp the table is a Visual FoxPro one (version 0x30, the 263-byte
// database link after the fields) with the same fields and text, four of
// them typed: B4 an integer (I), B8 a double (B), QTY a currency (Y) and
// BORN a date-time (T).
//
// With --memo the records end in a 10-byte memo field, and the memo file is
// written beside the table (OUT with .dbt or .fpt): OEM text of about
// --memo-bytes bytes a memo (200 by default) in lines ended by CR LF.
//
// With --index the table's index is written beside it (OUT with .ndx or
// .cdx): ndx, an NDX keyed on NAME; cdx, a structural CDX with a tag on
// NAME; cdx16, a structural CDX of 16 tags, the eight text columns each
// ascending and descending. The header then says it has a structural index.
//
// The output depends only on the options: a fixed-seed generator and a fixed
// header date make it byte-for-byte reproducible.
#include "IndexWriter.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

static_assert(std::endian::native == std::endian::little, "raw fields are stored little-endian");

namespace {

// One Unicode code point to its byte in the DOS Cyrillic page with the
// Ukrainian letters at 0xF2..0xF9; 0 when the page has no such character.
unsigned char OemByte(char32_t c) {
    if (c < 0x80) return static_cast<unsigned char>(c);
    if (c >= 0x410 && c <= 0x43F) return static_cast<unsigned char>(0x80 + (c - 0x410));
    if (c >= 0x440 && c <= 0x44F) return static_cast<unsigned char>(0xE0 + (c - 0x440));
    switch (c) {
    case U'Ё':
        return 0xF0;
    case U'ё':
        return 0xF1;
    case U'Ґ':
        return 0xF2;
    case U'ґ':
        return 0xF3;
    case U'Є':
        return 0xF4;
    case U'є':
        return 0xF5;
    case U'І':
        return 0xF6;
    case U'і':
        return 0xF7;
    case U'Ї':
        return 0xF8;
    case U'ї':
        return 0xF9;
    case U'┌':
        return 0xDA;
    case U'─':
        return 0xC4;
    case U'┐':
        return 0xBF;
    case U'│':
        return 0xB3;
    case U'└':
        return 0xC0;
    case U'┘':
        return 0xD9;
    case U'┬':
        return 0xC2;
    case U'┴':
        return 0xC1;
    case U'┼':
        return 0xC5;
    case U'╔':
        return 0xC9;
    case U'═':
        return 0xCD;
    case U'╗':
        return 0xBB;
    case U'║':
        return 0xBA;
    case U'╚':
        return 0xC8;
    case U'╝':
        return 0xBC;
    case U'░':
        return 0xB0;
    case U'▒':
        return 0xB1;
    case U'▓':
        return 0xB2;
    case U'█':
        return 0xDB;
    case U'№':
        return 0xFC;
    default:
        return 0;
    }
}

// The word lists are written here in UTF-8 and stored in OEM bytes; a
// character outside the page is a mistake in this file, so it stops the run.
std::string ToOem(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = len == 1 ? b : b & (0x3F >> (len - 1));
        for (int k = 1; k < len && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        const unsigned char o = OemByte(c);
        if (o == 0) {
            std::fprintf(stderr, "dbfgen: no OEM byte for U+%04X\n", static_cast<unsigned>(c));
            std::exit(2);
        }
        out.push_back(static_cast<char>(o));
        i += static_cast<std::size_t>(len);
    }
    return out;
}

std::vector<std::string> ToOem(std::initializer_list<std::string_view> words) {
    std::vector<std::string> out;
    for (std::string_view w : words)
        out.push_back(ToOem(w));
    return out;
}

struct Words {
    std::vector<std::string> surnames = ToOem(
        {"Шевченко", "Ковальчук", "Бондаренко", "Ткаченко", "Кравець",  "Олійник", "Ґудзь",
         "Їжакевич", "Євтушенко", "Іваненко",   "Мельник",  "Петренко", "Савчук",  "Кузьменко",
         "Лисенко",  "Гнатюк",    "Зінченко",   "Федорів",  "Ярошенко", "Соловей"});
    // Given names and patronymics by gender, so that the full names read right.
    std::array<std::vector<std::string>, 2> given{
        ToOem({"Тарас", "Ігор", "Євген", "Юрій", "Олександр", "Дмитро", "Анатолій", "Сергій"}),
        ToOem({"Олена", "Ївга", "Ганна", "Ґлорія", "Марія", "Наталія", "Ірина", "Мар'яна"})};
    std::array<std::vector<std::string>, 2> patronymics{
        ToOem({"Григорович", "Петрович", "Олексійович", "Миколайович", "Іванович"}),
        ToOem({"Іванівна", "Євгенівна", "Юріївна", "Андріївна", "Ґеннадіївна"})};
    std::vector<std::string> latin =
        ToOem({"Smith John", "Mueller Anna", "O'Brien Kate", "Garcia Luis", "Novak Petr"});
    std::vector<std::string> cities =
        ToOem({"Київ", "Львів", "Харків", "Одеса", "Дніпро", "Житомир", "Ізмаїл", "Ірпінь",
               "Чернігів", "Ужгород", "Москва", "Мінськ", "Тернопіль", "Біла Церква"});
    std::vector<std::string> notes =
        ToOem({"Оплачено готівкою", "Борг погашено", "Повторний запит", "Чекає на підпис",
               "Ґрунтова дорога, їхати обережно", "Є знижка 5%", "Дзвонити після 18:00",
               "Rechnung Nr. 42", "Кв. №17, під'їзд 2"});
    std::vector<std::string> streets =
        ToOem({"вул. Шевченка", "просп. Перемоги", "вул. Їжакевича", "вул. Ґалаґана", "пл. Ринок",
               "вул. Європейська", "пров. Тихий", "вул. Ірпінська"});
    std::string frame = ToOem("┌────┬────┐│ ║═╔╗╚╝ │└────┴────┘░▒▓█");
};

// splitmix64: small, fast and the same on every platform.
struct Rng {
    std::uint64_t s;
    std::uint64_t Next() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }
    const std::string &Pick(const std::vector<std::string> &v) {
        return v[Below(static_cast<std::uint32_t>(v.size()))];
    }
};

struct FieldDef {
    const char *name;
    char type;
    std::uint8_t size, decimals;
};

enum Field { NAME, CITY, AMOUNT, BORN, B1, B2, B4, B8, NOTE, QTY, FLAG, ADDR, kFieldCount };
constexpr std::array<FieldDef, kFieldCount> kFields{{
    {"NAME", 'C', 30, 0},
    {"CITY", 'C', 20, 0},
    {"AMOUNT", 'N', 12, 2},
    {"BORN", 'D', 8, 0},
    {"B1", 'C', 1, 0},
    {"B2", 'C', 2, 0},
    {"B4", 'C', 4, 0},
    {"B8", 'C', 8, 0},
    {"NOTE", 'C', 40, 0},
    {"QTY", 'N', 8, 0},
    {"FLAG", 'L', 1, 0},
    {"ADDR", 'C', 26, 0},
}};

constexpr std::array<int, kFieldCount> Offsets() {
    std::array<int, kFieldCount> off{};
    int at = 1; // after the deletion byte
    for (int i = 0; i < kFieldCount; ++i)
        off[i] = at, at += kFields[i].size;
    return off;
}
constexpr auto kOffset = Offsets();
constexpr int kRecordSize = kOffset[kFieldCount - 1] + kFields[kFieldCount - 1].size;
static_assert(kRecordSize == 161);

// Text left-aligned and cut to the field; the rest blanks, or NULs as some
// writers leave them.
void PutText(char *rec, Field f, std::string_view s, char pad = ' ') {
    const std::size_t size = kFields[f].size;
    const std::size_t n = std::min(s.size(), size);
    std::memcpy(rec + kOffset[f], s.data(), n);
    std::memset(rec + kOffset[f] + n, pad, size - n);
}

// A number stored as right-aligned text with the field's decimals, value
// given in units of its last digit.
void PutNumber(char *rec, Field f, std::int64_t scaled) {
    const int size = kFields[f].size, dec = kFields[f].decimals;
    char *p = rec + kOffset[f] + size;
    std::uint64_t v = scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : scaled;
    int digits = 0;
    do {
        if (dec > 0 && digits == dec) *--p = '.';
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
        ++digits;
    } while (v != 0 || digits <= dec);
    if (scaled < 0) *--p = '-';
    std::memset(rec + kOffset[f], ' ', static_cast<std::size_t>(p - (rec + kOffset[f])));
}

template <class T> void PutRaw(char *rec, Field f, T value) {
    static_assert(sizeof(T) <= 8);
    std::memcpy(rec + kOffset[f], &value, sizeof value);
}

void PutDate(char *rec, Rng &rng) {
    char *p = rec + kOffset[BORN];
    if (rng.Below(50) == 0) return PutText(rec, BORN, ""); // an unknown date stays blank
    const unsigned y = 1930 + rng.Below(76), m = 1 + rng.Below(12), d = 1 + rng.Below(28);
    const unsigned parts[8] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10,
                               m / 10,   m % 10,       d / 10,      d % 10};
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<char>('0' + parts[i]);
}

void FillRecord(char *rec, Rng &rng, const Words &w) {
    std::string name;
    if (rng.Below(20) == 0) {
        name = rng.Pick(w.latin);
    } else {
        const std::uint32_t g = rng.Below(2);
        name = rng.Pick(w.surnames) + ' ' + rng.Pick(w.given[g]) + ' ' + rng.Pick(w.patronymics[g]);
    }
    PutText(rec, NAME, name);
    PutText(rec, CITY, rng.Pick(w.cities));
    PutNumber(rec, AMOUNT, static_cast<std::int64_t>(rng.Below(2'000'000'00)) - 10'000'00);
    PutDate(rec, rng);
    const std::uint64_t raw = rng.Next();
    PutRaw(rec, B1, static_cast<std::uint8_t>(raw));
    PutRaw(rec, B2, static_cast<std::uint16_t>(raw >> 8));
    PutRaw(rec, B4, static_cast<std::int32_t>(raw >> 24));
    PutRaw(rec, B8, static_cast<double>(static_cast<std::int32_t>(raw >> 32)) / 64.0);
    switch (rng.Below(4)) {
    case 0:
        PutText(rec, NOTE, "");
        break;
    case 1:
        PutText(rec, NOTE, rng.Pick(w.notes), '\0');
        break;
    default:
        PutText(rec, NOTE, rng.Pick(w.notes));
        break;
    }
    PutNumber(rec, QTY, rng.Below(100'000));
    rec[kOffset[FLAG]] = "TFYN?"[rng.Below(5)];
    const std::string addr = rng.Pick(w.streets) + ", " + std::to_string(1 + rng.Below(150));
    PutText(rec, ADDR, addr);
}

// The demonstration table shows the raw fields' limits rather than noise.
void SampleValues(char *rec, std::int64_t i, const Words &w) {
    static constexpr std::uint8_t b1[] = {255, 0, 1, 127, 128, 42};
    static constexpr std::uint16_t b2[] = {65535, 0, 1, 256, 32768, 1000, 4660};
    static constexpr std::int32_t b4[] = {-1,
                                          0,
                                          1,
                                          std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max(),
                                          123456,
                                          -654321,
                                          1000000};
    static constexpr double b8[] = {1234.5, 0.0, -0.25, 3.141592653589793, 1e300, -1e-300, 100.0};
    PutRaw(rec, B1, b1[i % std::size(b1)]);
    PutRaw(rec, B2, b2[i % std::size(b2)]);
    PutRaw(rec, B4, b4[i % std::size(b4)]);
    PutRaw(rec, B8, b8[i % std::size(b8)]);
    if (i == 4) PutRaw(rec, B8, ~std::uint64_t{0}); // all bits set: a NaN
    if (i == 5) PutText(rec, NOTE, w.frame);
    if (i == 0) PutText(rec, NAME, ToOem("Ґудзь Ївга Євгенівна"));
    if (i == 1) PutText(rec, NAME, ToOem("ІВАНЕНКО-ЇЖАКЕВИЧ ҐЛОРІЯ Є. Ю.")); // fills all 30
}

enum class Memo { None, Dbt, Fpt };
constexpr int kMemoFieldSize = 10;

constexpr int kVfpLink = 263; // the database link after the terminator

int ExtraSize(Memo memo) {
    return memo != Memo::None ? kMemoFieldSize : 0;
}

std::string Header(std::int64_t records, bool sample, Memo memo, bool vfp) {
    const int fields = kFieldCount + (memo != Memo::None);
    std::string h(32 + 32 * fields + 1 + (vfp ? kVfpLink : 0), '\0');
    // dBase III with a .dbt, FoxPro with an .fpt: the version byte tells
    // readers which memo file to look for.
    h[0] = static_cast<char>(vfp                 ? 0x30
                             : memo == Memo::Dbt ? 0x83
                             : memo == Memo::Fpt ? 0xF5
                                                 : 0x03);
    h[1] = 124, h[2] = 1, h[3] = 15; // last update 2024-01-15
    const auto count = static_cast<std::int32_t>(records);
    const auto headerSize = static_cast<std::uint16_t>(h.size());
    const auto recordSize = static_cast<std::uint16_t>(kRecordSize + ExtraSize(memo));
    std::memcpy(&h[4], &count, 4);
    std::memcpy(&h[8], &headerSize, 2);
    std::memcpy(&h[10], &recordSize, 2);
    h[29] = 0x26; // code page mark: DOS Cyrillic, for readers that look for one
    auto describe = [&](int i, std::string_view name, char type, int size, int decimals) {
        char *d = &h[32 + 32 * i];
        std::memcpy(d, name.data(), name.size());
        d[11] = type;
        d[16] = static_cast<char>(size);
        d[17] = static_cast<char>(decimals);
    };
    for (int i = 0; i < kFieldCount; ++i) {
        std::string name = kFields[i].name;
        if (sample && i == NOTE) name = "note"; // a reader must not rely on capitals
        char type = kFields[i].type;
        if (vfp && i == B4) type = 'I';
        if (vfp && i == B8) type = 'B';
        if (vfp && i == QTY) type = 'Y';
        if (vfp && i == BORN) type = 'T';
        describe(i, name, type, kFields[i].size, kFields[i].decimals);
    }
    if (memo != Memo::None) describe(kFieldCount, "MEMO", 'M', kMemoFieldSize, 0);
    h[32 + 32 * fields] = 0x0D;
    return h;
}

// A currency of up to a million in ten-thousandths, and a date-time from the
// 1970s to the 2020s.
void PutVfpValues(char *rec, Rng &rng) {
    const std::int64_t price =
        static_cast<std::int64_t>(rng.Below(2'000'000'000)) * 10 - 1'000'000'000;
    const std::int32_t day = 2'440'588 + static_cast<std::int32_t>(rng.Below(20'000));
    const std::int32_t ms = static_cast<std::int32_t>(rng.Below(86'400'000));
    std::memcpy(rec + kOffset[QTY], &price, 8);
    std::memcpy(rec + kOffset[BORN], &day, 4);
    std::memcpy(rec + kOffset[BORN] + 4, &ms, 4);
}

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

// About `bytes` of OEM text in lines of a few words, each ended by CR LF.
void MemoText(std::string &text, std::size_t bytes, Rng &rng, const Words &w) {
    text.clear();
    while (text.size() < bytes) {
        switch (rng.Below(4)) {
        case 0:
            text += rng.Pick(w.notes);
            break;
        case 1:
            text += rng.Pick(w.surnames) + ' ' + rng.Pick(w.given[rng.Below(2)]);
            break;
        case 2:
            text += rng.Pick(w.streets) + ", " + std::to_string(1 + rng.Below(150));
            break;
        default:
            text += rng.Pick(w.cities);
            break;
        }
        text += rng.Below(3) == 0 ? "\r\n" : ". ";
    }
}

// Writes memos one after the other into a .dbt of dBase III (512-byte blocks,
// each text ended by 1A 1A) or an .fpt (64-byte blocks, a big-endian type
// and length before each text), and gives the block number of each.
class MemoWriter {
  public:
    MemoWriter(std::FILE *f, Memo kind)
        : FFile(f), FKind(kind), FBlockSize(kind == Memo::Dbt ? 512 : 64) {
        FNext = 512 / FBlockSize; // the header takes the first 512 bytes
        FOk = std::fseek(f, 512, SEEK_SET) == 0;
    }

    std::uint32_t Put(const std::string &text) {
        const std::uint32_t block = FNext;
        std::string out;
        if (FKind == Memo::Fpt) {
            const std::uint32_t type = 1, length = static_cast<std::uint32_t>(text.size());
            for (std::uint32_t v : {type, length})
                for (int k = 3; k >= 0; --k)
                    out.push_back(static_cast<char>(v >> (8 * k)));
            out += text;
        } else {
            out = text + "\x1A\x1A";
        }
        out.resize((out.size() + FBlockSize - 1) / FBlockSize * FBlockSize, '\0');
        FOk = FOk && std::fwrite(out.data(), 1, out.size(), FFile) == out.size();
        FNext += static_cast<std::uint32_t>(out.size() / FBlockSize);
        return block;
    }

    // The header: the next free block, and for the .fpt its block size.
    bool Finish() {
        unsigned char h[8] = {};
        if (FKind == Memo::Fpt) {
            for (int k = 0; k < 4; ++k)
                h[k] = static_cast<unsigned char>(FNext >> (8 * (3 - k)));
            h[6] = static_cast<unsigned char>(FBlockSize >> 8),
            h[7] = static_cast<unsigned char>(FBlockSize);
        } else {
            std::memcpy(h, &FNext, 4);
        }
        FOk = FOk && std::fseek(FFile, 0, SEEK_SET) == 0 && std::fwrite(h, 1, 8, FFile) == 8;
        if (FKind == Memo::Dbt)
            FOk = FOk && std::fseek(FFile, 16, SEEK_SET) == 0 && std::fputc(0x03, FFile) != EOF;
        return FOk;
    }

  private:
    std::FILE *FFile;
    Memo FKind;
    std::uint32_t FBlockSize, FNext;
    bool FOk;
};

// The memo file's name: the table's with its extension replaced.
std::string MemoPath(const char *table, Memo kind) {
    std::string path = table;
    const auto slash = path.rfind('/'), dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
    return path + (kind == Memo::Dbt ? ".dbt" : ".fpt");
}

struct Options {
    const char *out = nullptr;
    std::optional<std::int64_t> records, deletedEvery;
    std::uint64_t seed = 1;
    bool sample = false;
    Memo memo = Memo::None;
    std::int64_t memoBytes = 200;
    bool vfp = false;
    std::string index; // "", ndx, cdx or cdx16
};

// Writes the index --index asks for beside the table.
int WriteIndex(const Options &o, const std::vector<Field> &keyed,
               const std::vector<std::string> &columns, std::int64_t records) {
    std::string path = o.out;
    const auto slash = path.rfind('/'), dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
    path += o.index == "ndx" ? ".ndx" : ".cdx";
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        std::perror(path.c_str());
        return 1;
    }
    std::vector<index_writer::KeyColumn> keys;
    for (std::size_t c = 0; c < keyed.size(); ++c)
        keys.push_back(
            {columns[c].data(), kFields[keyed[c]].size, static_cast<std::uint32_t>(records)});
    bool ok = false;
    if (o.index == "ndx") {
        ok = index_writer::WriteNdx(f.get(), "NAME", keys[0]);
    } else {
        std::vector<index_writer::CdxTag> tags;
        for (std::size_t c = 0; c < keyed.size(); ++c) {
            const std::string name = kFields[keyed[c]].name;
            tags.push_back({name, name, &keys[c], false});
            if (o.index == "cdx16") tags.push_back({name + "_D", name, &keys[c], true});
        }
        ok = index_writer::WriteCdx(f.get(), tags);
    }
    ok = std::fclose(f.release()) == 0 && ok;
    if (!ok) {
        std::perror(path.c_str());
        return 1;
    }
    return 0;
}

bool ParseNumber(const char *s, std::int64_t &v) {
    const char *end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, v);
    return ec == std::errc{} && p == end && v >= 0;
}

bool ParseArgs(int argc, char **argv, Options &o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        std::int64_t v = 0;
        const bool hasValue = i + 1 < argc && ParseNumber(argv[i + 1], v);
        if (a == "--sample")
            o.sample = true;
        else if (a == "--vfp")
            o.vfp = true;
        else if (a == "--memo" && i + 1 < argc &&
                 (argv[i + 1] == std::string_view("dbt") || argv[i + 1] == std::string_view("fpt")))
            o.memo = argv[++i] == std::string_view("dbt") ? Memo::Dbt : Memo::Fpt;
        else if (a == "--index" && i + 1 < argc &&
                 (argv[i + 1] == std::string_view("ndx") ||
                  argv[i + 1] == std::string_view("cdx") ||
                  argv[i + 1] == std::string_view("cdx16")))
            o.index = argv[++i];
        else if (a == "--memo-bytes" && hasValue && v > 0 && v <= (64 << 20))
            o.memoBytes = v, ++i;
        else if (a == "--records" && hasValue)
            o.records = v, ++i;
        else if (a == "--deleted-every" && hasValue)
            o.deletedEvery = v, ++i;
        else if (a == "--seed" && hasValue)
            o.seed = static_cast<std::uint64_t>(v), ++i;
        else if (!a.starts_with("--") && !o.out)
            o.out = argv[i];
        else
            return false;
    }
    return o.out != nullptr && !(o.vfp && o.memo != Memo::None);
}

} // namespace

int main(int argc, char **argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr, "usage: dbfgen OUT.dbf [--records N] [--deleted-every K] "
                             "[--seed S] [--sample] [--memo dbt|fpt] [--memo-bytes N] [--vfp] "
                             "[--index ndx|cdx|cdx16]\n");
        return 2;
    }
    const std::int64_t records = o.records.value_or(o.sample ? 40 : 1'000'000);
    const std::int64_t deletedEvery = o.deletedEvery.value_or(o.sample ? 9 : 7);
    if (records > std::numeric_limits<std::int32_t>::max()) {
        std::fprintf(stderr, "dbfgen: at most %d records\n",
                     std::numeric_limits<std::int32_t>::max());
        return 2;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(o.out, "wb"));
    if (!file) {
        std::perror(o.out);
        return 1;
    }
    const Words words;
    Rng rng{o.seed};
    const std::string header = Header(records, o.sample, o.memo, o.vfp);
    bool ok = std::fwrite(header.data(), 1, header.size(), file.get()) == header.size();

    std::unique_ptr<std::FILE, FileCloser> memoFile;
    std::optional<MemoWriter> memos;
    const std::string memoPath = MemoPath(o.out, o.memo);
    if (o.memo != Memo::None) {
        memoFile.reset(std::fopen(memoPath.c_str(), "wb"));
        if (!memoFile) {
            std::perror(memoPath.c_str());
            return 1;
        }
        memos.emplace(memoFile.get(), o.memo);
    }
    const std::size_t recordSize = kRecordSize + static_cast<std::size_t>(ExtraSize(o.memo));
    // Memos from their own generator, so the records are those of a table without them.
    Rng memoRng{o.seed + 1};
    std::string memo;
    // Short memos leave every tenth record without one; long ones are for
    // a screenful of long cells, so every record has one.
    const bool someBlank = o.memoBytes <= 1024;

    // The keyed columns' bytes, record after record, for the index.
    std::vector<Field> keyed;
    if (o.index == "cdx16")
        keyed = {NAME, CITY, B1, B2, B4, B8, NOTE, ADDR};
    else if (!o.index.empty())
        keyed = {NAME};
    std::vector<std::string> columns(keyed.size());
    for (std::size_t c = 0; c < keyed.size(); ++c)
        columns[c].reserve(static_cast<std::size_t>(records) * kFields[keyed[c]].size);

    // Records are built straight into a large block that is written whole.
    constexpr std::size_t kPerBlock = 1 << 15;
    std::vector<char> block(kPerBlock * recordSize);
    for (std::int64_t done = 0; ok && done < records;) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(kPerBlock, records - done));
        for (std::size_t k = 0; k < n; ++k, ++done) {
            char *rec = block.data() + k * recordSize;
            rec[0] = deletedEvery > 0 && (done + 1) % deletedEvery == 0 ? '*' : ' ';
            FillRecord(rec, rng, words);
            if (o.sample) SampleValues(rec, done, words);
            if (o.vfp) PutVfpValues(rec, rng);
            for (std::size_t c = 0; c < keyed.size(); ++c)
                columns[c].append(rec + kOffset[keyed[c]], kFields[keyed[c]].size);
            if (!memos) continue;
            char pointer[kMemoFieldSize + 1];
            if (someBlank && done % 10 == 9) {
                std::memset(pointer, ' ', kMemoFieldSize);
            } else {
                MemoText(memo, static_cast<std::size_t>(o.memoBytes), memoRng, words);
                std::snprintf(pointer, sizeof pointer, "%10u", memos->Put(memo));
            }
            std::memcpy(rec + kRecordSize, pointer, kMemoFieldSize);
        }
        ok = std::fwrite(block.data(), recordSize, n, file.get()) == n;
    }
    ok = ok && std::fputc(0x1A, file.get()) != EOF;
    if (memos && !(memos->Finish() && std::fclose(memoFile.release()) == 0)) {
        std::perror(memoPath.c_str());
        return 1;
    }
    if (!o.index.empty()) {
        const unsigned char structural = 0x01; // byte 28: a structural index
        ok = ok && (o.index == "ndx" || (std::fseek(file.get(), 28, SEEK_SET) == 0 &&
                                         std::fwrite(&structural, 1, 1, file.get()) == 1));
    }
    ok = std::fclose(file.release()) == 0 && ok;
    if (!ok) {
        std::perror(o.out);
        return 1;
    }
    return keyed.empty() ? 0 : WriteIndex(o, keyed, columns, records);
}
