#include "table/FolderList.h"

#include "text/PathParts.h"

#include <algorithm>
#include <dirent.h>

bool ListFolder(const char *folder, std::vector<std::string> &names) {
    DIR *d = ::opendir(folder);
    if (!d) return false;
    while (const dirent *e = ::readdir(d))
        names.emplace_back(e->d_name);
    ::closedir(d);
    return true;
}

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

BesideTable NameBesideTable(const std::string &tablePath, std::string_view lowerExtension) {
    const PathSplit parts = SplitPath(tablePath);
    const std::string name(parts.Name);
    const std::size_t dot = name.rfind('.');
    const bool upperExtension = dot != std::string::npos && dot + 1 < name.size() &&
                                name[dot + 1] >= 'A' && name[dot + 1] <= 'Z';
    std::string extension(lowerExtension);
    if (upperExtension)
        for (char &c : extension)
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return {std::string(parts.Folder), name.substr(0, dot) + extension};
}
