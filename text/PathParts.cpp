#include "text/PathParts.h"

PathSplit SplitPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {{}, path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string FolderOf(std::string_view path) {
    const std::string_view folder = SplitPath(path).Folder;
    if (folder.empty()) return ".";
    if (folder.size() == 1) return "/";
    return std::string(folder.substr(0, folder.size() - 1));
}
