// SPDX-License-Identifier: MIT
#include "main/browser/buildguard.h"

namespace sketra {

BuildNesting::Scope::Scope(BuildNesting &nesting, std::function<void()> outermostEnd)
    : m_nesting(nesting), m_end(std::move(outermostEnd)), m_outermost(nesting.m_depth == 0)
{
    ++m_nesting.m_depth;
}

BuildNesting::Scope::~Scope()
{
    if (--m_nesting.m_depth == 0 && m_end) {
        try {
            m_end();
        } catch (...) {
            // Giving the commands back must not turn into a second error.
        }
    }
}

} // namespace sketra
