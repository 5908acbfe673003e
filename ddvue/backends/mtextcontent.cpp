/*
 * Makes display lines from MTEXT content in two separate steps. mtextParagraphs walks the string
 * once, and each branch moves the index past exactly what it has consumed, adding plain characters
 * to the current paragraph or closing it. wrapParagraphs then fills lines piece by piece,
 * measuring with advanceOf in units of the letter height, so it has to be given text whose codes
 * are already gone.
 */
#include "mtextcontent.h"

#include "ddvue/document/textmetrics.h"

namespace ddvue::dxf {

namespace {

// The argument of a code that runs to its ';' (or to the end).
qsizetype skipArgument(const QString &s, qsizetype i)
{
    // Without a ';' everything up to the end counts as the argument.
    const qsizetype end = s.indexOf(u';', i);
    return end < 0 ? s.size() : end + 1;
}

// Everything from 0x2E80 up counts, so Hangul and full-width forms break between characters too.
bool isCjk(QChar c) { return c.unicode() >= 0x2E80; }

} // namespace

QStringList mtextParagraphs(const QString &s)
{
    QStringList paragraphs;
    QString current;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        // Bare braces only group formatting and leave no text; literal ones come escaped and are
        // kept below.
        if (c == u'{' || c == u'}') {
            ++i;
            continue;
        }
        if (c == u'%' && s.mid(i, 2) == u"%%" && i + 2 < s.size()) {
            const QChar k = s[i + 2].toLower();
            if (k == u'c') current += QChar(0x00D8);
            else if (k == u'd') current += QChar(0x00B0);
            else if (k == u'p') current += QChar(0x00B1);
            else if (k == u'%') current += u'%';
            else if (k.isDigit()) {
                // At most three digits make a character code: %%065 gives A, and in %%0651 the
                // last 1 stays text.
                qsizetype j = i + 2;
                while (j < s.size() && j < i + 5 && s[j].isDigit())
                    ++j;
                current += QChar(char16_t(s.mid(i + 2, j - i - 2).toInt()));
                i = j;
                continue;
            } else {
                // Not a known code: only the first percent sign is taken, and the next turn goes
                // on from the second.
                current += c;
                ++i;
                continue;
            }
            i += 3;
            continue;
        }
        if (c == u'^' && i + 1 < s.size()) {
            // Caret codes: ^I a tab, ^J a line break, others a control letter.
            const QChar k = s[i + 1];
            if (k == u'I') current += u' ';
            else if (k == u'J') { paragraphs << current; current.clear(); }
            else if (k == u' ') current += u'^';
            i += 2;
            continue;
        }
        // A backslash at the very end has no code letter after it and stays text.
        if (c != u'\\' || i + 1 >= s.size()) {
            current += c;
            ++i;
            continue;
        }
        const QChar code = s[i + 1];
        switch (code.unicode()) {
        case u'P': case u'X': case u'n':
            paragraphs << current;
            current.clear();
            i += 2;
            break;
        case u'~':
            current += u' ';
            i += 2;
            break;
        case u'\\': case u'{': case u'}':
            current += code;
            i += 2;
            break;
        case u'L': case u'l': case u'O': case u'o': case u'K': case u'k':
            i += 2;
            break;
        case u'U':
            // Seven characters in all: \U+00B0 gives the degree sign. If the digits are not
            // hexadecimal, only \U is dropped and the rest stays text.
            if (i + 6 < s.size() && s[i + 2] == u'+') {
                bool ok = false;
                const uint u = s.mid(i + 3, 4).toUInt(&ok, 16);
                if (ok) {
                    current += QChar(char16_t(u));
                    i += 7;
                    break;
                }
            }
            i += 2;
            break;
        case u'M':
            // \M+nXXXX: a character of a double-byte code page; rare, dropped.
            i = std::min(s.size(), i + 8);
            break;
        case u'S': {
            // A stacked fraction: "\Sa^b;", "\Sa/b;" or "\Sa#b;" shows as a/b.
            const qsizetype end = skipArgument(s, i + 2);
            QString stack = s.mid(i + 2, end - i - 2);
            if (stack.endsWith(u';'))
                stack.chop(1);
            // A tolerance such as \S+0.1^-0.2; comes out as +0.1/-0.2.
            stack.replace(u'^', u'/').replace(u'#', u'/');
            current += stack.trimmed();
            i = end;
            break;
        }
        case u'A': case u'C': case u'c': case u'F': case u'f': case u'H': case u'h': case u'Q': case u'q':
        case u'T': case u't': case u'W': case u'w': case u'p':
            i = skipArgument(s, i + 2);
            break;
        default:
            // An unknown code: its letter is text.
            current += code;
            i += 2;
            break;
        }
    }
    // Added even when empty, so the result has at least one paragraph.
    paragraphs << current;
    return paragraphs;
}

QStringList wrapParagraphs(const QStringList &paragraphs, double width, double height, double widthFactor)
{
    // The unit is the letter height times the width factor: width 50 at height 2.5 and factor 0.8
    // gives a room of 25.
    const double unit = std::abs(height) * (widthFactor > 0 ? widthFactor : 1.0);
    // Written as negated comparisons so that NaN, too, means no wrapping.
    if (!(width > 0) || !(unit > 0))
        return paragraphs;
    const double room = width / unit; // in text heights
    QStringList lines;
    for (const QString &paragraph : paragraphs) {
        QString line;
        double used = 0;
        qsizetype i = 0;
        while (i < paragraph.size()) {
            // The next piece that stays whole: a word with the spaces
            // before it, or one CJK character.
            qsizetype j = i;
            while (j < paragraph.size() && paragraph[j] == u' ')
                ++j;
            if (j < paragraph.size() && isCjk(paragraph[j]))
                ++j;
            else
                while (j < paragraph.size() && paragraph[j] != u' ' && !isCjk(paragraph[j]))
                    ++j;
            const QStringView piece = QStringView(paragraph).mid(i, j - i);
            const double w = advanceOf(piece);
            // An empty line takes any piece, however wide; the loop further down breaks it.
            if (used + w <= room || line.isEmpty()) {
                line += piece;
                used += w;
            } else {
                lines << line;
                // The spaces at a break belong to neither line.
                line = piece.trimmed().toString();
                used = advanceOf(line);
            }
            // A word wider than the whole line is broken where it must be.
            while (used > room && line.size() > 1) {
                qsizetype k = 0;
                double fit = 0;
                while (k < line.size() && fit + advanceOf(line[k].unicode()) <= room)
                    fit += advanceOf(line[k++].unicode());
                // At least one character goes on each line, even one wider than the room, or the
                // loop would not advance.
                k = std::max<qsizetype>(k, 1);
                // Nothing would be left for a next line, so the line stays as it is.
                if (k >= line.size())
                    break;
                lines << line.left(k);
                line = line.mid(k);
                used = advanceOf(line);
            }
            i = j;
        }
        // An empty paragraph still gives an empty line, which keeps blank lines in the text.
        lines << line;
    }
    return lines;
}

} // namespace ddvue::dxf
