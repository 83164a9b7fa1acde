// How far a long pass over the table has got. After half a second a small
// window over the screen's centre shows the records read out of the count,
// with the busy cursor. User input waits until the pass is over, so no
// command of the main window runs while the file is read.
#pragma once

#include <QElapsedTimer>

#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;
class QWidget;

class PassProgress {
  public:
    explicit PassProgress(std::int64_t count);
    ~PassProgress();
    PassProgress(const PassProgress &) = delete;
    PassProgress &operator=(const PassProgress &) = delete;

    // Called per record; looks at the clock only every few thousand records.
    void Step(std::int64_t done) {
        if ((done & 4095) == 0) Tick(done);
    }
    bool Shown() const { return FWindow != nullptr; }

    // How long a pass runs before the window shows (tests shorten it).
    static inline qint64 ShowAfterMs = 500;
    // Passes that have shown the window so far.
    static inline int TimesShown = 0;

  private:
    void Tick(std::int64_t done);

    std::int64_t FCount;
    QElapsedTimer FTimer;
    qint64 FLastPaint = -1000000; // so that the first look may paint at once
    std::unique_ptr<QWidget> FWindow;
    QLabel *FLabel = nullptr;
    QProgressBar *FBar = nullptr;
};
