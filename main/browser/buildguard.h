// SPDX-License-Identifier: MIT
#pragma once
// Keeping page builds apart. The program has one user-interface thread, and a
// page build lets pending window events run while it works, so a click can
// start a second build inside the first one's wait.
//
// - A newer build of a list stops an older one: each build takes a ticket
//   from the list's generation counter and, after every yield, gives up when
//   a newer ticket has been handed out since.
// - The commands that a build turns off come back when the outermost build
//   ends, on every way out (normal end, a newer build, an error).

#include <QtGlobal>

#include <exception>
#include <functional>

namespace sketra {

class BuildGeneration {
public:
    using Ticket = quint64;
    Ticket start() { return ++m_current; }
    bool isCurrent(Ticket ticket) const { return ticket == m_current; }

private:
    Ticket m_current = 0;
};

class BuildNesting {
public:
    // Counts one running build for as long as it lives; when the count goes
    // back to 0, `outermostEnd` runs (it must not throw: it runs while an
    // error may be on its way out).
    class Scope {
    public:
        Scope(BuildNesting &nesting, std::function<void()> outermostEnd);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
        bool outermost() const { return m_outermost; }

    private:
        BuildNesting &m_nesting;
        std::function<void()> m_end;
        bool m_outermost;
    };

    int depth() const { return m_depth; }

private:
    int m_depth = 0;
};

// Sets a flag for a scope and gives it its end value however the scope is
// left.
class ScopedFlag {
public:
    ScopedFlag(bool &flag, bool during, bool after) : m_flag(flag), m_after(after) { m_flag = during; }
    ~ScopedFlag() { m_flag = m_after; }
    ScopedFlag(const ScopedFlag &) = delete;
    ScopedFlag &operator=(const ScopedFlag &) = delete;

private:
    bool &m_flag;
    bool m_after;
};

// Runs a step however a scope is left, and keeps the step's errors to
// itself: it runs while an error may be on its way out.
class AtExit {
public:
    explicit AtExit(std::function<void()> step) : m_step(std::move(step)) {}
    ~AtExit()
    {
        try {
            m_step();
        } catch (...) {
        }
    }
    AtExit(const AtExit &) = delete;
    AtExit &operator=(const AtExit &) = delete;

private:
    std::function<void()> m_step;
};

// Runs a step when a scope is left by an error, and only then; the step's
// own errors are dropped.
class OnFailure {
public:
    explicit OnFailure(std::function<void()> step) : m_step(std::move(step)), m_errors(std::uncaught_exceptions()) {}
    ~OnFailure()
    {
        if (std::uncaught_exceptions() <= m_errors)
            return;
        try {
            m_step();
        } catch (...) {
        }
    }
    OnFailure(const OnFailure &) = delete;
    OnFailure &operator=(const OnFailure &) = delete;

private:
    std::function<void()> m_step;
    int m_errors;
};

} // namespace sketra
