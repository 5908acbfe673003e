// SPDX-License-Identifier: MIT
#pragma once
// Page arithmetic of the two file lists and the rule for their paging
// buttons. Only one page is ever built; the whole listing is only counted.

#include <QString>

#include <optional>

namespace sketra {

struct PageSpan {
    qint16 page = 0;       // the page shown, 1-based; 0 when there is nothing to show
    qint16 pageCount = 0;  // 0 when there is nothing to show
    int first = 0;         // 0-based position of the page's first entry
    int items = 0;         // entries on this page
};

// Clamps the wanted page to 1 … page count. `pageSize` below 1 counts as 1.
// The page count saturates at the largest 16-bit page, so a folder too big to
// number shows its first 32767 pages instead of overflowing.
PageSpan pageSpan(qint32 count, qint32 pageSize, qint32 wanted);

// What the paging buttons of one tab show. An unset side means "leave as it
// is". The "Go" button is enabled in every case.
struct PageButtons {
    std::optional<bool> backward;  // first and previous
    std::optional<bool> forward;   // next and last
    QString pageBox;
};

PageButtons pageButtons(bool empty, qint16 current, qint16 count);

// A page build lets window events run at its 3rd item and every 20th after
// it (k counts the page's items from 1).
inline bool isProgressPoint(int k) { return k >= 3 && (k - 3) % 20 == 0; }

} // namespace sketra
