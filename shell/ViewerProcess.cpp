#include "shell/ViewerProcess.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

bool StartViewerProcess(const std::string &path) {
    // QProcess would hand the path over as text, and a name that is not UTF-8
    // would lose bytes on the way; so the process is started here, detached
    // as QProcess does it: a child that starts the viewer and ends at once.
    const std::string program =
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    if (program.empty()) return false;
    std::string arg0 = program, arg1 = path;
    char *argv[] = {arg0.data(), arg1.data(), nullptr};
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        // Only calls that are safe after fork from here on.
        ::close(report[0]);
        ::setsid();
        const pid_t viewer = ::fork();
        if (viewer == 0) {
            ::execv(argv[0], argv);
            const int err = errno;
            (void)!::write(report[1], &err, sizeof err);
            ::_exit(127);
        }
        ::_exit(viewer < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes without a word when the viewer's exec went through.
    int err = 0;
    ssize_t got;
    while ((got = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return got == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
