// One record's cells laid end to end, the way the grid takes a row at once;
// reused from record to record so that filling it allocates nothing.
#pragma once

#include "text/FieldText.h"
#include "text/Lib1.h"
#include "text/MultiByte.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class RecordRow {
  public:
    void Reset() {
        FLength = 0;
        FEnds.clear();
    }
    void Append(std::string_view s) {
        if (!s.empty()) std::memcpy(Room(s.size()), s.data(), s.size());
        Close(s.size());
    }
    void AppendOem(std::string_view s) {
        OemToWinTo(s, Room(s.size()));
        Close(s.size());
    }
    void AppendDecoded(std::string_view s, const MultiByteDecoder &decoder) {
        Close(decoder.Decode(s, Room(DecodedRoom(s.size()))));
    }
    // The whole row from a record's text fields, as FieldsToCells makes it;
    // room is the sum of the fields' lengths.
    void SetFields(const char *rec, const FieldSpan *spans, int count, std::size_t room, bool oem) {
        if (FText.size() < room) FText.resize(room);
        FEnds.resize(static_cast<std::size_t>(count));
        FLength = FieldsToCells(rec, spans, count, oem, FText.data(), FEnds.data());
    }
    // Cells for a run of text fields behind those already there.
    void AppendFields(const char *rec, const FieldSpan *spans, int count, std::size_t room,
                      bool oem) {
        char *out = Room(room);
        const std::size_t at = FEnds.size();
        FEnds.resize(at + static_cast<std::size_t>(count));
        std::uint32_t *ends = FEnds.data() + at;
        const std::size_t n = FieldsToCells(rec, spans, count, oem, out, ends);
        for (int i = 0; i < count; ++i)
            ends[i] += static_cast<std::uint32_t>(FLength);
        FLength += n;
    }

    std::string_view Text() const { return {FText.data(), FLength}; }
    const std::uint32_t *Ends() const { return FEnds.data(); }
    int Count() const { return static_cast<int>(FEnds.size()); }

  private:
    char *Room(std::size_t n) {
        if (FText.size() < FLength + n) Grow(n);
        return FText.data() + FLength;
    }
    void Grow(std::size_t n);
    void Close(std::size_t n) {
        FLength += n;
        FEnds.push_back(static_cast<std::uint32_t>(FLength));
    }
    std::string FText;
    std::size_t FLength = 0;
    std::vector<std::uint32_t> FEnds;
};
