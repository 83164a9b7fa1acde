// Builds table files byte by byte for tests, so that each fixture shows its quirk.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct DbfBuilder {
    struct Field {
        std::string name; // stored as given, NUL-padded to 11 bytes
        int size;
        char type = 'C';
        std::uint8_t flags = 0; // Visual FoxPro's descriptor flags (0x02: may be NULL)
    };
    std::vector<Field> fields;
    std::vector<std::string> records; // each: deletion byte + field bytes
    std::int32_t recordCount = -1;    // -1: the number of records
    int headerSize = -1;              // -1: 32 * (fields + 1) + terminator
    int recordSize = -1;              // -1: 1 + sum of sizes
    std::uint8_t version = 0x03;
    std::uint8_t language = 0; // the language byte at offset 29
    bool terminator = true;
    bool endMarker = true;
    std::string tail; // bytes appended after everything (e.g. a short record)

    DbfBuilder &Add(std::string name, int size, char type = 'C', std::uint8_t flags = 0) {
        fields.push_back({std::move(name), size, type, flags});
        return *this;
    }
    // A record from its field texts, each blank-padded or cut to the field's size.
    DbfBuilder &Record(std::vector<std::string> values, char flag = ' ') {
        std::string r(1, flag);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::string v = i < values.size() ? values[i] : std::string();
            v.resize(static_cast<std::size_t>(fields[i].size), ' ');
            r += v;
        }
        records.push_back(r);
        return *this;
    }
    int RecordSize() const {
        if (recordSize >= 0) return recordSize;
        int n = 1;
        for (const auto &f : fields)
            n += f.size;
        return n;
    }
    // The most records a header can claim and still be taken at its word:
    // all of them within the 2 GiB that a file's positions reach.
    std::int32_t MostCredibleCount() const {
        return static_cast<std::int32_t>((std::int64_t{INT32_MAX} - HeaderSize()) / RecordSize());
    }
    int HeaderSize() const {
        return headerSize >= 0 ? headerSize
                               : 32 * static_cast<int>(fields.size() + 1) + (terminator ? 1 : 0);
    }

    std::string Bytes() const {
        std::string out(32, '\0');
        out[0] = static_cast<char>(version);
        out[1] = 126;
        out[2] = 12;
        out[3] = 15;
        const std::int32_t count = recordCount >= 0 || recordCount < -1
                                       ? recordCount
                                       : static_cast<std::int32_t>(records.size());
        std::memcpy(&out[4], &count, 4);
        const auto hs = static_cast<std::uint16_t>(HeaderSize());
        const auto rs = static_cast<std::uint16_t>(RecordSize());
        std::memcpy(&out[8], &hs, 2);
        std::memcpy(&out[10], &rs, 2);
        out[29] = static_cast<char>(language);
        for (const auto &f : fields) {
            std::string d(32, '\0');
            std::memcpy(&d[0], f.name.data(), std::min<std::size_t>(f.name.size(), 11));
            d[11] = f.type;
            d[16] = static_cast<char>(f.size);
            d[18] = static_cast<char>(f.flags);
            out += d;
        }
        if (terminator) out += '\x0D';
        // Pad or cut the header to the size it claims, never into the first 32 bytes.
        out.resize(static_cast<std::size_t>(std::max(HeaderSize(), 32)), '\0');
        for (const auto &r : records)
            out += r;
        if (endMarker) out += '\x1A';
        out += tail;
        return out;
    }

    void WriteTo(const std::filesystem::path &p) const {
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        const std::string b = Bytes();
        f.write(b.data(), static_cast<std::streamsize>(b.size()));
    }
};

// A scratch directory removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dbftest-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path operator/(const std::string &name) const { return path / name; }
};

// A file of one byte, for tests that need only its name.
inline void Touch(const std::filesystem::path &p) {
    std::ofstream(p) << "x";
}

// A value's bytes as the machine holds it (little-endian), for a record.
template <class T> std::string RawBytes(T v) {
    std::string s(sizeof v, '\0');
    std::memcpy(s.data(), &v, sizeof v);
    return s;
}

// A whole file's bytes (empty when it cannot be read), and a file written whole.
inline std::string FileBytes(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
inline void WriteFileBytes(const std::filesystem::path &p, const std::string &bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The names in a folder, sorted: what a job left behind there.
inline std::vector<std::string> FolderNames(const std::filesystem::path &dir) {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
