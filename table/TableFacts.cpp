#include "table/TableFacts.h"

#include "text/PageChoice.h"

#include <algorithm>
#include <climits>
#include <optional>

std::string FormatName(std::uint8_t version) {
    switch (version) {
    case 0x02:
        return "dBase II";
    case 0x03:
    case 0x07: // written by Visual Objects
    case 0x83:
        return "dBase III";
    case 0x43:
    case 0x63:
    case 0x8B:
    case 0xCB:
    case 0x7B:
    case 0x8E: // with an SQL table
        return "dBase IV";
    case 0x04:
    case 0x8C:
        return "dBase 7";
    case 0x30:
    case 0x31:
    case 0x32:
        return "Visual FoxPro";
    case 0xF5:
    case 0xFB:
    case 0x05:
    case 0xE5:
        return "FoxPro";
    case 0xB3:
        return "FlagShip";
    default:
        return {};
    }
}

std::string CodePageName(std::uint8_t language) {
    struct Page {
        std::uint8_t language;
        int page;
    };
    static constexpr Page kPages[] = {
        {0x01, 437},   {0x02, 850},   {0x03, 1252}, {0x04, 10000}, {0x08, 865},  {0x09, 437},
        {0x0A, 850},   {0x0B, 437},   {0x0D, 437},  {0x0E, 850},   {0x0F, 437},  {0x10, 850},
        {0x11, 437},   {0x12, 850},   {0x13, 932},  {0x14, 850},   {0x15, 437},  {0x16, 850},
        {0x17, 865},   {0x18, 437},   {0x19, 437},  {0x1A, 850},   {0x1B, 437},  {0x1C, 863},
        {0x1D, 850},   {0x1F, 852},   {0x22, 852},  {0x23, 852},   {0x24, 860},  {0x25, 850},
        {0x26, 866},   {0x37, 850},   {0x40, 852},  {0x4D, 936},   {0x4E, 949},  {0x4F, 950},
        {0x50, 874},   {0x57, 1252},  {0x58, 1252}, {0x59, 1252},  {0x64, 852},  {0x65, 866},
        {0x66, 865},   {0x67, 861},   {0x68, 895},  {0x69, 620},   {0x6A, 737},  {0x6B, 857},
        {0x6C, 863},   {0x78, 950},   {0x79, 949},  {0x7A, 936},   {0x7B, 932},  {0x7C, 874},
        {0x7D, 1255},  {0x7E, 1256},  {0x86, 737},  {0x87, 852},   {0x88, 857},  {0x96, 10007},
        {0x97, 10029}, {0x98, 10006}, {0xC8, 1250}, {0xC9, 1251},  {0xCA, 1254}, {0xCB, 1253},
        {0xCC, 1257},
    };
    for (const Page &p : kPages) {
        if (p.language != language) continue;
        const std::string number = std::to_string(p.page);
        // Our name of the page, with its number where the name is another.
        if (const std::optional<CodePage> page = PageOfLanguageByte(language)) {
            const std::string name = ::CodePageName(*page);
            return name == number ? name : name + " (" + number + ")";
        }
        // The Macintosh pages, which no table of ours reads.
        return "Mac " + number;
    }
    return {};
}

std::int64_t RecordsBySize(const Tdbf &dbf) {
    if (dbf.FFileSize < 0 || dbf.FHeader.RecordSize == 0) return -1;
    const std::int64_t rest = dbf.FFileSize - dbf.FHeader.HeaderSize;
    return rest > 0 ? rest / dbf.FHeader.RecordSize : 0;
}

bool CountIsWrong(const Tdbf &dbf) {
    const std::int64_t count = dbf.FHeader.RecordCount;
    if (count < 0) return true;
    if (dbf.FFileSize < 0) return false;
    // Positions in the format are 32-bit: no file of it reaches past 2 GiB.
    constexpr std::int64_t kMostFileBytes = INT32_MAX;
    const std::int64_t claimed = dbf.FHeader.HeaderSize + count * dbf.FHeader.RecordSize;
    return claimed > kMostFileBytes && claimed > dbf.FFileSize + 1;
}

std::int32_t RecordsToShow(const Tdbf &dbf) {
    const std::int64_t records =
        CountIsWrong(dbf) ? std::max<std::int64_t>(RecordsBySize(dbf), 0) : dbf.FHeader.RecordCount;
    return static_cast<std::int32_t>(std::min<std::int64_t>(records, INT32_MAX - 1));
}

std::uint8_t LanguageByte(const Tdbf &dbf) {
    // Offset 29 lies at 17 in the header's reserved bytes, which start at 12.
    return dbf.FLayout == TDbfLayout::DBase2 ? 0 : dbf.FHeader.Reserved[29 - 12];
}

int UpdateYear(std::uint8_t yearByte) {
    return yearByte < 80 ? 2000 + yearByte : 1900 + yearByte;
}

bool HasMemoFields(const Tdbf &dbf) {
    const TDbfField *fields = dbf.Fields();
    for (std::int32_t i = 0; fields && i < dbf.FFieldCount; ++i) {
        const char type = fields[i].FieldType;
        // B is a binary memo everywhere but in Visual FoxPro, where it is a double.
        if (type == 'M' || type == 'G' || type == 'P' || type == 'W' ||
            (type == 'B' && !IsVisualFoxPro(dbf.FHeader.Version)))
            return true;
    }
    return false;
}
