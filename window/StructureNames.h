// What the structure window's parts share: a field type's name and a name's
// bytes in the table's page.
#pragma once

#include "table/dbf1.h"
#include "text/CodePage.h"

#include <QString>

#include <cstdint>
#include <string_view>

// The type letter's name in the table's format; empty for a letter it has none for.
QString FieldTypeName(char type, std::uint8_t version, TDbfLayout layout);
// The letter and its name, as the structure window shows a type.
QString TypeWithName(char type, std::uint8_t version, TDbfLayout layout);
// A header byte as the window writes it: 0x0A.
QString HexByte(unsigned v);
// A name's bytes as the header row of the grid reads them.
QString PageText(std::string_view bytes, CodePage page);
