// SPDX-License-Identifier: MIT
// MD5: the type information and the members.

#include "md5.h"

#include "md5digest.h"

#include "utility/core/kernelname.h"

#include "platform/codepage/codepage.h"
#include "platform/com/binding.h"
#include "platform/filenames/regularfile.h"

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace brantel {

const com::InterfaceInfo &_MD5::typeInfo()
{
    using com::method;
    // clang-format off
    static const com::InterfaceInfo info{"_MD5", _MD5::iid, {
        //                          slot dispatch id  name          parameters
        method<&_MD5::FromFile>     (7,  0x60030000, "FromFile",   {"FileName"}),
        method<&_MD5::FromString>   (8,  0x60030001, "FromString", {"Expression"}),
    }, {}};
    // clang-format on
    return info;
}

QString MD5::FromFile(const QString &FileName)
{
    // Read in place: a copy would only cost time and leave a file behind when
    // the process dies. A folder, a fifo or a device is refused unopened, so
    // nothing can block; every failure gives "".
    // The name reaches the kernel as the caller's bytes: Qt's encoding would
    // turn a byte that is not UTF-8 into U+FFFD and digest another file.
    const std::optional<QByteArray> name = kernelName(FileName);
    if (!name)
        return {};
    const filenames::RegularFile file = filenames::openRegular(*name);
    if (!file)
        return {};
    const int fd = file.descriptor.get();
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    constexpr std::size_t kChunk = 1 << 18;
    const std::unique_ptr<char[]> buffer(new char[kChunk]);
    Md5Digest digest;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.get(), kChunk);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return {};
        }
        digest.add(QByteArrayView(buffer.get(), n));
    }
    return Md5Digest::upperHex(digest.finish());
}

QString MD5::FromString(const QString &Expression)
{
    return Md5Digest::of(codepage::toAnsi(Expression));
}

} // namespace brantel
