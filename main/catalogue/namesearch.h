// SPDX-License-Identifier: MIT
#pragma once
// The name search: the files below a folder whose names contain a key,
// depth first, into the table of hits.
//
// A folder is read whole before its entries are looked at; entries are taken
// in name order (letters compared without case), and the hits of a
// subfolder come at the place of the subfolder's entry. The key is the
// pattern with every "*" removed, matched anywhere in the name without
// regard to case; an empty key matches every file. Folders are never hits.
// A hit keeps its name, full path and size; its size is left unread (-1):
// a directory entry does not hold it, and reading it costs a call per hit,
// more than the whole listing. The page that shows the hit reads it.
// Only regular files count as files (a symbolic link to one too); symbolic
// links to folders are not followed, and no folder is read twice, so a loop
// in the tree ends.
//
// The search calls its yield once for every entry it reads, and stops
// reading a folder when `running` turns false: the entries already read are
// still looked at and their subfolders entered, each of which stops after
// its first entry.

#include "main/app/searchrecord.h"

#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <set>
#include <utility>

namespace sketra::catalogue {

// The table of hits: made anew with 2001 empty entries for every search,
// grown by 2000 entries whenever it is full, and cut to the number of hits
// at the end (unless there are none).
struct HitTable {
    static constexpr qsizetype FirstSize = 2001;
    static constexpr qsizetype Step = 2000;

    static void reset(QList<SearchRecord> &results, qint32 &count);
    static void add(QList<SearchRecord> &results, qint32 &count, SearchRecord hit);
    static void cut(QList<SearchRecord> &results, qint32 count);
};

// The yield of a scan in a window: window events run at most once every
// `sliceMs`, so a click is handled at once and a scan of many entries does
// not spend its time in an event loop that has nothing to do.
class SlicedYield {
public:
    explicit SlicedYield(qint64 sliceMs = 10) : m_slice(sliceMs) {}
    void operator()();

private:
    qint64 m_slice;
    QElapsedTimer m_clock;
};

// The pattern's key: every "*" removed.
QString searchKey(const QString &pattern);

class NameSearch {
public:
    using Yield = std::function<void()>;
    using Running = std::function<bool()>;
    // A folder could not be read to its end: the reason as errno.
    using ErrorReport = std::function<void(const QString &folder, int error)>;

    NameSearch(QList<SearchRecord> &results, qint32 &count) : m_results(results), m_count(count) {}

    // Only files whose full path is one of these count (an attribute search
    // found them); none given: every file whose name holds the key.
    void setMatches(const QSet<QString> *matches) { m_matches = matches; }
    void setYield(Yield yield) { m_yield = std::move(yield); }
    void setRunning(Running running) { m_running = std::move(running); }
    void setErrorReport(ErrorReport report) { m_report = std::move(report); }

    // StartFolderSearch: the files below `folder` (ending in "/") whose
    // names hold the key of `pattern`. A folder that cannot be listed gives
    // nothing and no report.
    void searchFolder(const QString &folder, const QString &pattern);

private:
    struct Key;
    void scan(const QString &folder, const Key &key, bool top);
    bool counts(const QString &path) const { return !m_matches || m_matches->contains(path); }

    QList<SearchRecord> &m_results;
    qint32 &m_count;
    const QSet<QString> *m_matches = nullptr;
    Yield m_yield;
    Running m_running;
    ErrorReport m_report;
    std::set<std::pair<quint64, quint64>> m_seen;  // device and inode of every folder read
};

} // namespace sketra::catalogue
