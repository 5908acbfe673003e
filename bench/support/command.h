// SPDX-License-Identifier: MIT
#pragma once
// A reference program run beside the code it is measured against: started
// from an argument vector (found on PATH), its output to /dev/null, once
// per iteration.

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <vector>

namespace bench {

// Runs `argv` to its end once per iteration of `state`; when it cannot be
// started, the benchmark stops with "cannot start PROGRAM".
void runEachIteration(benchmark::State &state, const std::vector<QByteArray> &argv);

} // namespace bench
