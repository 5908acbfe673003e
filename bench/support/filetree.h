// SPDX-License-Identifier: MIT
#pragma once
// The generated tree that the search benchmarks share, and `find` run on it
// for comparison: 1 000 folders three levels deep (Chinese and blanks in
// their names), 100 empty files each, half of them drawings in either letter
// case.

#include <QString>

#include <benchmark/benchmark.h>

namespace bench {

constexpr int kFanOut = 10;          // folders per level, three levels
constexpr int kFilesPerFolder = 100; // in each of the 1 000 leaf folders
// Files that "*.dwg" matches without regard to case.
constexpr int kDwgFiles = kFanOut * kFanOut * kFanOut * kFilesPerFolder / 2;

void makeTree(const QString &root);

// `find ROOT -iname '*.dwg'` with its output to /dev/null, once per
// iteration; started from an argument vector.
void runFindIname(benchmark::State &state, const QString &root);

} // namespace bench
