// The names in a folder, as bytes, and the files found beside a table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Appends the name of every entry of `folder` ("." and ".." included) to
// names; false when the folder cannot be listed.
bool ListFolder(const char *folder, std::vector<std::string> &names);

// Whether two names differ in the letter case of ASCII letters at most: the
// names' other bytes are in no known code page.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// A file beside a table, named as the table with its extension replaced (or
// added): Folder (with its slash, or empty) and the name spelled as the
// table's extension is, in capitals when that begins with one. Any other
// letter case of the name is looked for in the folder's listing.
struct BesideTable {
    std::string Folder;
    std::string Name;
};
BesideTable NameBesideTable(const std::string &tablePath, std::string_view lowerExtension);
