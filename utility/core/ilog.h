// SPDX-License-Identifier: MIT
#pragma once
// `_Log`: the interface callers use to append records to a log file.

#include "platform/com/collection.h"

namespace brantel {

class _Log : public com::IDispatch {
public:
    static constexpr com::Guid iid = com::guid("{ebd6a411-af02-4aca-aac0-4fb675e9a1fa}");
    // The interface's earlier identifier, which it still answers to.
    static constexpr com::Guid oldIid = com::guid("{c8bff682-46e8-4ac2-9feb-d75cc1c02017}");
    static constexpr const char *interfaceName = "_Log";
    static const com::InterfaceInfo &typeInfo();

    virtual qint32 Append(const QString &LogContent, qint32 ErrNumber) = 0;   // slot 7
    virtual QString Path() = 0;                                               // 8
    virtual void setPath(const QString &value) = 0;                           // 9
    virtual QString Title() = 0;                                              // 10
    virtual void setTitle(const QString &value) = 0;                          // 11
    virtual qint32 MaxLogSizeByKB() = 0;                                      // 12
    virtual void setMaxLogSizeByKB(qint32 value) = 0;                         // 13

protected:
    ~_Log() = default;
};

} // namespace brantel
