// SPDX-License-Identifier: MIT
#include "mtextlayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ddvue::dxf {

namespace {

// From one line's baseline to the next, in heights of the taller line.
constexpr double lineSpacing = 1.667;
// Stacked text: its two parts in the text's own height, one over the other
// with this much of a part's height between them.
constexpr double stackGap = 0.2;
// Strokes below and above a run, in its heights.
constexpr double underlineDrop = 0.2;
constexpr double overlineRise = 1.2;
// Nothing grows past these, whatever a file says.
constexpr double largestFactor = 100;
constexpr int deepestGroups = 64;

struct Look {
    double height = 0;
    double widthFactor = 1;
    double oblique = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool overline = false;
    bool strike = false;
    int valign = 0; // 0 bottom, 1 middle, 2 top
    TextFace face;

    bool operator==(const Look &) const = default;
};

enum class CellKind { Text, Space, Stack };

struct Cell {
    CellKind kind = CellKind::Text;
    QString text;          // Text, Space; Stack: the upper part
    QString lower;         // Stack: the lower part
    char16_t stacking = 0; // Stack: '/' over a bar, '#' diagonal, '^' without a bar
    Look look;
    bool cjk = false;      // one CJK character: a line may break on either side
    bool glued = false;    // Space: no break here
    double width = 0;
    double rise = 0;       // how far it reaches above its baseline
};

struct Paragraph {
    std::vector<Cell> cells;
    int align = -1; // 0 left, 1 centre, 2 right; -1 as the attachment says
    Look look;      // the look at its end, for the height of an empty line
    bool newColumn = false; // it follows a column break ("\N")
};

bool isCjk(char16_t c) { return c >= 0x2E80 && !QChar::isLowSurrogate(c); }

// A word takes the room to the end of its ink; a space its whole advance.
double inkWidth(const QString &text, const Look &look)
{
    return look.height * look.widthFactor * inkWidthOf(text, look.bold, look.face);
}

void measure(Cell &cell)
{
    const double h = cell.look.height;
    switch (cell.kind) {
    case CellKind::Text:
        cell.width = inkWidth(cell.text, cell.look);
        cell.rise = h;
        break;
    case CellKind::Space:
        cell.width = h * cell.look.widthFactor * advanceOf(cell.text, cell.look.bold, cell.look.face);
        cell.rise = h;
        break;
    case CellKind::Stack: {
        const double upper = inkWidth(cell.text, cell.look), lower = inkWidth(cell.lower, cell.look);
        cell.width = cell.stacking == u'#' ? upper + lower : std::max(upper, lower);
        cell.rise = cell.stacking == u'#' ? 2 * h : (2 + 2 * stackGap) * h;
        break;
    }
    }
}

// Reads the content into paragraphs of cells.
class Parser {
public:
    Parser(const QString &s, double height, TextFace face) : m_s(s), m_nominal(height)
    {
        m_look.height = height;
        m_look.face = face;
        m_paragraph.look = m_look;
    }

    std::vector<Paragraph> run();

private:
    void flushWord();
    void endParagraph(bool columnBreak = false);
    void character(const QString &c);
    void letter(char16_t c) { character(QString(QChar(c))); }
    void space(bool glued);
    void code();
    QString argument(); // up to ';' or the end, the ';' consumed
    double value(QStringView text, double current, bool relative) const;
    void stack();
    void font(const QString &arg, bool shapeFont);
    void paragraphProperties(const QString &arg);

