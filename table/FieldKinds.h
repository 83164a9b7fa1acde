// Which fields hold typed values rather than text, by their type letter, the
// header's layout and version: what their makers stored, read as such.
#pragma once

#include "table/dbf1.h"
#include "text/ValueText.h"

// The kind a field's value is read as; Text for every field shown as stored
// text (C, N, F, L, D, M, G, ...) and for a typed field of an odd size.
ValueKind StoredKind(const TDbfField &field, TDbfLayout layout, std::uint8_t version);

// Whether values of the kind are numbers, shown right-aligned.
bool IsNumberKind(ValueKind kind);
