// The key expressions whose keys can be made from a record without an xBase
// interpreter: a field (with or without an alias), UPPER or TRIM of one, and
// fields joined with "+".
#pragma once

#include "index/IndexFiles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct KeyRecipe {
    struct Part {
        std::size_t Field; // in TableForIndexes::Fields
        bool Upper = false;
    };
    std::vector<Part> Parts;
};

// The recipe of an expression over the table's character fields; nullopt
// for anything else (functions of other kinds, numbers, dates, constants).
std::optional<KeyRecipe> RecogniseKey(const TableForIndexes &table, std::string_view expression);

// The type letter of the one field an expression names (alone, or under
// UPPER or TRIM); 0 when it names no single field.
char KeyFieldType(const TableForIndexes &table, std::string_view expression);
// The field an expression names alone (with or without an alias).
std::optional<std::size_t> KeyField(const TableForIndexes &table, std::string_view expression);

// The key a record gives (its bytes after the deletion byte), blank-padded
// or cut to the key's length.
std::string KeyOfRecord(const KeyRecipe &recipe, const TableForIndexes &table,
                        std::string_view record, std::size_t keyLength);
