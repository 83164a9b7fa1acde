// A folder of the process's own for a fuzzed table and the memo file beside
// it, on disk as the window finds them; written anew for each input and
// removed when the process ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class TableFolder {
  public:
    TableFolder() {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-window-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        dir_ = pattern;
    }
    ~TableFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TableFolder(const TableFolder &) = delete;
    TableFolder &operator=(const TableFolder &) = delete;

    // Nothing left of the last input.
    void Clear() {
        std::error_code ignored;
        for (const auto &entry : std::filesystem::directory_iterator(dir_, ignored))
            std::filesystem::remove(entry.path(), ignored);
    }
    // The file `name` in the folder holding `bytes`; its path.
    std::string Write(const std::string &name, std::string_view bytes) {
        const std::filesystem::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) std::abort();
        return path.string();
    }
    std::string Path(const std::string &name) const { return (dir_ / name).string(); }

  private:
    std::filesystem::path dir_;
};
