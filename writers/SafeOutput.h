// The output file of a writer, whole or not at all (table/SafeFile.h), with
// its failures told as ExportError in words that name the target.
#pragma once

#include "writers/SafeFile.h"

#include <string>

class SafeOutput {
  public:
    explicit SafeOutput(const std::string &target);
    // Writes out and clears it.
    void Write(std::string &out);
    void Commit();
    // The passing file, for a library that writes the file by its name.
    const std::string &TempPath() const { return FFile.TempPath(); }
    [[noreturn]] void Fail(const std::string &why) const;

  private:
    std::string FTarget;
    SafeFile FFile;
};
