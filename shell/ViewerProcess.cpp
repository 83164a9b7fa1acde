#include "shell/ViewerProcess.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
constexpr int kFarthest = 1'000'000; // pixels; past this a place is no place
}

bool StartViewerProcess(const std::string &path, const QRect &opener) {
    return StartProgram(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString(),
                        path, opener);
}

bool StartProgram(const std::string &program, const std::string &path, const QRect &opener) {
    // QProcess would hand the path over as text, and a name that is not UTF-8
    // would lose bytes on the way; so the process is started here, detached
    // as QProcess does it: a child that starts the viewer and ends at once.
    if (program.empty()) return false;
    std::string arg0 = program, arg1 = path;
    char *argv[] = {arg0.data(), arg1.data(), nullptr};
    // Made before the fork: the child may only make calls that are safe after it.
    std::vector<std::string> variables = ViewerEnvironment(environ, opener);
    std::vector<char *> envp;
    for (std::string &v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        const pid_t viewer = ::fork();
        if (viewer == 0) {
            ::execve(argv[0], argv, envp.data());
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

std::vector<std::string> ViewerEnvironment(const char *const *env, const QRect &opener) {
    const std::string prefix = std::string(kOpenerPlaceVariable) + '=';
    std::vector<std::string> out;
    for (; env && *env; ++env)
        if (std::strncmp(*env, prefix.c_str(), prefix.size()) != 0) out.emplace_back(*env);
    if (!opener.isEmpty())
        out.push_back(prefix + QStringLiteral("%1,%2,%3,%4")
                                   .arg(opener.x())
                                   .arg(opener.y())
                                   .arg(opener.width())
                                   .arg(opener.height())
                                   .toStdString());
    return out;
}

std::optional<QRect> TakeOpenerPlace() {
    const QByteArray value = qgetenv(kOpenerPlaceVariable);
    qunsetenv(kOpenerPlaceVariable);
    const QList<QByteArray> parts = value.split(',');
    if (parts.size() != 4) return std::nullopt;
    int n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || std::abs(n[i]) > kFarthest) return std::nullopt;
    }
    const QRect place(n[0], n[1], n[2], n[3]);
    if (place.isEmpty()) return std::nullopt;
    return place;
}
