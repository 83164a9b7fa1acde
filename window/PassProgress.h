// How far a long job over the table's rows has got: reading the table,
// sorting, finding the rows to show, searching, saving them. After half a
// second a small window over the screen's centre shows the rows done out of
// the count. A job that can be stopped (all but the reading, and a sort
// that a refresh's new text calls for) has a Cancel button, and its window is
// modal while it is up: the main window takes no input, and Cancel (or Esc)
// ends the job at its next step. While any other job runs, user input waits
// until it is over, so no command of the main window runs in between.
#pragma once

#include "model/JobProgress.h"

#include <QElapsedTimer>

#include <cstdint>
#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QProgressBar;

class PassProgress {
  public:
    // The job, which gives the window its title and its label.
    // Await: the rest of a table streaming in, waited for by a command that
    // needs every row; titled as the reading, cancelled as the save is.
    // Export: the rows saved in a type other than CSV.
    enum class Kind { Read, Sort, Filter, Search, Save, Await, Export };

    // The table being read, `count` records of it.
    explicit PassProgress(std::int64_t count);
    // Any job but the reading can be cancelled unless told otherwise.
    PassProgress(std::int64_t count, Kind kind);
    PassProgress(std::int64_t count, Kind kind, bool cancellable);
    ~PassProgress();
    PassProgress(const PassProgress &) = delete;
    PassProgress &operator=(const PassProgress &) = delete;

    // Called per row; looks at the clock only every few thousand rows.
    void Step(std::int64_t done) {
        if ((done & 4095) == 0) Tick(done);
    }
    // For a job that reports seldom: looks at the clock on every call.
    void Show(std::int64_t done) { Tick(done); }
    bool Shown() const { return FWindow != nullptr; }
    // Cancel was clicked (or Esc pressed) in the window; the job should end.
    bool Cancelled() const { return FCancelled; }

    // How long a job runs before the window shows (tests shorten it).
    static inline qint64 ShowAfterMs = 500;
    // Jobs that have shown the window so far.
    static inline int TimesShown = 0;

  private:
    void Tick(std::int64_t done);
    void MakeWindow();

    std::int64_t FCount;
    Kind FKind;
    bool FCancellable;
    bool FCancelled = false;
    QElapsedTimer FTimer;
    qint64 FLastPaint = -1000000; // so that the first look may paint at once
    std::unique_ptr<QDialog> FWindow;
    QLabel *FLabel = nullptr;
    QProgressBar *FBar = nullptr;
};

// A job of the open table shown in the progress window: each job it begins
// gets a window of its own kind, or all of them go to one window given.
class JobWindow : public JobProgress {
  public:
    explicit JobWindow(bool cancellable = true) : FCancellable(cancellable) {}
    explicit JobWindow(PassProgress &window) : FGiven(&window) {}
    void Begin(Job job, std::int64_t count) override;
    bool At(std::int64_t done) override;

  private:
    bool FCancellable = true;
    PassProgress *FGiven = nullptr;
    std::optional<PassProgress> FOwn;
};
