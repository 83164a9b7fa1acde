// Another viewer, for a table opened from this one, and the place of its
// window handed over to it.
#pragma once

#include <QRect>

#include <optional>
#include <string>
#include <vector>

// The variable that hands a new viewer its opener's place ("x,y,width,height":
// the frame's corner and the inside's size). A variable rather than an
// argument, so that the table's name stays the one argument, as bytes.
inline constexpr char kOpenerPlaceVariable[] = "DBFVIEW_OPENER";

// Starts a viewer of `path` (bytes) detached from this process, handing it
// `opener` unless that is empty; false when no process could be started.
bool StartViewerProcess(const std::string &path, const QRect &opener);
// The same for any program, which gets `path` as its one argument.
bool StartProgram(const std::string &program, const std::string &path, const QRect &opener);

// The environment `env` (as environ holds it) with the opener's place in
// place of any handed to this process.
std::vector<std::string> ViewerEnvironment(const char *const *env, const QRect &opener);
// The place handed over, read once: the variable is gone afterwards, so that
// nothing started from here takes it for its own. Nothing for a value that
// is no place.
std::optional<QRect> TakeOpenerPlace();
