// SPDX-License-Identifier: MIT
#pragma once
// The command states an item click gives, checked as a matrix: rows of keys
// over the four kinds of selection (one DWG, one other file, several all
// DWG, several mixed).

#include "main/browser/selection.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <span>

#include <gtest/gtest.h>

namespace sketra::test {

enum Expect { Off, On, Untouched };

struct MatrixRow {
    QStringList keys;
    std::array<Expect, 4> expected;  // one DWG, one other file, several all DWG, several mixed
};

// Clicks each kind of selection over `commands` (the drawing program there,
// the preview on) and checks the state every row's keys end in after the
// outcome's commands were applied in order; a key the click does not touch
// is "untouched". Returns the four outcomes.
inline std::array<ItemClickOutcome, 4> expectItemClickMatrix(SelectionCommands commands,
                                                             std::span<const MatrixRow> rows)
{
    struct Column { const char *what; QStringList selected; QString clicked; };
    const Column columns[] = {
        {"one DWG", {"/d/a.dwg"}, "/d/a.dwg"},
        {"one other file", {"/d/a.txt"}, "/d/a.txt"},
        {"several, all DWG", {"/d/a.dwg", "/d/b.DWG", "/d/c.dwg"}, "/d/c.dwg"},
        {"several, mixed", {"/d/a.dwg", "/d/b.jpg", "/d/c.dwg"}, "/d/a.dwg"},
    };
    std::array<ItemClickOutcome, 4> outcomes;
    for (int col = 0; col < 4; ++col) {
        const Column &c = columns[col];
        SCOPED_TRACE(c.what);
        outcomes[col] = itemClickRules(commands, c.selected, c.clicked, true, true);
        std::map<QString, bool> state;
        for (const CommandState &s : outcomes[col].commands)
            state[s.key] = s.on;
        for (const MatrixRow &row : rows) {
            for (const QString &key : row.keys) {
                SCOPED_TRACE(key.toStdString());
                const auto it = state.find(key);
                if (row.expected[col] == Untouched)
                    EXPECT_EQ(it, state.end());
                else if (it == state.end())
                    ADD_FAILURE() << "untouched";
                else
                    EXPECT_EQ(it->second, row.expected[col] == On);
            }
        }
    }
    return outcomes;
}

} // namespace sketra::test
