/*
 * Turns batches of export rows into an Excel workbook through libxlsxwriter. Begin opens the
 * output, the workbook and its first sheet. Each batch then reaches WriteConverted as bytes laid
 * out by TypedRows, either from Write or from a converter that NewConverter handed out. The row
 * counter FRow decides when a sheet is full and the next one starts. Finish closes the last sheet
 * and the workbook before the output is committed, so Begin must come first and Finish last.
 */
#include "writers/XlsxWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

// Excel's longest cell text, in characters.
constexpr std::size_t kMostChars = 32767;

// The bytes of the first n characters of UTF-8 text (all of it if shorter).
std::size_t CharsPrefix(std::string_view utf8, std::size_t n) {
    std::size_t chars = 0;
    // Only a byte that starts a character is counted (continuation bytes are 10xxxxxx), so the cut
    // never splits one: for "aé" and n = 1 the second lead byte, at index 1, ends the prefix.
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && chars++ == n) return i;
    return utf8.size();
}

std::size_t Chars(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// CR LF to LF.
void DropCarriageReturns(std::string &text) {
    // Compacts in place: the write index never passes the read index. A CR without an LF after it
    // stays.
    std::size_t to = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) text[to++] = text[i];
    text.resize(to);
}

} // namespace

std::string SheetName(std::string_view table, int n) {
    const std::string suffix = n > 1 ? " (" + std::to_string(n) + ")" : "";
    // The suffix is taken off the 31 characters first: for n = 2, " (2)" takes 4 and leaves 27 for
    // the table's name. Cutting before the apostrophe check matters, as the cut can bring an
    // apostrophe to the end.
    std::string name(table.substr(0, CharsPrefix(table, 31 - suffix.size())));
    for (char &c : name)
        if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos) c = '_';
    // A name may not start or end with an apostrophe, nor be empty.
    if (!name.empty() && name.front() == '\'') name.front() = '_';
    if (!name.empty() && name.back() == '\'') name.back() = '_';
    if (name.empty()) name = "Sheet";
    return name + suffix;
}

double ColumnWidth(const ExportColumn &column, std::string_view name) {
    double width = static_cast<double>(column.Size);
    switch (ClassOf(column)) {
    case ValueClass::Date:
        width = 10;
        break;
    case ValueClass::DateTime:
        width = 19;
        break;
    case ValueClass::Memo:
        width = 50;
        break;
    case ValueClass::Logical:
        width = 5;
        break;
    case ValueClass::Integer:
    case ValueClass::Decimal:
    case ValueClass::Float:
        width = std::max(width, 12.0);
        break;
    case ValueClass::Binary:
        // Bytes are shown as hex, two digits each.
        width = std::max(2 * width, 12.0);
        break;
    case ValueClass::Text:
        break;
    }
    width = std::max(width, static_cast<double>(Chars(name)));
    // One character of margin, then the limits: a Text column of size 10 named "CUSTOMER_NO" (11
    // characters) gets 12.
    return std::clamp(width + 1, 4.0, 80.0);
}

XlsxWriter::XlsxWriter(const std::string &target) : FTarget(target) {}

XlsxWriter::~XlsxWriter() {
    // A workbook not finished is thrown away unwritten.
    if (FBook) lxw_workbook_free(FBook);
}

void XlsxWriter::Check(int error) {
    if (error != LXW_NO_ERROR) FFile->Fail(lxw_strerror(static_cast<lxw_error>(error)));
}

void XlsxWriter::Begin(const ExportTable &table) {
    // Made before anything else, since Check and the failures below report through it.
    FFile = std::make_unique<SafeOutput>(FTarget);
    FTable = table;
    for (const ExportColumn &c : table.Columns)
        FClasses.push_back(ClassOf(c));
    FNames = TargetNames(table);
    for (std::size_t c = 0; c < FNames.size(); ++c)
        FWidths.push_back(ColumnWidth(table.Columns[c], FNames[c]));
    FSheetName = table.Name;
    lxw_workbook_options options{};
    // In this mode the library keeps only the current row in memory, so cells must be written in
    // row order and a finished row cannot be revisited.
    options.constant_memory = LXW_TRUE;
    FBook = workbook_new_opt(FFile->TempPath().c_str(), &options);
    if (!FBook) FFile->Fail("the workbook cannot be made");
    // Formats belong to the workbook and are freed with it; the sheets share these four.
    FBold = workbook_add_format(FBook);
    format_set_bold(FBold);
    FDate = workbook_add_format(FBook);
    format_set_num_format(FDate, "yyyy-mm-dd");
    FDateTime = workbook_add_format(FBook);
    format_set_num_format(FDateTime, "yyyy-mm-dd hh:mm:ss");
    FWrap = workbook_add_format(FBook);
    format_set_text_wrap(FWrap);
    NewSheet();
}

