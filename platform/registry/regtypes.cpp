// SPDX-License-Identifier: MIT
#include "regtypes.h"

namespace reg {

// Maps a root to the spelling of its Windows constant through a switch with no default, so a
// number cast to Root that matches no case falls through to the null string at the end.
QString rootName(Root root)
{
    switch (root) {
    case Root::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case Root::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case Root::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Root::Users: return QStringLiteral("HKEY_USERS");
    case Root::PerformanceData: return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case Root::CurrentConfig: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case Root::DynData: return QStringLiteral("HKEY_DYN_DATA");
    }
    return {};
}

} // namespace reg
