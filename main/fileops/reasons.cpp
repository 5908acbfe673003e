// SPDX-License-Identifier: MIT
#include "main/fileops/reasons.h"

#include <cerrno>

namespace sketra::fileops {

namespace {

// Turns an errno into the sentence shown to the user. reasonText scans a fixed table from the top
// and takes the first row whose number matches; EACCES and EPERM are separate rows with one
// wording.
struct Reason {
    int error;
    const char16_t *text;
};
// clang-format off
constexpr Reason Reasons[] = {
    {EACCES,       u"拒绝访问。"},
    {EPERM,        u"拒绝访问。"},
    {EROFS,        u"磁盘写保护。"},
    {ENOENT,       u"该文件已不存在。"},
    {ENOTDIR,      u"找不到指定的文件夹。"},
    {ENAMETOOLONG, u"文件名太长。"},
    {EBUSY,        u"文件正在使用。"},
    {ENOSPC,       u"磁盘已满。"},
    {EDQUOT,       u"磁盘已满。"},
    {EXDEV,        u"不能移到另一个磁盘。"},
    {EISDIR,       u"指定的名称是一个文件夹。"},
    {EEXIST,       u"已有同名的文件。"},
    {EIO,          u"无法读源文件或磁盘。"},
};
// clang-format on

} // namespace

QString reasonText(int error)
{
    for (const Reason &r : Reasons) {
        if (r.error == error)
            return QString::fromUtf16(r.text);
    }
    // EINVAL, for example, has no row and ends here.
    return qt_error_string(error);
}

} // namespace sketra::fileops
