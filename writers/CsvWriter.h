// The rows as a CSV file, written as the window saves its rows shown: the
// field names first, then each row's cells, numbers and dates in the one
// form a program reads whatever the user's locale. Batches are turned into
// text on helper threads, a few at a time, and written in their order.
#pragma once

#include "writers/CsvText.h"
#include "writers/ExportRows.h"
#include "writers/SafeOutput.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct TableColumn;

class CsvWriter : public RowWriter {
  public:
    explicit CsvWriter(const std::string &target, bool bom = false);
    ~CsvWriter() override;
    CsvWriter(const CsvWriter &) = delete;
    CsvWriter &operator=(const CsvWriter &) = delete;
    void Begin(const ExportTable &table) override;
    void Write(const ExportBatch &rows) override;
    void Finish() override;

  private:
    // A batch copied for a helper, and its text once made.
    struct Job {
        ExportBatch Rows;
        std::string Text;
        bool Taken = false, Done = false;
    };
    void Rows(const ExportBatch &rows, std::string &out) const;
    void Work();
    // Writes the jobs done at the front while more than `keep` are waiting.
    void WriteDone(std::size_t keep);
    void Stop();

    std::string FTarget;
    bool FBom;
    std::unique_ptr<SafeOutput> FFile;
    std::optional<CsvFields> FFields;
    std::vector<CsvForm> FForms;
    std::vector<bool> FMarks; // per column: the deletion marks' column
    CsvSeparators FSeparators;
    std::string FOut;

    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<std::unique_ptr<Job>> FJobs; // in the order they are written
    bool FQuit = false;
    std::vector<std::thread> FThreads;
};

// The view of the open table whose cells an export column holds, so that
// the file reads the column as the window's save would.
TableColumn ShownColumnOf(const ExportColumn &column);
