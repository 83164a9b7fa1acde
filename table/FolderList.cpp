#include "table/FolderList.h"

#include <dirent.h>

bool ListFolder(const char *folder, std::vector<std::string> &names) {
    DIR *d = ::opendir(folder);
    if (!d) return false;
    while (const dirent *e = ::readdir(d))
        names.emplace_back(e->d_name);
    ::closedir(d);
    return true;
}
