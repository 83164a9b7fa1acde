#include "shell/ExportCommand.h"

#include "shell/ExportOrder.h"
#include "shell/Params.h"
#include "shell/Translations.h"
#include "table/Interrupted.h"
#include "table/dbf1.h"
#include "writers/ExportFormats.h"
#include "writers/SafeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

struct ExportCommand {
    Q_DECLARE_TR_FUNCTIONS(ExportCommand)
};

// The index readers name their problems in Russian or English.
bool RussianWords = true;

constexpr int kWritten = 0, kFailed = 1, kUsage = 2;

QString Text(const std::string &bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

void Say(const QString &text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

int Failed(const QString &why) {
    Say("dbfview: " + why + "\n");
    return kFailed;
}

// The rows written so far, over one line of the terminal.
class TerminalProgress {
  public:
    explicit TerminalProgress(std::int64_t count) : FOn(::isatty(2) == 1), FCount(count) {}
    ~TerminalProgress() {
        if (FShown) Say("\r\033[K");
    }
    bool operator()(std::int64_t rows) {
        if (!FOn) return true;
        FShown = true;
        Say("\r" + ExportCommand::tr("записано %1 из %2").arg(rows).arg(FCount));
        return true;
    }

  private:
    bool FOn;
    std::int64_t FCount;
    bool FShown = false;
};

// Standard output gets the file once it is whole: written first into a
// folder of its own under the temporary folder, then copied out.
class StandardOutput {
  public:
    StandardOutput() {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dbfview-export.XXXXXX";
        if (::mkdtemp(pattern.data())) FFolder = pattern;
    }
    ~StandardOutput() {
        if (FFolder.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(FFolder, ignored);
    }
    StandardOutput(const StandardOutput &) = delete;
    StandardOutput &operator=(const StandardOutput &) = delete;

    bool Made() const { return !FFolder.empty(); }
    std::string Target() const { return FFolder + "/out"; }
    // Copies the file to standard output; the errno of a failure, else 0.
    int CopyOut() const {
        const int fd = ::open(Target().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return errno;
        std::vector<char> buffer(std::size_t{1} << 20);
        int error = 0;
        for (;;) {
            const ssize_t n =
                RetryInterrupted([&] { return ::read(fd, buffer.data(), buffer.size()); });
            if (n < 0) error = errno;
            if (n <= 0) break;
            for (ssize_t done = 0; done < n && error == 0;) {
                const ssize_t w = RetryInterrupted([&] {
                    return ::write(1, buffer.data() + done, static_cast<std::size_t>(n - done));
                });
                if (w <= 0)
                    error = w < 0 ? errno : ENOSPC;
                else
                    done += w;
            }
            if (error) break;
        }
        ::close(fd);
        // A file system that writes late reports a full disk only here.
        if (error == 0 && ::fsync(1) != 0 && errno != EINVAL && errno != EROFS) error = errno;
        return error;
    }

  private:
    std::string FFolder;
};

} // namespace

int RunExport(const ExportRequest &request) {
    Tdbf dbf;
    dbf.FFileName = request.Table;
    if (!dbf.OpenShared() || !dbf.LooksLikeTable())
        return Failed(ExportCommand::tr("таблицу %1 не прочесть").arg(Text(request.Table)));
    std::vector<std::uint32_t> order;
    if (request.Order) {
        const TagOrderRead read = ReadTagOrder(dbf, *request.Order, RussianWords, order);
        if (read.Status) {
            // A tag the table has not is a usage error, and gets the usage.
            Say("dbfview: " + read.Error + "\n" +
                (*read.Status == kUsage ? "\n" + ExportUsageLines() : QString()));
            return *read.Status;
        }
    }
    const std::int64_t count = request.Order ? static_cast<std::int64_t>(order.size())
                                             : std::max<std::int64_t>(dbf.FHeader.RecordCount, 0);
    dbf.Close();

    // By device and inode, so that no other name of the table gets past.
    if (request.Out != "-" && SameFile(request.Out, request.Table))
        return Failed(ExportCommand::tr("%1 — это сама таблица, и она не будет перезаписана")
                          .arg(Text(request.Out)));
    std::optional<StandardOutput> standard;
    if (request.Out == "-") {
        standard.emplace();
        if (!standard->Made())
            return Failed(
                ExportCommand::tr("не создать временную папку для стандартного вывода: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    const std::string target = standard ? standard->Target() : request.Out;
    const QString shownTarget =
        standard ? ExportCommand::tr("стандартный вывод") : Text(request.Out);
    ExportSettings settings;
    settings.Page = request.Page;
    settings.Deleted = request.Deleted;
    settings.Order = request.Order ? &order : nullptr;
    TerminalProgress progress(count);
    settings.Progress = [&progress](std::int64_t rows) { return progress(rows); };
    try {
        const std::unique_ptr<RowWriter> writer = MakeWriter(request.Format, target);
        ExportTableFile(request.Table, *writer, settings);
    } catch (const ExportError &e) {
        // The table was read above: what fails now is the output, or the
        // table gone since.
        return Failed(ExportCommand::tr("%1 не записан: %2")
                          .arg(shownTarget, QString::fromLocal8Bit(e.what())));
    }
    if (standard)
        if (const int error = standard->CopyOut())
            return Failed(ExportCommand::tr("%1 не записан: %2")
                              .arg(shownTarget, QString::fromLocal8Bit(std::strerror(error))));
    return kWritten;
}

int RunExportCommand(int argc, char **argv) {
    // A reader of standard output that goes away ends the copy with a
    // failed write, so that the passing folder is still removed.
    std::signal(SIGPIPE, SIG_IGN);
    // Translations need an application; no display is asked for.
    QCoreApplication core(argc, argv);
    RussianWords = InstallTranslations(UserLanguages()) != "en";
    const std::vector<std::string> args(argv, argv + argc);
    const ExportParse parse = ParseExportOptions(args);
    if (!parse.Request) {
        Say("dbfview: " + parse.Error + "\n\n" + ExportUsageLines());
        return kUsage;
    }
    return RunExport(*parse.Request);
}
