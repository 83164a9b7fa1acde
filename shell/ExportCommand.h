// An export from the command line, with no display: the table read in one
// pass and written whole, or nothing; progress on standard error while that
// is a terminal.
#pragma once

#include "shell/ExportOptions.h"

// Runs the export the arguments (0 is the program) ask for; the exit status:
// 0 written, 1 the table or the output could not be read or written, 2 a
// usage error.
int RunExportCommand(int argc, char **argv);

// The same for a request already parsed, its words in the language
// installed; what it says goes to standard error.
int RunExport(const ExportRequest &request);
