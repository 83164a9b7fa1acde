/*
 * Parses a key expression against the table's fields into a KeyRecipe, a list of field positions
 * each with an upper-case mark, from which KeyOfRecord builds a record's key. RecogniseKey,
 * KeyField and KeyFieldType each run a new Parser and differ in which recipes they accept. An
 * expression outside the small grammar gives no recipe at all, not a partial one.
 */
#include "index/KeyExpression.h"

#include "table/FolderList.h"

#include <cctype>

namespace {

// A recursive descent over expr := term {"+" term}; term := NAME "(" expr ")"
// | [ALIAS "->"] FIELD. A trimmed part may only end the key: its blanks then
// come back as the key's padding.
class Parser {
  public:
    // Both arguments are kept by reference, so the parser must not outlive them.
    Parser(const TableForIndexes &table, std::string_view text) : FTable(table), FText(text) {}

    std::optional<KeyRecipe> Whole() {
        KeyRecipe recipe;
        bool trimmed = false;
        if (!Expression(recipe, false, trimmed)) return std::nullopt;
        Blanks();
        // Text left over after a valid start, as in "NAME-1", refuses the whole expression.
        if (FAt != FText.size() || recipe.Parts.empty()) return std::nullopt;
        return recipe;
    }

  private:
    void Blanks() {
        while (FAt < FText.size() && (FText[FAt] == ' ' || FText[FAt] == '\t'))
            ++FAt;
    }
    bool Take(std::string_view s) {
        Blanks();
        // FAt never passes the end of the text, so substr cannot throw; at the end it gives an
        // empty view, which matches no token.
        if (FText.substr(FAt, s.size()) != s) return false;
        FAt += s.size();
        return true;
    }
    std::string_view Name() {
        Blanks();
        const std::size_t from = FAt;
        while (FAt < FText.size() &&
               (std::isalnum(static_cast<unsigned char>(FText[FAt])) || FText[FAt] == '_'))
            ++FAt;
        return FText.substr(from, FAt - from);
    }
    bool Expression(KeyRecipe &recipe, bool upper, bool &trimmed) {
        do {
            // trimmed comes from the term before: "A+TRIM(B)" passes, while "TRIM(A)+B" stops here
            // on its second round.
            if (trimmed) return false; // something follows a trimmed part
            if (!Term(recipe, upper, trimmed)) return false;
        } while (Take("+"));
        return true;
    }
    bool Term(KeyRecipe &recipe, bool upper, bool &trimmed) {
        const std::string_view name = Name();
        if (name.empty()) return false;
        if (Take("(")) {
            const bool isUpper = SameIgnoringCase(name, "UPPER");
            const bool isTrim = SameIgnoringCase(name, "TRIM") || SameIgnoringCase(name, "RTRIM");
            if (!isUpper && !isTrim) return false;
            bool inner = false;
            // The upper mark is handed down, so UPPER(A+B) marks both fields. The trimmed state
            // comes back up, so UPPER(TRIM(A))+B is refused too.
            if (!Expression(recipe, upper || isUpper, inner) || !Take(")")) return false;
            trimmed = inner || isTrim;
            return true;
        }
        std::string_view field = name;
        if (Take("->")) field = Name(); // an alias, FIELD-> or the table's own
        for (std::size_t i = 0; i < FTable.Fields.size(); ++i)
            if (SameIgnoringCase(FTable.Fields[i].Name, field)) {
                // The position is stored, not the name, so a recipe is good only with the same
                // field list it was parsed against.
                recipe.Parts.push_back({i, upper});
                return true;
            }
        return false;
    }

    const TableForIndexes &FTable;
    std::string_view FText;
    std::size_t FAt = 0;
};

} // namespace

std::optional<KeyRecipe> RecogniseKey(const TableForIndexes &table, std::string_view expression) {
    auto recipe = Parser(table, expression).Whole();
    if (!recipe) return std::nullopt;
    // KeyOfRecord copies raw field bytes, which stand for the key only in character fields.
    for (const KeyRecipe::Part &p : recipe->Parts)
        if (table.Fields[p.Field].Type != 'C') return std::nullopt;
    return recipe;
}

std::optional<std::size_t> KeyField(const TableForIndexes &table, std::string_view expression) {
    const auto recipe = Parser(table, expression).Whole();
    // An upper-cased field is refused because its key differs from the stored value. A trimmed one
    // is accepted, as the recipe does not record trimming.
    if (!recipe || recipe->Parts.size() != 1 || recipe->Parts.front().Upper) return std::nullopt;
    return recipe->Parts.front().Field;
}

char KeyFieldType(const TableForIndexes &table, std::string_view expression) {
    const auto recipe = Parser(table, expression).Whole();
    // Unlike KeyField, this accepts UPPER around the field, since the type is the same.
    if (!recipe || recipe->Parts.size() != 1) return 0;
    return table.Fields[recipe->Parts.front().Field].Type;
}

std::string KeyOfRecord(const KeyRecipe &recipe, const TableForIndexes &table,
                        std::string_view record, std::size_t keyLength) {
    std::string key;
    for (const KeyRecipe::Part &p : recipe.Parts) {
        const TableForIndexes::Field &f = table.Fields[p.Field];
        std::string_view bytes =
            f.Offset < record.size() ? record.substr(f.Offset, f.Size) : std::string_view();
        const std::size_t from = key.size();
        key += bytes;
        // Each part takes its field's full width, even when the record is too short to hold it, so
        // that the next part starts at its proper place.
        key.resize(from + f.Size, ' ');
        if (p.Upper)
            for (std::size_t i = from; i < key.size(); ++i)
                if (key[i] >= 'a' && key[i] <= 'z') key[i] = static_cast<char>(key[i] - 'a' + 'A');
    }
    // Pads or cuts to the tag's own length: fields of 10 and 5 bytes with a key length of 12 keep
    // only 2 bytes of the second.
    key.resize(keyLength, ' ');
    return key;
}