    const QString &m_s;
    const double m_nominal; // the entity's own height
    qsizetype m_i = 0;
    Look m_look;
    std::vector<Look> m_saved;
    qsizetype m_unsaved = 0; // groups opened past deepestGroups
    QString m_word;
    Paragraph m_paragraph;
    std::vector<Paragraph> m_out;
};

std::vector<Paragraph> Parser::run()
{
    while (m_i < m_s.size()) {
        const char16_t c = m_s[m_i].unicode();
        if (c == u'{') {
            flushWord();
            // Groups nested past any sense keep the look they are in.
            if (m_saved.size() < deepestGroups)
                m_saved.push_back(m_look);
            else
                ++m_unsaved;
            ++m_i;
        } else if (c == u'}') {
            flushWord();
            if (m_unsaved > 0) {
                --m_unsaved;
            } else if (!m_saved.empty()) {
                m_look = m_saved.back();
                m_saved.pop_back();
            }
            ++m_i;
        } else if (c == u'\\' && m_i + 1 < m_s.size()) {
            code();
        } else if (c == u'%' && m_i + 2 < m_s.size() && m_s[m_i + 1] == u'%') {
            const QChar k = m_s[m_i + 2].toLower();
            m_i += 3;
            if (k == u'c')
                letter(0x00D8);
            else if (k == u'd')
                letter(0x00B0);
            else if (k == u'p')
                letter(0x00B1);
            else if (k == u'%')
                letter(u'%');
            else if (k.isDigit()) {
                qsizetype j = m_i - 1;
                while (j < m_s.size() && j < m_i + 2 && m_s[j].isDigit())
                    ++j;
                const int code = m_s.mid(m_i - 1, j - m_i + 1).toInt();
                if (code >= 32)
                    letter(char16_t(code));
                m_i = j;
            } else {
                letter(u'%');
                m_i -= 2;
            }
        } else if (c == u'^' && m_i + 1 < m_s.size()) {
            // Caret codes: ^I a tab, ^J a line break, "^ " a caret.
            const char16_t k = m_s[m_i + 1].unicode();
            m_i += 2;
            if (k == u'I')
                space(false);
            else if (k == u'J')
                endParagraph();
            else if (k == u' ')
                letter(u'^');
        } else if (c == u' ' || c == u'\t') {
            space(false);
            ++m_i;
        } else if (c == u'\r' || c == u'\n' || c < 32) {
            ++m_i;
        } else if (QChar::isHighSurrogate(c) && m_i + 1 < m_s.size() && m_s[m_i + 1].isLowSurrogate()) {
            character(m_s.mid(m_i, 2));
            m_i += 2;
        } else {
            letter(c);
            ++m_i;
        }
    }
    endParagraph();
    return std::move(m_out);
}

// One character (a surrogate pair is one); a CJK character stands alone,
// since a line may break on either side of it.
void Parser::character(const QString &c)
{
    if (!isCjk(c[0].unicode())) {
        m_word += c;
        return;
    }
    flushWord();
    Cell cell;
    cell.text = c;
    cell.look = m_look;
    cell.cjk = true;
    m_paragraph.cells.push_back(std::move(cell));
}

void Parser::flushWord()
{
    if (m_word.isEmpty())
        return;
    Cell cell;
    cell.text = m_word;
    cell.look = m_look;
    m_paragraph.cells.push_back(std::move(cell));
    m_word.clear();
}

void Parser::space(bool glued)
{
    flushWord();
    Cell cell;
    cell.kind = CellKind::Space;
    cell.text = QStringLiteral(" ");
    cell.look = m_look;
    cell.glued = glued;
    m_paragraph.cells.push_back(std::move(cell));
}

void Parser::endParagraph(bool columnBreak)
{
    flushWord();
    m_paragraph.look = m_look;
    const int align = m_paragraph.align;
    m_out.push_back(std::move(m_paragraph));
    m_paragraph = Paragraph();
    // Paragraph properties hold until changed.
    m_paragraph.align = align;
    m_paragraph.newColumn = columnBreak;
}

QString Parser::argument()
{
    const qsizetype end = m_s.indexOf(u';', m_i);
    const qsizetype stop = end < 0 ? m_s.size() : end;
    const QString arg = m_s.mid(m_i, stop - m_i);
    m_i = end < 0 ? m_s.size() : end + 1;
    return arg;
}

// "2.5" an absolute value, "0.7x" a multiple of the current one.
double Parser::value(QStringView text, double current, bool relative) const
{
    QStringView t = text.trimmed();
    bool times = false;
    if (relative && !t.isEmpty() && (t.back() == u'x' || t.back() == u'X')) {
        times = true;
        t.chop(1);
    }
    bool ok = false;
    const double v = std::abs(t.toDouble(&ok));
    if (!ok || !std::isfinite(v))
        return current;
    return times ? current * std::min(v, largestFactor) : v;
}

void Parser::code()
{
    const char16_t k = m_s[m_i + 1].unicode();
    m_i += 2;
    switch (k) {
    case u'P': case u'X': case u'n':
        endParagraph();
        return;
    case u'N':
        // A column break, wherever it stands: a line break in text without
        // columns.
        endParagraph(true);
        return;
    case u'~':
        space(true);
        return;
    case u'\\': case u'{': case u'}':
        letter(k);
        return;
    case u'L': case u'l': case u'O': case u'o': case u'K': case u'k':
        flushWord();
        if (k == u'L' || k == u'l')
            m_look.underline = k == u'L';
        else if (k == u'O' || k == u'o')
            m_look.overline = k == u'O';
        else
            m_look.strike = k == u'K';
        return;
    case u'U':
        if (m_i + 4 < m_s.size() && m_s[m_i] == u'+') {
            bool ok = false;
            const uint u = m_s.mid(m_i + 1, 4).toUInt(&ok, 16);
            if (ok && u >= 32) {
                m_i += 5;
                letter(char16_t(u));
                return;
            }
        }
        return;
    case u'M':
        // \M+nXXXX: a character of a double-byte code page; rare, dropped.
        m_i = std::min(m_s.size(), m_i + 6);
        return;
    case u'S':
        flushWord();
        stack();
        return;
    case u'H': case u'W': case u'Q': {
        flushWord();
        const QString arg = argument();
        if (k == u'H') {
            const double h = value(arg, m_look.height, true);
            if (h > 0 && h <= m_nominal * largestFactor)
                m_look.height = h;
        } else if (k == u'W') {
            const double w = value(arg, m_look.widthFactor, true);
            if (w > 0 && w <= largestFactor)
                m_look.widthFactor = w;
        } else {
            bool ok = false;
            const double q = arg.trimmed().toDouble(&ok);
            if (ok && std::abs(q) < 85)
                m_look.oblique = q;
        }
        return;
    }
    case u'A': {
        flushWord();
        const QString arg = argument();
        const int a = arg.trimmed().toInt();
        m_look.valign = a >= 0 && a <= 2 ? a : 0;
        return;
    }
    case u'f': case u'F':
        flushWord();
        font(argument(), k == u'F');
        return;
    case u'p':
        paragraphProperties(argument());
        return;
    case u'C': case u'c': case u'T': case u't': case u'h': case u'q': case u'a': case u'w':
        // Colours and tracking: the view draws an entity in one colour and
        // its letters at their own spacing.
        argument();
        return;
    default:
        // An unknown code: its letter is text.
        letter(k);
        return;
    }
}

void Parser::font(const QString &arg, bool shapeFont)
{
    m_look.bold = false;
    m_look.italic = false;
    const QStringList parts = arg.split(u'|');
    if (shapeFont) {
        // "\Fshapes.shx,bigfont.shx;"
        const QStringList files = parts[0].split(u',');
        m_look.face = faceOfStyle(files[0], files.size() > 1 ? QStringView(files[1]) : QStringView());
        return;
    }
    // "\fArial|b1|i0|c0|p34;": a TrueType family.
    m_look.face = faceOfFamily(parts[0]);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &p = parts[i];
        if (p.startsWith(u'b'))
            m_look.bold = p.mid(1).toInt() != 0;
        else if (p.startsWith(u'i'))
            m_look.italic = p.mid(1).toInt() != 0;
    }
}

