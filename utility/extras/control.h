// SPDX-License-Identifier: MIT
#pragma once

#include "icontrol.h"

namespace brantel {

// Lines of a multi-line text box. Only this process's own text widgets can
// be read; any other handle gives "" and 0.
class Control final : public com::Dispatch<_Control> {
public:
    static constexpr com::Guid clsid = com::guid("{d9a75928-a95b-482e-af04-26102c102b1f}");

    QString TextBoxLine(qint32 hWnd, qint32 Index) override;
    qint32 TextBoxLineCount(qint32 hWnd) override;
};

} // namespace brantel
