// The search: the next or the previous row holding the text, without regard
// to letter case. The open table finds the row; the window shows the
// progress and moves the current cell to the hit.
#include "window/TForm1.h"

#include "window/PassProgress.h"

#include <QLineEdit>

#include <utility>

namespace {

// The search box's background while the text it holds was not found.
const QColor kSearchMissed(255, 220, 220);

} // namespace

void TForm1::SpeedButton1Click(QObject *) {
    FindNext(false);
}

void TForm1::SearchBackClick(QObject *) {
    FindNext(true);
}

namespace {

// Holds the streaming pass back while a command reads the cells.
class StreamHeld {
  public:
    explicit StreamHeld(bool &awaiting)
        : FAwaiting(awaiting), FWas(std::exchange(awaiting, true)) {}
    ~StreamHeld() { FAwaiting = FWas; }
    StreamHeld(const StreamHeld &) = delete;
    StreamHeld &operator=(const StreamHeld &) = delete;

  private:
    bool &FAwaiting;
    bool FWas;
};

} // namespace

void TForm1::FindNext(bool backwards) {
    const QString typed = Edit1->text();
    if (typed.isEmpty()) return;
    std::string query;
    if (!FoldedQuery(typed.toStdU16String(), FTable.Page(), query)) {
        ShowSearchMissed(true);
        return;
    }
    // While the table streams in, the rows already there are looked at
    // first; only what lies past them (or the wrap) waits for the rest.
    if (Loading()) {
        const SearchEnd early = FindRowWith(query, backwards, false);
        if (early == SearchEnd::Stopped) return;
        if (early == SearchEnd::Found) {
            ShowSearchMissed(false);
            return;
        }
    }
    if (!AwaitLoad()) return;
    const SearchEnd end = FindRowWith(query, backwards);
    if (end != SearchEnd::Stopped) ShowSearchMissed(end == SearchEnd::Missed);
}

SearchEnd TForm1::FindRowWith(const std::string &query, bool backwards, bool wrap) {
    SearchHit hit;
    {
        // Nothing may write the cells while the progress window takes events.
        const StreamHeld held(FAwaiting);
        JobWindow progress;
        hit = FindRow(FTable, query, Grid->Row(), backwards, wrap, SearchedInOrder, progress);
    }
    if (hit.End == SearchEnd::Found) {
        Grid->SetCol(hit.Col);
        Grid->SetRow(hit.Row);
    }
    return hit.End;
}

void TForm1::ShowSearchMissed(bool missed) {
    // Only the base colour is set, so clearing it gives the box back the
    // colours it inherits.
    QPalette pal;
    if (missed) pal.setColor(QPalette::Base, kSearchMissed);
    Edit1->setPalette(pal);
}
