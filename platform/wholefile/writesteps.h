// SPDX-License-Identifier: MIT
#pragma once
// The steps of a whole-file write, for tests that cut a writer short at
// one of them (a child process that kills itself there) and for tests of
// the road taken on a file system without unnamed files. Nothing else sets
// them.

#include <functional>

namespace wholefile {

enum class Step {
    Filled,    // the content is written (and synced), and has no name yet or a temporary one
    Named,     // the finished file is under its temporary name; the target is untouched
    Replacing, // the old target has given way (exchanged to the temporary name, or
               // unlinked) and the new file is not yet alone in its place
};

// Called at each step of every write of this process; empty: none.
void setStepHook(std::function<void(Step)> hook);
// False: every write takes the named road, as on a file system without
// unnamed files.
void setUnnamedAllowed(bool allowed);

} // namespace wholefile
