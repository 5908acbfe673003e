// SPDX-License-Identifier: MIT
#pragma once
// What a killed run of the program left half done, settled at the next
// start from the catalogue's journal (main/catalogue/journal.h) and from
// where each file really is:
//
// - a rename: when the file has its new name, its records move there;
// - a delete: when the file has left its name, its records go; and the
//   trash loses the info file that a trash killed before the file arrived
//   left naming it (platform/fileoperation/trashleftovers.h);
// - a copy with records: when the copy has arrived (the target is a new
//   file), it gets a copy of its source's record, as the paste would have
//   given it;
// - every folder that copies or moves were writing into loses the
//   temporaries they left (our own names only, nothing else).
//
// The files are seen to first: once its entry is closed, nothing would tell
// where to look. Then all entries are settled and closed in one
// transaction, in the journal's order, the entries of one operation
// together (one statement prepared for thousands of files): a start after a
// large operation commits once rather than once per file. Where the
// catalogue refuses a change, the entries of that operation are settled
// each in a savepoint of its own, and only the refused ones stay for the
// next start; a start killed in turn leaves them all for the next one.

#include <QString>

namespace sketra::fileops {

// Throws catalogue::Error when the catalogue cannot be opened or read.
void settleJournal(const QString &connection);

} // namespace sketra::fileops
