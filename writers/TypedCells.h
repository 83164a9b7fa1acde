// The cells of a batch read as the typed values the outputs hold: each
// writer maps these to its own types, so that a cell means the same in each.
#pragma once

#include "writers/CellUtf8.h"
#include "writers/ExportRows.h"
#include "writers/ExportValues.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TypedCell {
    enum class Kind : std::uint8_t { Null, Text, Number, Date, Logical, Bytes };
    Kind What = Kind::Null;
    // Text: UTF-8; Number: the plain number; Bytes: the bytes. Valid until
    // the same column of another row is read.
    std::string_view Text;
    CivilTime Time;     // Date: the date, with its time for a date-time
    bool Truth = false; // Logical
};

// NUMERIC(precision, scale) that holds every value of a Decimal column.
struct DecimalShape {
    int Precision = 0, Scale = 0;
};
DecimalShape ShapeOf(const ExportColumn &column);

class CellReader {
  public:
    explicit CellReader(const ExportTable &table);
    ValueClass Class(int col) const { return FColumns[static_cast<std::size_t>(col)].Class; }
    // A number no column of its class can hold (a fraction in a whole
    // column, too many digits for the decimals, past a double's range) reads as NULL, as does a
    // cell of no value of the column's class.
    TypedCell Read(const ExportBatch &rows, int row, int col);
    // A Text or Memo column's cell appended as its UTF-8 text, as Read gives
    // it, without a copy of its own; false (nothing appended) for a NULL.
    bool AppendText(const ExportBatch &rows, int row, int col, std::string &out) const;

  private:
    struct Column {
        ValueClass Class;
        NumberMarks Marks;
        DecimalShape Shape;
        std::string Scratch;
    };
    CellUtf8 FUtf8;
    std::vector<Column> FColumns;
};

// The typed cells of a batch laid end to end as bytes, read on a thread of
// their own, for a writer that hands each cell to a library on one thread.
class TypedRows : public BatchConverter {
  public:
    explicit TypedRows(const ExportTable &table) : FCells(table) {}
    void Convert(const ExportBatch &rows, std::string &out) override;

  private:
    CellReader FCells;
};

// The cells of what TypedRows made, row by row, columns cells a row.
class TypedRowsReader {
  public:
    explicit TypedRowsReader(std::string_view bytes);
    std::uint32_t Rows() const { return FRows; }
    // The next cell; its text is valid as long as the bytes.
    TypedCell Next();

  private:
    std::string_view FBytes;
    std::size_t FAt = 0;
    std::uint32_t FRows = 0;
};