void Parser::paragraphProperties(const QString &arg)
{
    for (const QString &part : arg.split(u',')) {
        const QString p = part.trimmed();
        if (p.size() == 2 && p[0] == u'q') {
            const char16_t a = p[1].unicode();
            m_paragraph.align = a == u'c' ? 1 : a == u'r' ? 2 : a == u'l' || a == u'j' || a == u'd' ? 0 : -1;
        }
    }
}

// "\Sa/b;", "\Sa#b;" or "\Sa^b;": a over b, diagonal, or without a bar;
// "\^" escapes the separators.
void Parser::stack()
{
    QString upper, lower;
    char16_t stacking = 0;
    while (m_i < m_s.size() && m_s[m_i] != u';') {
        QChar c = m_s[m_i++];
        bool escaped = false;
        if (c == u'\\' && m_i < m_s.size()) {
            c = m_s[m_i++];
            escaped = true;
        }
        if (!escaped && !stacking && (c == u'/' || c == u'#' || c == u'^')) {
            stacking = c.unicode();
            continue;
        }
        (stacking ? lower : upper) += c.unicode() < 32 ? QChar(u' ') : c;
    }
    if (m_i < m_s.size())
        ++m_i; // the ';'
    if (!stacking) {
        for (QChar c : upper)
            letter(c.unicode());
        return;
    }
    Cell cell;
    cell.kind = CellKind::Stack;
    cell.text = upper.trimmed();
    cell.lower = lower.trimmed();
    cell.stacking = stacking;
    cell.look = m_look;
    m_paragraph.cells.push_back(std::move(cell));
}

