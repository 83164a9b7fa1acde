#include "table/TablePage.h"

#include "table/FolderList.h"
#include "table/Interrupted.h"
#include "table/MemoFile.h"
#include "table/dbf1.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A .cpg names a code page in a word or two: more is not read.
constexpr std::size_t kCpgLimit = 4096;
// The text looked at: enough for the words of thousands of records.
constexpr std::size_t kSampleLimit = 256 * 1024;
// Of it the memos' text, read from the memo file beside the table: a few
// kilobytes of each, so that the words of many records speak, and a bound
// on all, so that a huge memo file costs little.
constexpr std::size_t kMemoSampleEach = 4 * 1024;
constexpr std::size_t kMemoSampleLimit = 64 * 1024;
// A memo is read whole before its start is taken: the memos read stop after
// this many bytes of them, one memo (of 1 MiB at most) past it at worst.
constexpr std::size_t kMemoReadLimit = std::size_t{1} << 20;
// Records read for it at most, so that a huge table of blank or numeric
// text is not read to its end for nothing.
constexpr std::int64_t kScanLimit = 16 * 1024 * 1024;

constexpr std::size_t kLanguageByteAt = 29;
static_assert(offsetof(TDbfHeader, Reserved) + 17 == kLanguageByteAt);

// The first kCpgLimit bytes of a regular file; nothing for anything else.
std::optional<std::string> ReadSmallFile(const std::string &path) {
    // Non-blocking, so that a FIFO cannot hold the open up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text(kCpgLimit, '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n =
            RetryInterrupted([&] { return ::read(fd, text.data() + done, text.size() - done); });
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(done);
    return text;
}

// The .cpg beside the table, spelled as the table's extension is first,
// then in any letter case.
std::optional<std::string> ReadCpg(const std::string &tablePath) {
    const auto [folder, wanted] = NameBesideTable(tablePath, ".cpg");
    if (std::optional<std::string> text = ReadSmallFile(folder + wanted)) return text;
    std::vector<std::string> listed;
    if (!ListFolder(folder.empty() ? "." : folder.c_str(), listed)) return std::nullopt;
    std::sort(listed.begin(), listed.end());
    for (const std::string &other : listed)
        if (other != wanted && SameIgnoringCase(other, wanted))
            if (std::optional<std::string> text = ReadSmallFile(folder + other)) return text;
    return std::nullopt;
}

// Text appended to the sample as one more field, blanks at its end left
// out and a blank before it; false when it would pass the sample's bound.
bool AppendToSample(std::string_view v, std::string &sample, std::vector<std::size_t> &ends) {
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    if (v.empty()) return true;
    if (sample.size() + 1 + v.size() > kSampleLimit) return false;
    if (!sample.empty()) sample += ' ';
    sample += v;
    ends.push_back(sample.size());
    return true;
}

// The character fields of the first records and the text of their memos,
// blanks at their ends left out, one blank between them; where each field's
// text ends, in ends.
std::string Sample(Tdbf &table, const std::string &path, std::vector<std::size_t> &ends) {
    std::vector<std::int32_t> text, memos;
    for (std::int32_t i = 0; i < table.FFieldCount; ++i) {
        TDbfField def{};
        table.GetFieldDef(i, def);
        if (def.FieldType == 'C') text.push_back(i);
        if (def.FieldType == 'M') memos.push_back(i);
    }
    // Memo text is evidence of the page as field text is.
    MemoFile memo;
    if (!memos.empty() && !memo.Open(path, table.FHeader.Version)) memos.clear();
    std::string sample;
    if (text.empty() && memos.empty()) return sample;
    std::size_t memoBytes = 0, memoRead = 0;
    std::int64_t scanned = 0;
    while (scanned < kScanLimit && table.Next()) {
        scanned += table.FHeader.RecordSize;
        for (const std::int32_t i : text)
            if (!AppendToSample(table.FieldView(i), sample, ends)) return sample;
        for (const std::int32_t i : memos) {
            if (memoBytes >= kMemoSampleLimit || memoRead >= kMemoReadLimit) break;
            std::string_view v;
            if (memo.ReadView(table.FieldBytes(i), v) != MemoStatus::Text) continue;
            memoRead += v.size();
            v = v.substr(0, std::min(kMemoSampleEach, kMemoSampleLimit - memoBytes));
            memoBytes += v.size();
            if (!AppendToSample(v, sample, ends)) return sample;
        }
        if (text.empty() && (memoBytes >= kMemoSampleLimit || memoRead >= kMemoReadLimit)) break;
    }
    return sample;
}

} // namespace

PageChoice ChooseTablePage(const Tdbf &table) {
    // Nothing read: no table to speak of, whatever lies beside the name.
    if (table.FHeaderBytes == 0) return {};
    const std::string &path = table.FFileName;

    const std::optional<std::string> cpg = ReadCpg(path);
    PageChoiceInput in;
    if (cpg) in.Cpg = *cpg;
    // dBase II keeps its descriptors where the later formats keep this byte;
    // and a header that fits no table's layout says nothing to go by.
    const bool header = table.LooksLikeTable();
    if (header && table.FLayout != TDbfLayout::DBase2 && table.FHeaderBytes > kLanguageByteAt)
        in.LanguageByte = table.FHeader.Reserved[kLanguageByteAt - offsetof(TDbfHeader, Reserved)];
    if (header) in.DriverName = table.FLanguageDriver;
    const std::unique_ptr<Tdbf> records = table.Alongside();
    const std::string sample = records ? Sample(*records, path, in.FieldEnds) : std::string();
    in.Sample = sample;
    return ChoosePage(in);
}

PageChoice ChooseTablePage(const std::string &path) {
    Tdbf table;
    table.FFileName = path;
    table.OpenShared();
    return ChooseTablePage(table);
}
