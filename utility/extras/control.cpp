// SPDX-License-Identifier: MIT
// Control: the type information and the lines of text boxes.

#include "control.h"

#include "platform/com/binding.h"
#include "platform/textbox/textbox.h"

namespace brantel {

const com::InterfaceInfo &_Control::typeInfo()
{
    using com::method;
    // clang-format off
    static const com::InterfaceInfo info{"_Control", _Control::iid, {
        //                                   slot dispatch id  name                parameters
        method<&_Control::TextBoxLine>       (7,  0x60030000, "TextBoxLine",      {"hWnd", "Index"}),
        method<&_Control::TextBoxLineCount>  (8,  0x60030001, "TextBoxLineCount", {"hWnd"}),
    }, {}};
    // clang-format on
    return info;
}

QString Control::TextBoxLine(qint32 hWnd, qint32 Index)
{
    const std::optional<QStringList> lines = textbox::lines(quint32(hWnd));
    // Outside the box's lines there is no text to give, not another line's.
    if (!lines || Index < 0 || Index >= lines->size())
        return {};
    return lines->at(Index);
}

qint32 Control::TextBoxLineCount(qint32 hWnd)
{
    const std::optional<QStringList> lines = textbox::lines(quint32(hWnd));
    return lines ? qint32(lines->size()) : 0;
}

} // namespace brantel