// ---- Lines --------------------------------------------------------------

struct Line {
    std::vector<Cell> cells;
    double width = 0;
    double rise = 0;
};

double widthOf(const std::vector<Cell> &cells)
{
    double w = 0;
    for (const Cell &c : cells)
        w += c.width;
    return w;
}

void trimSpaces(std::vector<Cell> &cells)
{
    while (!cells.empty() && cells.back().kind == CellKind::Space)
        cells.pop_back();
}

// Cells that stay on one line together: spaces before a word, then the
// word (letters of one or more looks, and stacks, without a space or a CJK
// character between them).
std::vector<std::vector<Cell>> pieces(const std::vector<Cell> &cells)
{
    const auto breaks = [](const Cell &c) { return c.kind == CellKind::Space && !c.glued; };
    std::vector<std::vector<Cell>> out;
    std::vector<Cell> current;
    for (const Cell &c : cells) {
        if (!current.empty()) {
            const Cell &before = current.back();
            const bool breakHere = breaks(c) ? !breaks(before) : !breaks(before) && (c.cjk || before.cjk);
            if (breakHere) {
                out.push_back(std::move(current));
                current.clear();
            }
        }
        current.push_back(c);
    }
    if (!current.empty())
        out.push_back(std::move(current));
    return out;
}

std::vector<Line> breakLines(const Paragraph &paragraph, double room)
{
    std::vector<Line> lines(1);
    for (const std::vector<Cell> &piece : pieces(paragraph.cells)) {
        Line &line = lines.back();
        const double w = widthOf(piece);
        if (line.cells.empty() || line.width + w <= room) {
            line.cells.insert(line.cells.end(), piece.begin(), piece.end());
            line.width += w;
            continue;
        }
        // A new line, without the spaces the break fell on.
        std::vector<Cell> word = piece;
        while (!word.empty() && word.front().kind == CellKind::Space && !word.front().glued)
            word.erase(word.begin());
        trimSpaces(line.cells);
        line.width = widthOf(line.cells);
        lines.emplace_back();
        lines.back().cells = std::move(word);
        lines.back().width = widthOf(lines.back().cells);
    }
    // A word wider than a whole line stands alone on its line and runs past
    // the width, as CAD programs let it: it is never split between letters.
    return lines;
}

QString plainText(const std::vector<Cell> &cells)
{
    QString text;
    for (const Cell &c : cells)
        text += c.kind == CellKind::Stack ? c.text + u'/' + c.lower : c.text;
    return text;
}

