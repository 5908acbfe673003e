// SPDX-License-Identifier: MIT
#pragma once
// The order in which lists show file names: their letters without case, then
// their bytes. Worked out on the kernel's bytes, folding ASCII letters only:
// a folder of many names is put in order without making a text of each name
// first, names that are not UTF-8 take their place like any other, and two
// different names never compare equal.

#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace filenames {

bool nameLess(QByteArrayView a, QByteArrayView b);

// The name with its ASCII letters in lower case, appended to `out`.
void appendFolded(std::string &out, QByteArrayView name);

// Puts `items` in the order of their names (nameOf(item) gives an item's
// bytes), as nameLess orders them. Each name is folded once beforehand, so
// that the many comparisons of a large folder are plain byte comparisons.
template <class T, class NameOf>
void sortByName(std::vector<T> &items, NameOf nameOf)
{
    struct Keyed {
        size_t offset;
        size_t length;
        size_t index;
    };
    std::string folded;
    std::vector<Keyed> keys;
    keys.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const QByteArrayView name = nameOf(items[i]);
        keys.push_back({folded.size(), size_t(name.size()), i});
        appendFolded(folded, name);
    }
    const char *base = folded.data();
    std::sort(keys.begin(), keys.end(), [&](const Keyed &a, const Keyed &b) {
        const int c = std::memcmp(base + a.offset, base + b.offset, std::min(a.length, b.length));
        if (c != 0)
            return c < 0;
        if (a.length != b.length)
            return a.length < b.length;
        const QByteArrayView na = nameOf(items[a.index]);
        return std::memcmp(na.data(), nameOf(items[b.index]).data(), a.length) < 0;
    });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const Keyed &k : keys)
        sorted.push_back(std::move(items[k.index]));
    items = std::move(sorted);
}

} // namespace filenames
