// SPDX-License-Identifier: MIT
#include "commandline.h"

namespace brantel {

// Walks the text once, gathering one argument in current, while two flags tell whether an argument
// has begun and whether blanks are grouped. Each branch leaves i on the last character it used,
// because the loop's own ++i then moves on. Backslashes are handled first, since their number
// decides whether the quote after them is literal.
QStringList splitCommandLine(const QString &text)
{
    QStringList args;
    QString current;
    // Kept apart from current being empty, so that "" yields an empty argument while a run of
    // blanks yields none.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            qsizetype j = i;
            while (j < text.size() && text[j] == u'\\')
                ++j;
            const qsizetype n = j - i;
            inArgument = true;
            if (j < text.size() && text[j] == u'"') {
                current += QString(n / 2, u'\\');
                if (n % 2) {
                    current += u'"'; // escaped: a literal quote
                    i = j;
                } else {
                    i = j - 1;      // the quote groups; the next round sees it
                }
            } else {
                current += QString(n, u'\\');
                i = j - 1;
            }
            continue;
        }
        if (c == u'"') {
            inArgument = true;
            if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
                current += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        if ((c == u' ' || c == u'\t') && !quoted) {
            if (inArgument)
                args << current;
            current.clear();
            inArgument = false;
            continue;
        }
        current += c;
        inArgument = true;
    }
    // The end of the text also ends an argument whose quote was never closed.
    if (inArgument)
        args << current;
    return args;
}

} // namespace brantel
