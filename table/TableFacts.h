// What a table's header says of it, for the structure window: the format by
// its version byte, the code page by its language byte, the record count the
// file's size gives.
#pragma once

#include "table/dbf1.h"

#include <cstdint>
#include <string>

// "dBase III", "Visual FoxPro", ... by the version byte; empty for one no maker
// used. The reader takes a file of any of these for a table (LooksLikeTable).
std::string FormatName(std::uint8_t version);
// The code page a language byte names ("866", "Mazovia (620)", "Mac 10007");
// empty for none known.
std::string CodePageName(std::uint8_t language);
// The records the file holds after the header, as its size gives them; -1
// when the size or the record size is unknown.
std::int64_t RecordsBySize(const Tdbf &dbf);
// Whether the header's record count cannot be the table's: negative, or
// claiming records that no file of the format could hold and this one does
// not (a file copied in part holds fewer than its count, and says so
// otherwise).
bool CountIsWrong(const Tdbf &dbf);
// The records the window makes rows for: the header's count, or where that
// is wrong the records the file's size holds; never so many that one more
// row would not fit in 32 bits.
std::int32_t RecordsToShow(const Tdbf &dbf);
// The language byte at offset 29 of the header.
std::uint8_t LanguageByte(const Tdbf &dbf);
// The year of the last update by the header's year byte: makers wrote the
// year less 1900 or, from 2000 on, often the year's last two digits.
int UpdateYear(std::uint8_t yearByte);
// Whether the table has fields whose data lies in a memo file.
bool HasMemoFields(const Tdbf &dbf);
