#include "filetree.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace bench {

namespace {

const char *const kExtensions[] = {".dwg", ".DWG", ".dxf", ".bmp"};

} // namespace

void makeTree(const QString &root)
{
    for (int a = 0; a < kFanOut; ++a)
        for (int b = 0; b < kFanOut; ++b)
            for (int c = 0; c < kFanOut; ++c) {
                const QString folder = QStringLiteral("%1/层 %2/sub%3/图纸%4").arg(root).arg(a).arg(b).arg(c);
                QDir().mkpath(folder);
                for (int i = 0; i < kFilesPerFolder; ++i) {
                    const QByteArray name =
                        QFile::encodeName(folder + QStringLiteral("/part_%1").arg(i, 3, 10, QChar(u'0')))
                        + kExtensions[i % 4];
                    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
}

void runFindIname(benchmark::State &state, const QString &root)
{
    const QByteArray path = QFile::encodeName(root);
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char *argv[] = {const_cast<char *>("find"), const_cast<char *>(path.constData()),
                        const_cast<char *>("-iname"), const_cast<char *>("*.dwg"), nullptr};
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, "find", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            state.SkipWithError("cannot start find");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

} // namespace bench
