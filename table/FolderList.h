// The names in a folder, as bytes.
#pragma once

#include <string>
#include <vector>

// Appends the name of every entry of `folder` ("." and ".." included) to
// names; false when the folder cannot be listed.
bool ListFolder(const char *folder, std::vector<std::string> &names);