// Puts one line's cells down as runs and strokes, its baseline at `y`.
void place(const Line &line, double x, double y, MTextLayout &out)
{
    const auto strokes = [&](const Look &look, double from, double to, double baseline) {
        if (to <= from)
            return;
        if (look.underline)
            out.strokes.emplace_back(from, baseline - look.height * underlineDrop, to, baseline - look.height * underlineDrop);
        if (look.overline)
            out.strokes.emplace_back(from, baseline + look.height * overlineRise, to, baseline + look.height * overlineRise);
        if (look.strike)
            out.strokes.emplace_back(from, baseline + look.height / 2, to, baseline + look.height / 2);
    };
    const auto shift = [&](const Cell &c) {
        return c.look.valign == 1 ? (line.rise - c.rise) / 2 : c.look.valign == 2 ? line.rise - c.rise : 0.0;
    };
    const auto addRun = [&](const QString &text, double at, double baseline, const Look &look) {
        MTextRun run;
        run.text = text;
        run.at = QPointF(at, baseline);
        run.height = look.height;
        run.widthFactor = look.widthFactor;
        run.oblique = look.oblique;
        run.bold = look.bold;
        run.italic = look.italic;
        run.face = look.face;
        out.runs.push_back(std::move(run));
    };
    // Letters whose ink ends where their advance does (CJK characters) run
    // on into the next cell of their look: one run, not one per character.
    std::optional<std::size_t> open;
    for (const Cell &c : line.cells) {
        const double baseline = y + shift(c);
        const double h = c.look.height;
        switch (c.kind) {
        case CellKind::Text: {
            MTextRun *last = open ? &out.runs[*open] : nullptr;
            if (last && last->at.y() == baseline && c.look.height == last->height
                && c.look.widthFactor == last->widthFactor && c.look.oblique == last->oblique
                && c.look.bold == last->bold && c.look.italic == last->italic && c.look.face == last->face
                && bearingAfter(last->text, last->bold, last->face) == 0) {
                last->text += c.text;
            } else {
                addRun(c.text, x, baseline, c.look);
                open = out.runs.size() - 1;
            }
            break;
        }
        case CellKind::Space:
            open.reset();
            break;
        case CellKind::Stack: {
            const double upper = inkWidth(c.text, c.look), lower = inkWidth(c.lower, c.look);
            if (c.stacking == u'#') {
                // The upper part at the top left, the lower at the bottom
                // right, a slash between them.
                addRun(c.text, x, baseline + h, c.look);
                addRun(c.lower, x + upper, baseline, c.look);
                const double d = std::min(c.width, c.rise) / 2;
                out.strokes.emplace_back(x + upper - d, baseline + h - d, x + upper + d, baseline + h + d);
            } else {
                const double middle = x + c.width / 2;
                addRun(c.text, middle - upper / 2, baseline + c.rise - h, c.look);
                addRun(c.lower, middle - lower / 2, baseline, c.look);
                if (c.stacking == u'/')
                    out.strokes.emplace_back(x, baseline + c.rise / 2, x + c.width, baseline + c.rise / 2);
            }
            open.reset();
            break;
        }
        }
        strokes(c.look, x, x + c.width, baseline);
        x += c.width;
    }
}

// Where lines go, column by column: each column as high as the frame says;
// a line that would reach below its column's foot starts the next one,
// unless it is the column's first line or there is no next column.
class ColumnFlow {
public:
    explicit ColumnFlow(MTextColumns c) : m_c(std::move(c)) {}

    bool inColumns() const { return m_c.kind != MTextColumns::Kind::None; }
    int column() const { return m_column; }
    double top() const { return m_top; }

    void breakColumn()
    {
        if (inColumns() && hasNext()) {
            ++m_column;
            m_top = 0;
        }
    }

    // Places a line of this rise and pitch: its top.
    double place(double rise, double pitch)
    {
        if (inColumns() && m_top < 0 && m_top - rise < -heightOf(m_column) - 1e-9 && hasNext()) {
            ++m_column;
            m_top = 0;
        }
        const double at = m_top;
        m_top -= pitch;
        return at;
    }

    // A column's height; infinite where nothing limits it.
    double heightOf(int column) const
    {
        const double h = m_c.heights.empty() || m_c.kind == MTextColumns::Kind::Static
                             ? m_c.height
                             : m_c.heights[std::min(std::size_t(column), m_c.heights.size() - 1)];
        return h > 0 && std::isfinite(h) ? h : std::numeric_limits<double>::infinity();
    }
    // The columns a frame asks for whatever the text fills: a static
    // frame's count, else those the text reached.
    int columnsShown() const
    {
        const int reached = m_column + 1;
        return m_c.kind == MTextColumns::Kind::Static ? std::clamp(m_c.count, reached, mostColumns) : reached;
    }

private:
    bool hasNext() const
    {
        if (m_column + 1 >= mostColumns)
            return false;
        if (m_c.kind == MTextColumns::Kind::Static)
            return m_column + 1 < m_c.count;
        if (!m_c.heights.empty())
            return std::size_t(m_column) + 1 < m_c.heights.size() && m_c.heights[std::size_t(m_column)] > 0;
        return true;
    }

