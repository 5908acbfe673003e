// SPDX-License-Identifier: MIT
// Nothing here reaches a file.
int clean() { return 0; }
