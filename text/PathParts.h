// A path's folder and name, as bytes: file names need not be text.
#pragma once

#include <string>
#include <string_view>

// The folder of a path as a prefix ending in its slash ("" for a bare name),
// and the name after it.
struct PathSplit {
    std::string_view Folder;
    std::string_view Name;
};
PathSplit SplitPath(std::string_view path);

// The folder a file lies in: "." for a bare name, "/" at the root.
std::string FolderOf(std::string_view path);
