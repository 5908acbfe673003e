// SPDX-License-Identifier: MIT
#pragma once
// What writers cut short left in a folder of their own, and taking it away.
//
// A whole-file write that is killed between naming its temporary and
// placing it, or at any moment where the file system has no unnamed files,
// leaves the temporary; so does a program of ours killed while another
// program (a converter) writes a file we named. In a folder that is the
// writer's own (a cache, the registry), its next start or trim removes
// them: files of exactly the names that writer gives (a prefix, random
// letters, a suffix), regular, this user's, and untouched for long enough
// that no writer can still be at work on them. Never another program's
// file, never a link or a folder, and never anything in a user's folder.

#include "wholefile.h"

#include <QByteArray>
#include <QByteArrayView>

#include <chrono>

namespace wholefile {

// The random letters of a write's temporary name and of freeName().
inline constexpr int TemporaryLetters = 6;
inline constexpr int FreeNameLetters = 12;

// Long past any writer still at work: a whole-file write takes moments,
// and a converter that writes a named file is given a minute at most.
inline constexpr std::chrono::minutes LeftoverAge{5};

// The names a writer gives its temporary files in a folder: the prefix,
// `letters` letters or digits, the suffix.
struct TemporaryNames {
    QByteArray prefix;
    int letters = TemporaryLetters;
    QByteArray suffix;
    bool matches(QByteArrayView name) const;
};

// Those of write() and writeWith() with `options`. Without a prefix of the
// options' own each target has its own names ("." + its name + "."): none
// match then.
TemporaryNames temporaryNamesOf(const Options &options);
// Those freeName() gives with that prefix and suffix.
TemporaryNames freeNamesOf(QByteArrayView prefix, QByteArrayView suffix);

// Removes from `folder` the regular files of this user named as `names`
// whose content has not changed for `age` (zero: whatever their age, for a
// writer that holds its folder's lock). How many went.
int removeLeftovers(const QByteArray &folder, const TemporaryNames &names, std::chrono::seconds age = LeftoverAge);

} // namespace wholefile
