// The table streaming in: the window is up once its first screen of records
// is read, the rest comes a slice of time at a time between the window's
// events, its progress a thin bar along the panel's foot. A command that
// needs every row waits for the rest under the progress window.
#include "window/TForm1.h"

#include "window/Messages.h"
#include "window/PassProgress.h"
#include "window/TableStream.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QTimer>

#include <algorithm>

namespace {
// How often the rows read are shown while they stream in: each showing
// grows the scroll range and repaints the scroll bar.
constexpr qint64 kShowEveryMs = 100;
constexpr int kBarHeight = 3;
} // namespace

TForm1::~TForm1() {
    // The grid outlives the table it shows, if only until the window's
    // children go.
    Grid->SetSource(nullptr);
}

void TForm1::StartStream(std::unique_ptr<TableStream> stream, std::int32_t first) {
    FStream = std::move(stream);
    // A long first part (a refresh under a sort reads everything) shows the
    // progress window as a pass at once always has.
    RunStreamTo(first);
    if (FStream->Done()) {
        EndStream();
        return;
    }
    if (!FStreamTimer) {
        FStreamTimer = new QTimer(this);
        FStreamTimer->setInterval(0);
        connect(FStreamTimer, &QTimer::timeout, this, [this] { StreamStep(); });
    }
    if (!FStreamBar) {
        FStreamBar = new QWidget(Panel1);
        FStreamBar->setAutoFillBackground(true);
        QPalette bar = FStreamBar->palette();
        bar.setColor(QPalette::Window, bar.color(QPalette::Highlight));
        FStreamBar->setPalette(bar);
    }
    ShowStreamed();
    FStreamBar->show();
    FStreamTimer->start();
}

void TForm1::StreamStep() {
    if (!FStream || FAwaiting) return;
    if (!FStream->Step(StreamSliceMs)) {
        EndStream();
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - FStreamShownAt >= kShowEveryMs) ShowStreamed();
}

void TForm1::ShowStreamed() {
    FStreamShownAt = QDateTime::currentMSecsSinceEpoch();
    const std::int32_t rows = std::min(FStream->Rows(), FTable.RecordRows());
    // Only the rows of this pass are shown: none past them, none of the pass before.
    if (rows != FTable.ShownRows()) {
        FTable.ShowRows(rows);
        ShowRowCount();
    }
    // The label counts the rows shown, so it grows with them.
    GridClick(Grid);
    const std::int64_t count = std::max<std::int64_t>(FStream->Count(), 1);
    const int width =
        static_cast<int>(Panel1->width() * std::min<std::int64_t>(rows, count) / count);
    FStreamBar->setGeometry(0, Panel1->height() - kBarHeight, width, kBarHeight);
    FStreamBar->raise();
}

void TForm1::RunStreamTo(std::int32_t rows) {
    FAwaiting = true; // the progress window's events must not step the pass too
    {
        PassProgress progress(FStream->Count());
        FStream->SetProgress(&progress);
        FStream->RunTo(rows);
        FStream->SetProgress(nullptr);
    }
    FAwaiting = false;
}

void TForm1::FinishLoad() {
    if (!FStream) return;
    RunStreamTo(INT32_MAX);
    EndStream();
}

bool TForm1::AwaitLoad() {
    if (!FStream) return true;
    FAwaiting = true;
    PassProgress progress(FStream->Count(), PassProgress::Kind::Await);
    // The wait's own events may close the window, which ends the stream.
    while (FStream && FStream->Step(StreamSliceMs)) {
        progress.Show(FStream->Rows());
        if (progress.Cancelled()) {
            FAwaiting = false;
            if (FStream) ShowStreamed();
            return false;
        }
    }
    FAwaiting = false;
    if (!FStream) return false;
    EndStream();
    return true;
}

void TForm1::EndStream() {
    if (!FStream) return;
    const std::unique_ptr<TableStream> stream = std::move(FStream);
    if (FStreamTimer) FStreamTimer->stop();
    if (FStreamBar) FStreamBar->hide();
    const PassResult pass = stream->Result();
    const auto count = static_cast<std::int32_t>(stream->Count());
    // Every row of the header's count is shown again, or the order of them:
    // the order made afresh over the new text may not be cancelled.
    if (FTable.HasRowOrder()) {
        ApplyRowOrder(false);
    } else if (FTable.ShownRows() != FTable.RecordRows()) {
        FTable.ShowRows(FTable.RecordRows());
        ShowRowCount();
    }
    GridClick(Grid);
    const bool refresh = stream->What() == TableStream::Kind::Refresh;
    const QString readError = ReadErrorText(stream->Dbf, pass, refresh);
    if (refresh) {
        if (pass.Stopped) FMessages << RefreshStoppedText(pass.Rows, count);
        if (!readError.isEmpty()) FMessages << readError;
        if (pass.Stopped || !readError.isEmpty()) ShowMessages();
        return;
    }
    if (pass.Stopped) FMessages << LoadStoppedText(pass.Rows, count);
    if (!readError.isEmpty()) FMessages << readError;
    // Said by the load: a refresh may meet another program writing the file,
    // and its rows read are shown over the load's all the same.
    if (stream->Changed()) FMessages << ChangedWhileReadText();
    // Said by the load alone, once for the window: a refresh reads the same
    // file again, or one another program is writing at that moment.
    const QString cut = CutShortText(stream->Dbf, pass);
    if (!cut.isEmpty()) FMessages << cut;
    // Before the window is up, they wait for it to be shown.
    if (isVisible() && !FMessages.isEmpty())
        QTimer::singleShot(0, this, [this] { ShowMessages(); });
}

void TForm1::StopStream() {
    if (FStreamTimer) FStreamTimer->stop();
    if (FStreamBar) FStreamBar->hide();
    FStream.reset();
}

void TForm1::closeEvent(QCloseEvent *e) {
    StopStream();
    QWidget::closeEvent(e);
}
