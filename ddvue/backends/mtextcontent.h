#pragma once
// The text of an MTEXT entity as a CAD program shows it: formatting codes
// applied where they make text (paragraph breaks, special characters,
// stacked fractions, escaped characters) and dropped where they change only
// its looks (fonts, colours, heights, underlines), never printed; then the
// paragraphs wrapped at the entity's width.

#include <QString>
#include <QStringList>

namespace ddvue::dxf {

// Paragraphs of plain text from MTEXT content with its codes.
QStringList mtextParagraphs(const QString &content);

// Lines of the paragraphs broken at `width` (drawing units; 0 or less: no
// wrapping) for letters `height` high and `widthFactor` wide: between words
// where there are spaces, between any two characters of CJK text, and
// inside a word only when it alone is wider than the line.
QStringList wrapParagraphs(const QStringList &paragraphs, double width, double height, double widthFactor = 1.0);

} // namespace ddvue::dxf
