// How two keys of a tag compare, and a typed text laid out as the tag's keys
// are, for a seek.
#pragma once

#include "index/IndexTag.h"

#include <string>
#include <string_view>

// <0, 0 or >0 as key sorts before, with or after target. Bytes compares only
// as far as the target goes, so that a key starting with it compares equal;
// numbers compare by value.
int CompareKey(KeyKind kind, std::string_view key, std::string_view target);

// The value of MDX's 12-byte packed decimal (0 when it is not one).
double BcdValue(std::string_view key);
// A value as MDX packs it.
std::string BcdKey(double value);
// FoxPro's 8-byte numbers, laid out to compare byte by byte.
std::string FoxNumberKey(double value);
double FoxNumberValue(std::string_view key);

// The text a user typed, as the tag's keys lay it out: text as it is, a
// number or a date (YYYYMMDD) in the form the format stores it; nullopt when
// the text is no such value.
std::optional<std::string> KeyForSeek(const IndexTag &tag, IndexFormat format,
                                      std::string_view text);

// The Julian day number of a date given as YYYYMMDD (0 when it is none).
long JulianDay(std::string_view yyyymmdd);
