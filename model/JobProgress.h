// How a long job over the table's rows tells how far it has got, and learns
// that it is to stop: a plain callback, so that the model never knows how the
// progress is shown.
#pragma once

#include <cstdint>

class JobProgress {
  public:
    enum class Job { Filter, Sort, Search, Save };
    virtual ~JobProgress() = default;
    // A job over `count` rows begins.
    virtual void Begin(Job, std::int64_t) {}
    // `done` rows of the job are done; false when it is to stop.
    virtual bool At(std::int64_t) { return true; }

    // Asked per row: At is asked every few thousand rows, so that a scan pays
    // nothing for it per row; once told to stop, the job stays stopped.
    bool Going(std::int64_t done) {
        if ((done & 4095) == 0 && !FStopped) FStopped = !At(done);
        return !FStopped;
    }

  protected:
    // Told to stop outside At (while a job begins).
    void Stop() { FStopped = true; }

  private:
    bool FStopped = false;
};
