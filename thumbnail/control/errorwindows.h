// SPDX-License-Identifier: MIT
#pragma once
// While a control lives, windows that announce an error of the mapping kit
// or the fax decoder are refused: a top-level window whose caption holds
// " Error" (a blank before the word, case as written) or is "Fax4Decode
// Error" in any case is closed before it shows. Libraries the readers load
// pop such boxes on their own; a thumbnail control works unseen, so nobody
// would be there to answer them.
//
// The rule is the application's, for every window of the host's
// user-interface thread, the host's own included: one event filter on the
// application, installed with the first control and removed with the last.

#include <QStringView>

namespace thumbnail {

// True when a window of that caption is refused.
bool isRefusedCaption(QStringView caption);

// Held by each control; the filter is in place while any is held.
class ErrorWindowRefusal {
public:
    ErrorWindowRefusal();
    ~ErrorWindowRefusal();
    ErrorWindowRefusal(const ErrorWindowRefusal &) = delete;
    ErrorWindowRefusal &operator=(const ErrorWindowRefusal &) = delete;
};

} // namespace thumbnail
