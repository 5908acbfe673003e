// SPDX-License-Identifier: MIT
#pragma once
// Keeps the name of a tree's current item in sight across: a folder deep in
// the tree would otherwise sit to the right of a narrow tree, its name cut
// or out of sight, while the tree shows its left edge. The tree scrolls
// across just enough to show the name whole (or from its start, when it is
// wider than the tree), each time the current item changes or the tree's
// width or content moves it, until the user scrolls or clicks the tree
// himself.

class QTreeView;

namespace controls {

void keepCurrentInSightAcross(QTreeView &tree);

} // namespace controls
