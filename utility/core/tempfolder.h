// SPDX-License-Identifier: MIT
#pragma once
// The temporary folder, as the platform's own rule finds it.

#include <QString>

namespace brantel {

// $TMPDIR when it names a folder, else "/tmp/"; with its trailing "/". Never
// empty, so that a name built on it is never relative to the current folder.
QString temporaryFolder();

} // namespace brantel