    // No file makes more than this many columns.
    static constexpr int mostColumns = 1000;
    const MTextColumns m_c;
    int m_column = 0;
    double m_top = 0;
};

} // namespace

MTextLayout layoutMText(const QString &content, const MTextFrame &frame)
{
    MTextLayout out;
    const double height = frame.height > 0 && std::isfinite(frame.height) ? frame.height : 2.5;
    out.height = height;
    const bool wraps = frame.width > 0 && std::isfinite(frame.width);
    const double room = wraps ? frame.width : std::numeric_limits<double>::infinity();
    const double spacing = frame.lineSpacing > 0.25 && frame.lineSpacing <= 4 ? frame.lineSpacing : 1.0;
    const int attachment = frame.attachment >= 1 && frame.attachment <= 9 ? frame.attachment : 1;
    const int column = (attachment - 1) % 3, row = (attachment - 1) / 3;

    struct Placed {
        Line line;
        int align;
        double top;
        int column;
    };
    std::vector<Placed> placed;
    ColumnFlow flow(wraps ? frame.columns : MTextColumns());
    const double gutter = std::isfinite(frame.columns.gutter) ? std::max(0.0, frame.columns.gutter) : 0.0;
    double bottom = 0, widest = 0;
    std::vector<double> columnBottoms; // each column's lowest line, down from 0
    for (Paragraph &paragraph : Parser(content, height, frame.face).run()) {
        if (paragraph.newColumn)
            flow.breakColumn();
        for (Cell &c : paragraph.cells)
            measure(c);
        for (Line &line : breakLines(paragraph, room)) {
            double rise = 0;
            for (const Cell &c : line.cells)
                if (c.kind != CellKind::Space)
                    rise = std::max(rise, c.rise);
            line.rise = rise > 0 ? rise : paragraph.look.height;
            line.width = widthOf(line.cells);
            widest = std::max(widest, line.width);
            const double top = flow.place(line.rise, lineSpacing * spacing * line.rise);
            bottom = std::min(bottom, top - line.rise);
            columnBottoms.resize(std::max(columnBottoms.size(), std::size_t(flow.column()) + 1), 0.0);
            columnBottoms[std::size_t(flow.column())] = std::min(columnBottoms[std::size_t(flow.column())], top - line.rise);
            placed.push_back({std::move(line), paragraph.align < 0 ? column : paragraph.align, top, flow.column()});
        }
    }
    // Each column as wide as the frame; the box holds the columns used.
    const double columnBox = wraps ? frame.width : widest;
    const double box = columnBox + flow.column() * (columnBox + gutter);
    // The attachment point of the box (top at 0, down to the lowest
    // baseline) goes to the insertion point.
    const double dx = column == 0 ? 0 : column == 1 ? -box / 2 : -box;
    const double dy = row == 0 ? 0 : row == 1 ? -bottom / 2 : -bottom;
    // Each column's box: as high as the frame makes it, else down to its
    // lowest line.
    for (int c = 0; c < (flow.inColumns() ? flow.columnsShown() : 1); ++c) {
        const double limit = flow.inColumns() ? flow.heightOf(c) : std::numeric_limits<double>::infinity();
        const double low = std::isfinite(limit) ? -limit
                           : std::size_t(c) < columnBottoms.size() ? columnBottoms[std::size_t(c)]
                                                                   : 0.0;
        const double left = c * (columnBox + gutter) + dx;
        out.columns.emplace_back(QPointF(left, low + dy), QPointF(left + columnBox, dy));
    }
    for (Placed &p : placed) {
        trimSpaces(p.line.cells);
        const double w = widthOf(p.line.cells);
        const double x = p.column * (columnBox + gutter) + (p.align == 0 ? 0 : p.align == 1 ? (columnBox - w) / 2 : columnBox - w);
        place(p.line, x + dx, p.top - p.line.rise + dy, out);
        out.lines << plainText(p.line.cells);
    }
    return out;
}

} // namespace ddvue::dxf
