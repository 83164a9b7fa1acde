/*
 * Hands bytes and the commit on to a SafeFile and rethrows its errors as ExportError through
 * Failed.
 */
#include "writers/SafeOutput.h"

#include "writers/ExportRows.h"

namespace {
[[noreturn]] void Failed(const std::string &target, const std::string &why) {
    throw ExportError("cannot write " + target + ": " + why);
}
} // namespace

// The try block covers the initializers, where FFile opens its file; the handler uses the
// parameter because the members are already gone.
SafeOutput::SafeOutput(const std::string &target) try : FTarget(target), FFile(target) {
} catch (const SafeFileError &e) {
    Failed(target, e.what());
}

void SafeOutput::Write(std::string &out) {
    try {
        FFile.Write(out);
        // Reached only when the write succeeded.
        out.clear();
    } catch (const SafeFileError &e) {
        Fail(e.what());
    }
}

void SafeOutput::Commit() {
    try {
        FFile.Commit();
    } catch (const SafeFileError &e) {
        Fail(e.what());
    }
}

void SafeOutput::Fail(const std::string &why) const {
    Failed(FTarget, why);
}
