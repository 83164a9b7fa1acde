#include "writers/CsvWriter.h"

#include "model/TableColumn.h"
#include "writers/CsvRows.h"

#include <algorithm>
#include <system_error>

namespace {
// Helpers that turn batches into text, at most.
constexpr unsigned kHelpers = 3;

bool MemoType(char type) {
    return type == 'M' || type == 'G' || type == 'P' || type == 'W';
}
} // namespace

TableColumn ShownColumnOf(const ExportColumn &column) {
    TableColumn c;
    c.FieldSize = column.Size;
    c.FieldType = column.Type;
    c.Kind = column.Kind;
    c.AsValue = column.Kind != ValueKind::Text;
    // A memo field's cells hold its text, not its block number.
    c.AsMemo = MemoType(column.Type) && column.Kind == ValueKind::Text;
    return c;
}

CsvWriter::CsvWriter(const std::string &target, bool bom) : FTarget(target), FBom(bom) {}

CsvWriter::~CsvWriter() {
    Stop();
}

void CsvWriter::Begin(const ExportTable &table) {
    FFile = std::make_unique<SafeOutput>(FTarget);
    FFields.emplace(table.Page);
    FSeparators = {table.Numbers.DecimalSeparator, table.Numbers.ThousandSeparator};
    std::vector<std::string_view> names;
    for (const ExportColumn &c : table.Columns) {
        FForms.push_back(c.DeletionMarks ? CsvForm::Text : CsvFormOf(ShownColumnOf(c)));
        FMarks.push_back(c.DeletionMarks);
        if (!c.DeletionMarks) names.push_back(c.Name);
    }
    if (FBom) FOut = "\xEF\xBB\xBF";
    const std::size_t rowStart = FOut.size();
    for (std::size_t c = 0; c < table.Columns.size(); ++c) {
        if (c > 0) FOut.push_back(',');
        // The marks' column is named as the window's save names it.
        if (FMarks[c])
            FOut.append(MarkColumnName(names));
        else
            FFields->Append(table.Columns[c].Name, FOut);
    }
    CsvFields::EndRow(FOut, rowStart);
    FFile->Write(FOut);
    // The pass reads the table meanwhile: a few helpers keep up with it.
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned helpers = cores > 1 ? std::min(cores - 1, kHelpers) : 0;
    try {
        for (unsigned i = 0; i < helpers; ++i)
            FThreads.emplace_back([this] { Work(); });
    } catch (const std::system_error &) {
        // Those that started do the work; with none, Write does it itself.
    }
}

void CsvWriter::Rows(const ExportBatch &rows, std::string &out) const {
    std::string scratch;
    const int cols = rows.Columns();
    for (int r = 0; r < rows.Rows(); ++r) {
        const std::size_t rowStart = out.size();
        for (int c = 0; c < cols; ++c) {
            if (c > 0) out.push_back(',');
            const auto at = static_cast<std::size_t>(c);
            if (FMarks[at]) {
                if (rows.Deleted(r)) out.append(kCsvDeletedMark);
                continue;
            }
            FFields->Append(MachineCell(FForms[at], rows.Cell(r, c), FSeparators, scratch), out);
        }
        CsvFields::EndRow(out, rowStart);
    }
}

void CsvWriter::Write(const ExportBatch &rows) {
    if (FThreads.empty()) {
        Rows(rows, FOut);
        FFile->Write(FOut);
        return;
    }
    auto job = std::make_unique<Job>(Job{rows, {}});
    {
        std::lock_guard<std::mutex> hold(FLock);
        FJobs.push_back(std::move(job));
    }
    FChanged.notify_all();
    // A batch a helper, and one more, in memory at most.
    WriteDone(FThreads.size() + 1);
}

void CsvWriter::WriteDone(std::size_t keep) {
    for (;;) {
        std::unique_lock<std::mutex> hold(FLock);
        if (FJobs.size() <= keep) return;
        FChanged.wait(hold, [this] { return FJobs.front()->Done; });
        const std::unique_ptr<Job> done = std::move(FJobs.front());
        FJobs.pop_front();
        hold.unlock();
        FFile->Write(done->Text);
    }
}

void CsvWriter::Work() {
    for (;;) {
        Job *job = nullptr;
        {
            std::unique_lock<std::mutex> hold(FLock);
            auto waiting = [this] {
                for (const std::unique_ptr<Job> &j : FJobs)
                    if (!j->Taken) return j.get();
                return static_cast<Job *>(nullptr);
            };
            FChanged.wait(hold, [&] { return FQuit || waiting(); });
            if (FQuit) return;
            job = waiting();
            job->Taken = true;
        }
        Rows(job->Rows, job->Text);
        {
            std::lock_guard<std::mutex> hold(FLock);
            job->Done = true;
        }
        FChanged.notify_all();
    }
}

void CsvWriter::Stop() {
    {
        std::lock_guard<std::mutex> hold(FLock);
        FQuit = true;
    }
    FChanged.notify_all();
    for (std::thread &t : FThreads)
        t.join();
    FThreads.clear();
}

void CsvWriter::Finish() {
    WriteDone(0);
    Stop();
    FFile->Commit();
}
