// What the order submenu and the check of a chosen tag share: how an index
// file and what keeps one from being read are named, and which tags a read
// of a file walks.
#pragma once

#include "index/IndexFiles.h"

#include <QString>

#include <functional>
#include <string>

// What keeps an index file or a tag from being read, in words.
QString IndexProblemWords(IndexProblem problem);
// The file's name without its folder.
QString IndexFileName(const std::string &path);
// The tag at `tag` alone: a file of one tag whatever its name (a single-tag
// file may store none), else the tag by its name.
std::function<bool(const std::string &)> WalkOnly(const IndexFileRead &file, std::size_t tag);
