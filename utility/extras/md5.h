// SPDX-License-Identifier: MIT
#pragma once

#include "imd5.h"

namespace brantel {

// MD5 digests as 32 upper-case hexadecimal digits. A text is digested in its
// GBK bytes; a file is read where it lies, in one pass, and never copied.
class MD5 final : public com::Dispatch<_MD5> {
public:
    static constexpr com::Guid clsid = com::guid("{df765dc2-195f-46f7-b7fa-c28dcf14d8f9}");

    QString FromFile(const QString &FileName) override;
    QString FromString(const QString &Expression) override;
};

} // namespace brantel
