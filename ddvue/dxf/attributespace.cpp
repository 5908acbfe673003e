// SPDX-License-Identifier: MIT
#include "attributespace.h"

#include <algorithm>

namespace ddvue::dxf {

void AttributeSpace::startRecord(const QByteArray &type)
{
    m_insert = type == "INSERT";
    // The attributes follow their insert; anything else ends them.
    if (m_insert || type != "ATTRIB")
        m_space.clear();
}

void AttributeSpace::take(int code, const QByteArray &value)
{
    if (m_insert && code == 67)
        m_space = value.trimmed();
}

bool AttributeSpace::settle(std::vector<Group> &attribute) const
{
    if (m_space.isEmpty() || integer(m_space) == 0 || attribute.empty())
        return false;
    // Its own space, among its common groups (before a multi-line
    // attribute's embedded paragraph, whose groups mean other things).
    const auto own = std::find_if(attribute.begin(), attribute.end(), [](const Group &g) { return g.code == 101; });
    if (std::any_of(attribute.begin(), own, [](const Group &g) { return g.code == 67; }))
        return false;
    const auto layer = std::find_if(attribute.begin(), own, [](const Group &g) { return g.code == 8; });
    attribute.insert(layer == own ? attribute.begin() + 1 : layer + 1, Group{67, m_space});
    return true;
}

} // namespace ddvue::dxf
