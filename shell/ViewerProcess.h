// Another viewer, for a table opened from this one.
#pragma once

#include <string>

// Starts a viewer of `path` (bytes) detached from this process; false when
// no process could be started.
bool StartViewerProcess(const std::string &path);
