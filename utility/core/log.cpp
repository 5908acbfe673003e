// SPDX-License-Identifier: MIT
#include "log.h"

#include "kernelname.h"
#include "pathtext.h"

#include "platform/codepage/codepage.h"
#include "platform/com/binding.h"
#include "platform/com/server.h"
#include "platform/filenames/regularfile.h"

#include <QDateTime>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brantel {

const com::InterfaceInfo &_Log::typeInfo()
{
    using com::get;
    using com::method;
    using com::put;
    // clang-format off
    static const com::InterfaceInfo info{"_Log", _Log::iid, {
        //                                slot dispatch id  name              parameters
        method<&_Log::Append>             (7,  0x60030002, "Append",         {"LogContent", "ErrNumber"}),
        get<&_Log::Path>                  (8,  0x68030001, "Path"),
        put<&_Log::setPath>               (9,  0x68030001, "Path",           {"Path"}),
        get<&_Log::Title>                 (10, 0x68030000, "Title"),
        put<&_Log::setTitle>              (11, 0x68030000, "Title",          {"Title"}),
        get<&_Log::MaxLogSizeByKB>        (12, 0x68030003, "MaxLogSizeByKB"),
        put<&_Log::setMaxLogSizeByKB>     (13, 0x68030003, "MaxLogSizeByKB", {"MaxLogSizeByKB"}),
    }, {_Log::oldIid}};
    // clang-format on
    return info;
}

Log::Log() : m_path(com::server::moduleFolder()), m_title(libraryTitle()) {}

qint32 Log::Append(const QString &LogContent, qint32 ErrNumber)
{
    // Never fails outward: whatever goes wrong, the caller gets ErrNumber back.
    const QString name = pathtext::rightPath(m_path) + m_title + QStringLiteral(".log");
    const std::optional<QByteArray> kernelFile = kernelName(name);
    if (!kernelFile)
        return ErrNumber;
    const QByteArray &file = *kernelFile;

    // The threshold is in kilobytes. Rotation renames, so that a failure can
    // never lose the log: at worst the old record stays where it was.
    struct stat st{};
    if (::stat(file.constData(), &st) == 0 && S_ISREG(st.st_mode)
        && qint64(st.st_size) > qint64(m_maxKB) * 1024) {
        const QByteArray bak = file + ".bak";
        ::rename(file.constData(), bak.constData());
    }

    const QString record = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd H:mm:ss"))
                         + QStringLiteral("\r\n") + LogContent + QStringLiteral("\r\n\r\n");
    const QByteArray bytes = codepage::toAnsi(record);
    // Only a regular file takes records: opened without waiting, a fifo
    // without a reader, or a device, is refused at once instead of holding
    // the caller (and a fifo with a reader is never written to).
    const filenames::RegularFile out = filenames::openRegular(file, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (!out)
        return ErrNumber;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(out.descriptor.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return ErrNumber;
}

} // namespace brantel
