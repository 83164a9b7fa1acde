// Reads one memo of a fuzzed memo file, served from memory through the reader's
// calls. The input: a selector byte, the memo field's bytes (10, or 4 when bit 0
// is set), then the memo file. Selector bits: 1 the file is an .fpt (else a
// .dbt); 2-3 the table's version; 4 the file's last byte is repeated to past
// 2 MiB, so that a text can reach the limit; 5 the folder cannot be listed;
// 6 the file's name is in upper case, so that only the listing finds it;
// 7 reads that reach the file's middle fail.
#include "table/MemoFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kFd = 1000;
constexpr std::uint64_t kLongSize = (std::uint64_t{2} << 20) + 333;

const std::uint8_t *gData = nullptr;
std::size_t gSize = 0;
std::uint64_t gFileSize = 0; // as fstat tells it
std::string gName;           // the one file in the folder
bool gListFails = false;
std::uint64_t gFailFrom = UINT64_MAX;
int gOpen = 0;
std::uint64_t gAsked = 0;

int Open(const char *path, int) {
    const char *slash = std::strrchr(path, '/');
    if (gName != (slash ? slash + 1 : path)) {
        errno = ENOENT;
        return -1;
    }
    ++gOpen;
    return kFd;
}

ssize_t Pread(int fd, void *buf, std::size_t count, off_t at) {
    // The reader reads its own file only, never before its start, never more than the limit.
    if (fd != kFd || gOpen != 1 || at < 0 || count > kMemoTextLimit) __builtin_trap();
    gAsked += count;
    const auto offset = static_cast<std::uint64_t>(at);
    if (count > 0 && offset + count > gFailFrom) {
        errno = EIO;
        return -1;
    }
    if (offset >= gFileSize) return 0;
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, gFileSize - offset));
    // A long file goes on with the input's last byte.
    auto *out = static_cast<char *>(buf);
    const std::size_t given = offset < gSize ? std::min<std::size_t>(n, gSize - offset) : 0;
    if (given > 0) std::memcpy(out, gData + offset, given);
    if (given < n) std::memset(out + given, gData[gSize - 1], n - given);
    return static_cast<ssize_t>(n);
}

int Close(int fd) {
    if (fd != kFd || gOpen != 1) __builtin_trap();
    --gOpen;
    return 0;
}

int Fstat(int fd, struct stat *st) {
    if (fd != kFd) __builtin_trap();
    *st = {};
    st->st_mode = S_IFREG | 0644;
    st->st_size = static_cast<off_t>(gFileSize);
    return 0;
}

bool List(const char *, std::vector<std::string> &names) {
    if (gListFails) return false;
    names = {"fuzz.dbf", gName, "FUZZ.TXT"};
    return true;
}

const MemoFileOps kOps{{Open, Pread, Close}, Fstat, List};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t sel = data[0];
    const std::size_t fieldSize = sel & 1 ? 4 : 10;
    if (size < 1 + fieldSize) return 0;
    const std::string_view field(reinterpret_cast<const char *>(data + 1), fieldSize);
    gData = data + 1 + fieldSize;
    gSize = size - 1 - fieldSize;
    gFileSize = sel & 16 && gSize > 0 ? kLongSize : gSize;
    gListFails = sel & 32;
    gFailFrom = sel & 128 ? gFileSize / 2 : UINT64_MAX;
    gName = sel & 64 ? (sel & 2 ? "FUZZ.FPT" : "FUZZ.DBT") : (sel & 2 ? "fuzz.fpt" : "fuzz.dbt");
    static constexpr std::uint8_t kVersions[4] = {0x03, 0x83, 0xF5, 0x30};

    MemoFile memo(kOps);
    const bool opened = memo.Open("folder/fuzz.dbf", kVersions[(sel >> 2) & 3]);
    if (opened != memo.IsOpen() || gOpen != (opened ? 1 : 0)) __builtin_trap();
    if (opened && (memo.Kind() == MemoKind::Fpt) != bool(sel & 2)) __builtin_trap();

    const std::optional<std::uint64_t> block = ParseMemoBlock(field);
    std::string text, again;
    gAsked = 0;
    const MemoStatus status = memo.Read(field, text);
    // A damaged length costs no more than the limit, one read ahead past it
    // (no larger than the limit) and the small reads of the block's head.
    if (gAsked > 2 * kMemoTextLimit + 65536) __builtin_trap();
    if (status != MemoStatus::Text && !text.empty()) __builtin_trap();
    if ((status == MemoStatus::Empty) != (block == std::uint64_t{0})) __builtin_trap();
    if (!block && status != MemoStatus::Bad) __builtin_trap();
    if (!opened && status == MemoStatus::Text) __builtin_trap();
    if (text.size() > kMemoTextLimit || std::memchr(text.data(), 0, text.size())) __builtin_trap();
    // The text is bytes of the file, as stored.
    if (!(sel & 16) && !text.empty() && !memmem(gData, gSize, text.data(), text.size()))
        __builtin_trap();
    // Reading a memo leaves nothing behind that changes the next read.
    if (memo.Read(field, again) != status || again != text) __builtin_trap();
    memo.Close();
    if (gOpen != 0) __builtin_trap();
    return 0;
}