void XlsxWriter::NewSheet() {
    ++FSheets;
    FSheet = workbook_add_worksheet(FBook, SheetName(FSheetName, FSheets).c_str());
    if (!FSheet) FFile->Fail("the sheet cannot be made");
    for (std::size_t c = 0; c < FNames.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        Check(worksheet_set_column(FSheet, col, col, FWidths[c], nullptr));
        Check(worksheet_write_string(FSheet, 0, col, FNames[c].c_str(), FBold));
    }
    worksheet_freeze_panes(FSheet, 1, 0);
    // Row 0 holds the names, so the first record goes to row 1.
    FRow = 0;
}

void XlsxWriter::EndSheet() {
    // The library writes a sheet's rows to a temporary file and never looks
    // at what those writes return: on a full disk the workbook would come out
    // whole-looking and short, so the file is asked before it is packed.
    if (FILE *rows = FSheet->optimize_tmpfile;
        rows && (std::fflush(rows) != 0 || std::ferror(rows) != 0))
        FFile->Fail("the sheet's rows could not be written to its temporary file");
    // Without columns, size() - 1 below would wrap around.
    if (FNames.empty()) return;
    Check(worksheet_autofilter(FSheet, 0, 0, FRow, static_cast<lxw_col_t>(FNames.size() - 1)));
}

void XlsxWriter::Write(const ExportBatch &rows) {
    // Made on first use; batches that arrive already converted don't need it.
    if (!FRows) FRows = NewConverter();
    FRows->Convert(rows, FConverted);
    WriteConverted(FConverted);
}

std::unique_ptr<BatchConverter> XlsxWriter::NewConverter() const {
    return std::make_unique<TypedRows>(FTable);
}

void XlsxWriter::WriteConverted(std::string &bytes) {
    TypedRowsReader cells(bytes);
    for (std::uint32_t r = 0; r < cells.Rows(); ++r) {
        // FRow equals the records on this sheet. With the default SheetRows, 1,048,575 records and
        // the row of names fill Excel's 1,048,576 rows. With SheetRows = 2, the third record opens
        // a new sheet and lands in its row 1.
        if (FRow == SheetRows) {
            EndSheet();
            NewSheet();
        }
        const lxw_row_t row = ++FRow;
        for (std::size_t c = 0; c < FClasses.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            // Taken for every column, NULLs included, because the cells lie end to end and a
            // skipped one would shift all that follow.
            const TypedCell cell = cells.Next();
            switch (cell.What) {
            case TypedCell::Kind::Null:
                break;
            case TypedCell::Kind::Number: {
                double v = 0;
                // from_chars ignores the locale, so the decimal mark is always a point.
                std::from_chars(cell.Text.data(), cell.Text.data() + cell.Text.size(), v);
                Check(worksheet_write_number(FSheet, row, col, v, nullptr));
                break;
            }
            case TypedCell::Kind::Logical:
                Check(worksheet_write_boolean(FSheet, row, col, cell.Truth, nullptr));
                break;
            case TypedCell::Kind::Date:
                // Excel's days begin in 1900; an older date goes as its ISO text.
                if (cell.Time.Year >= 1900) {
                    lxw_datetime t{cell.Time.Year, cell.Time.Month,  cell.Time.Day,
                                   cell.Time.Hour, cell.Time.Minute, double(cell.Time.Second)};
                    Check(worksheet_write_datetime(FSheet, row, col, &t,
                                                   cell.Time.HasTime ? FDateTime : FDate));
                } else {
                    FText.clear();
                    AppendIso(cell.Time, ' ', FText);
                    Check(worksheet_write_string(FSheet, row, col, FText.c_str(), nullptr));
                }
                break;
            case TypedCell::Kind::Text:
                if (cell.Text.empty()) break;
                // Cut before the CRs are dropped: that can only shorten the text, so the limit
                // still holds. The copy also gives the library the terminated string it needs,
                // which a view does not.
                FText.assign(cell.Text.substr(0, CharsPrefix(cell.Text, kMostChars)));
                // A spreadsheet breaks lines at LF alone; memos keep DOS's CR LF.
                if (FClasses[c] == ValueClass::Memo) DropCarriageReturns(FText);
                Check(worksheet_write_string(FSheet, row, col, FText.c_str(),
                                             FClasses[c] == ValueClass::Memo ? FWrap : nullptr));
                break;
            case TypedCell::Kind::Bytes:
                FText.clear();
                // 32767 / 2 = 16383 bytes make 32766 digits, within the cell limit and without
                // half a byte at the end.
                AppendHex(cell.Text.substr(0, kMostChars / 2), FText);
                if (!FText.empty())
                    Check(worksheet_write_string(FSheet, row, col, FText.c_str(), nullptr));
                break;
            }
        }
    }
    bytes.clear();
}

void XlsxWriter::Finish() {
    EndSheet();
    const lxw_error error = workbook_close(FBook);
    // workbook_close frees the workbook even when it fails, so the pointer is cleared before
    // Check; otherwise the destructor could free it again.
    FBook = nullptr;
    Check(error);
    // Reached last, once the library has written the whole workbook to the temporary path.
    FFile->Commit();
}
