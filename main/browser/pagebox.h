// SPDX-License-Identifier: MIT
#pragma once
// The page box of each tab and its "Go" button: the box takes digits only
// (four at most), and "Go" turns its text into the page to build; the page
// builders clamp it to 1 … page count.

#include <QObject>
#include <QString>

class QLineEdit;

namespace sketra {

inline constexpr int PageBoxLength = 4;

// Makes the box take only the digits typed into it: every other character,
// Backspace and Enter included, is dropped.
void makeDigitBox(QLineEdit &box);

// The page "Go" asks for: the trimmed text's number, page 1 for an empty
// box. Text that is no number (pasted into the box) also means page 1.
qint16 pageOfBox(const QString &text);

// The page a paging button asks for: 0 first, 1 previous, 2 next, 3 last,
// in 16-bit arithmetic (the builder clamps the result).
qint16 pageOfButton(int step, qint16 current, qint16 count);

} // namespace sketra
