// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace sketra {

// A value as it is written between apostrophes in the text of a catalogue
// statement: blanks at both ends removed, every apostrophe doubled.
//
// It only makes the statement's text, which the program stores and may show.
// Statements run with their values bound as parameters, never spliced into
// SQL; paths are bound exactly as they are, values of the search boxes as
// trimmed here.
QString SqlText(const QString &text);

// The blanks (spaces only) removed at both ends, as SqlText does.
QString trimBlanks(const QString &text);

} // namespace sketra
