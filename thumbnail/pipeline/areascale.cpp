// SPDX-License-Identifier: MIT
#include "areascale.h"

#include <QtAlgorithms>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace thumbnail {

namespace {

// A picture's rows from the top down, wherever and however they lie: a
// bitmap's rows stored bottom row first are read with a negative step.
struct Rows {
    const uchar *top = nullptr; // the top row
    qsizetype step = 0;         // from a row to the one below it
    const uchar *at(int y) const { return top + y * step; }

    static Rows of(const QImage &picture, bool bottomUp)
    {
        if (bottomUp)
            return {picture.constScanLine(picture.height() - 1), -picture.bytesPerLine()};
        return {picture.constBits(), picture.bytesPerLine()};
    }
};

// How a line of n pixels (a row's pixels, or a picture's rows) shares out
// over m target pixels (n ≥ m). In units where a source pixel is m long and
// a target pixel n long, target t takes its `full` pixels from `begin`
// whole (m each), then, when `first` > 0, the next one in part (`first`;
// the rest, m − first, goes to target t + 1). Each target gets n in all.
struct Part {
    int begin = 0;
    int full = 0;
    int first = 0;
};

std::vector<Part> partsOf(int n, int m)
{
    std::vector<Part> parts(static_cast<size_t>(m));
    for (int i = n - 1; i >= 0; --i) {
        const qint64 from = qint64(i) * m;
        const int at = int(from / n);
        Part &p = parts[size_t(at)];
        p.begin = i;
        const qint64 inside = std::min<qint64>(m, qint64(at + 1) * n - from);
        if (inside == m)
            ++p.full;
        else
            p.first = int(inside);
    }
    return parts;
}

void putPixel(uchar *bgr, int r, int g, int b)
{
    bgr[0] = uchar(b);
    bgr[1] = uchar(g);
    bgr[2] = uchar(r);
}

// Sums of red, green and blue in three 21-bit lanes of one number.
constexpr int laneBits = 21;
constexpr quint64 lanes(quint64 lane) { return lane | lane << laneBits | lane << (2 * laneBits); }
quint64 pack(QRgb c) { return quint64(qRed(c)) | quint64(qGreen(c)) << laneBits | quint64(qBlue(c)) << (2 * laneBits); }

// Each colour in a number of its own, for pictures too large for the lanes.
struct Rgb {
    quint64 r = 0, g = 0, b = 0;
    Rgb &operator+=(const Rgb &o) { return r += o.r, g += o.g, b += o.b, *this; }
    Rgb operator*(quint64 w) const { return {r * w, g * w, b * w}; }
};
Rgb split(QRgb c) { return {quint64(qRed(c)), quint64(qGreen(c)), quint64(qBlue(c))}; }

// The value a source pixel adds: an 8-bit picture's through its colour
// table (made once), any other's from the pixel.
template <class Sum, Sum (*make)(QRgb)>
struct Palette {
    std::array<Sum, 256> values;
    explicit Palette(const QImage &picture)
    {
        values.fill(make(qRgb(0, 0, 0)));
        const QList<QRgb> table = picture.colorTable();
        for (qsizetype i = 0; i < table.size() && i < 256; ++i)
            values[size_t(i)] = make(table[i]);
    }
    Sum operator()(const uchar *row, int x) const { return values[row[x]]; }
    // The end of the run of pixels equal to pixel x, eight at a time.
    static int runEnd(const uchar *row, int x, int n)
    {
        const quint64 pattern = quint64(row[x]) * 0x0101010101010101ull;
        int e = x + 1;
        for (; e + 8 <= n; e += 8) {
            quint64 word;
            std::memcpy(&word, row + e, 8);
            if (const quint64 differ = word ^ pattern)
                return e + qCountTrailingZeroBits(differ) / 8;
        }
        while (e < n && row[e] == row[x])
            ++e;
        return e;
    }
};

template <class Sum, Sum (*make)(QRgb)>
struct Direct {
    explicit Direct(const QImage &) {}
    Sum operator()(const uchar *row, int x) const { return make(reinterpret_cast<const QRgb *>(row)[x]); }
    static int runEnd(const uchar *row, int x, int n)
    {
        const QRgb *pixels = reinterpret_cast<const QRgb *>(row);
        int e = x + 1;
        while (e < n && pixels[e] == pixels[x])
            ++e;
        return e;
    }
};

// A picture row's sums for the frame's columns, run by run: a stretch of
// equal pixels (most of a preview's row is its ground) is looked up once
// and added to each column it covers by the length it covers there. A row
// of one colour gives every column the same sum: only sums[0] is set, and
// the answer is true.
template <class Sum, class Value, class Narrow>
bool sumAcross(const uchar *bytes, Sum *sums, int n, int m, const Value &value, Narrow narrow)
{
    // Units in which a picture pixel is m long and a column n long: a
    // column takes n of them, the whole of it n · v.
    int e = value.runEnd(bytes, 0, n);
    if (e == n) {
        sums[0] = narrow(value(bytes, 0) * quint64(n));
        return true;
    }
    std::fill(sums, sums + m, Sum{});
    int c = 0;
    qint64 boundary = n; // where column c ends
    for (int x = 0; x < n; x = e, e = x < n ? value.runEnd(bytes, x, n) : n) {
        const Sum v = value(bytes, x);
        const Sum whole = v * quint64(n);
        for (qint64 at = qint64(x) * m, end = qint64(e) * m; at < end;) {
            if (end < boundary) {
                sums[c] += v * quint64(end - at);
                break;
            }
            sums[c] += at == boundary - n ? whole : v * quint64(boundary - at);
            at = boundary;
            ++c;
            boundary += n;
        }
    }
    for (int k = 0; k < m; ++k)
        sums[k] = narrow(sums[k]);
    return false;
}

// Across, then down: each picture row that reaches a visible frame row is
// summed across into the frame's columns (a row equal to the one before
// it is not summed again, as most rows of a drawing's preview are), made
// to fit by `narrow` and added, with its weight, to the frame row or two it
// covers. A frame row goes to `finish` once no later picture row reaches
// it. A row's sums are added only when the next row differs or reaches
// another frame row, with the weights of all its equal rows together.
template <class Sum, class Value, class Narrow, class Finish>
void shrinkRows(const QImage &picture, const Rows &source, const QRect &place, const QRect &visible, const Value &value,
                Narrow narrow, Finish finish)
{
    const int sw = picture.width(), sh = picture.height(), dw = place.width(), dh = place.height();
    const std::vector<Part> down = partsOf(sh, dh);
    const int top = visible.top() - place.top(), bottom = visible.bottom() - place.top();
    const qsizetype rowBytes = sw * (picture.depth() / 8);

    std::vector<Sum> sums(static_cast<size_t>(dw) * 3);
    Sum *row = sums.data();                       // the current picture row's sums
    Sum *now = row + dw, *next = now + dw;        // frame row t and t + 1
    quint64 weightNow = 0, weightNext = 0;        // of `row`, not yet added
    const uchar *last = nullptr;                  // the picture row `row` was summed from
    bool uniform = false;                         // `row` is one sum for every column
    Sum nowBase{}, nextBase{};                    // what every column of `now`, `next` has besides
    auto add = [&] {
        if (uniform) {
            nowBase += row[0] * weightNow;
            nextBase += row[0] * weightNext;
        } else {
            if (weightNow)
                for (int c = 0; c < dw; ++c)
                    now[c] += row[c] * weightNow;
            if (weightNext)
                for (int c = 0; c < dw; ++c)
                    next[c] += row[c] * weightNext;
        }
        weightNow = weightNext = 0;
    };
    const int first = std::max(top, 0);
    for (int t = first; t <= bottom; ++t) {
        const Part &rows = down[size_t(t)];
        // Picture rows [y0, y1): the one shared with frame row t − 1 (for
        // the first frame row only: for the others it was added with the
        // frame row above), the whole ones, the one shared with t + 1.
        const bool sharedAbove = t == first && t > 0 && down[size_t(t - 1)].first > 0;
        const int y0 = sharedAbove ? rows.begin - 1 : rows.begin;
        const int y1 = rows.begin + rows.full + (rows.first > 0 ? 1 : 0);
        for (int y = y0; y < y1; ++y) {
            const uchar *bytes = source.at(y);
            if (!last || std::memcmp(bytes, last, size_t(rowBytes)) != 0) {
                add();
                uniform = sumAcross(bytes, row, sw, dw, value, narrow);
                last = bytes;
            }
            if (y < rows.begin)
                weightNow += quint64(dh - down[size_t(t - 1)].first);
            else if (y < rows.begin + rows.full)
                weightNow += quint64(dh);
            else {
                weightNow += quint64(rows.first);
                weightNext += quint64(dh - rows.first);
            }
        }
        add();
        for (int c = 0; c < dw; ++c)
            now[c] += nowBase;
        finish(place.top() + t, now);
        std::swap(now, next);
        std::fill(next, next + dw, Sum{});
        nowBase = nextBase;
        nextBase = Sum{};
    }
}

template <template <class S, S (*)(QRgb)> class Source>
void shrink(QImage &frame, const QImage &picture, const Rows &rows, const QRect &place, const QRect &visible)
{
    const int sw = picture.width(), sh = picture.height();
    const quint64 area = quint64(sw) * quint64(sh);
    auto target = [&](int row) { return frame.scanLine(row) + 3 * visible.left(); };
    // The frame's columns this picture reaches: [from, to) of the place.
    const int from = visible.left() - place.left(), to = visible.right() + 1 - place.left();

    // A picture row's sum for a frame column holds at most sw · 255 a
    // colour; a frame pixel's sum at most area · 255 before it is divided,
    // which the lanes hold once the row sums have lost their lowest `shift`
    // bits (worth less than an eighth of a level in the end).
    int shift = 0;
    while (((quint64(sw) * 255) >> shift) * quint64(sh) >= (quint64(1) << laneBits))
        ++shift;
    if (quint64(sw) * 255 < (quint64(1) << laneBits) && (1 << shift) * 8 <= sw) {
        const Source<quint64, pack> value(picture);
        const quint64 keep = lanes((quint64(1) << (laneBits - shift)) - 1);
        // The frame pixel's sums over area / 2^shift, by the reciprocal.
        const quint64 reciprocal = ((quint64(1) << (40 + shift)) + area / 2) / area;
        const auto level = [&](quint64 sum, int lane) {
            const quint64 part = (sum >> (lane * laneBits)) & ((quint64(1) << laneBits) - 1);
            return uchar((part * reciprocal + (quint64(1) << 39)) >> 40);
        };
        shrinkRows<quint64>(
            picture, rows, place, visible, value, [&](quint64 sum) { return (sum >> shift) & keep; },
            [&](int row, const quint64 *sums) {
                // Most of a frame is ground: a pixel whose sums are the ones
                // before it is the pixel before it.
                uchar *out = target(row);
                quint64 last = ~quint64(0);
                uchar bgr[3] = {};
                for (int c = from; c < to; ++c, out += 3) {
                    if (sums[c] != last) {
                        last = sums[c];
                        bgr[0] = level(last, 2);
                        bgr[1] = level(last, 1);
                        bgr[2] = level(last, 0);
                    }
                    std::memcpy(out, bgr, 3);
                }
            });
        return;
    }
    const Source<Rgb, split> value(picture);
    shrinkRows<Rgb>(
        picture, rows, place, visible, value, [](const Rgb &sum) { return sum; },
        [&](int row, const Rgb *sums) {
            uchar *out = target(row);
            for (int c = from; c < to; ++c, out += 3)
                putPixel(out, int((sums[c].r + area / 2) / area), int((sums[c].g + area / 2) / area),
                         int((sums[c].b + area / 2) / area));
        });
}

// A drawing's preview is mostly its ground. Every frame pixel starts as the
// ground; each run of other pixels adds how far it is from the ground, by
// the part of each frame pixel it covers, to the frame pixels it reaches.
// The sums are linear, so this is the same average as summing every pixel,
// at the cost of the drawn runs only: a run changes a frame row's sums
// where its columns begin and after they end, and between such columns the
// sums stay. The ground is the picture's first pixel; a picture with more
// runs than one in `maxRunsPer` of its pixels (a photograph, a hatch) is
// left to the general way, and so is one whose sums could outgrow 32 bits.
// False when left, the frame untouched.
constexpr qint64 maxRunsPer = 16;

// A row of 8-bit pixels as two sets of bits, 64 pixels a word: the pixels
// that are not the ground, and those that differ from the pixel before them
// (the first always does). A row's drawn runs then come from a few
// operations on words, sixteen pixels compared at a time, instead of from
// pixel after pixel, whose every run end the processor would guess wrong.
class IndexedRow {
public:
    // The row's `n` pixels, on `ground`.
    void read(const uchar *row, int n, uchar ground)
    {
        const size_t words = size_t(n) / 64 + 1; // and a bit past the last pixel
        if (m_drawn.size() != words) {
            m_drawn.assign(words, 0);
            m_starts.assign(words, 0);
        } else {
            std::fill(m_drawn.begin(), m_drawn.end(), 0);
            std::fill(m_starts.begin(), m_starts.end(), 0);
        }
        int x = 0;
#if defined(__SSE2__)
        if (n >= 16) {
            const __m128i g = _mm_set1_epi8(char(ground));
            // Bits of pixels [at, at + 16): not the ground, not as the one before.
            const auto sixteen = [&](int at, quint64 &drawn, quint64 &starts) {
                const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + at));
                const __m128i before = at > 0 ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + at - 1))
                                              : _mm_slli_si128(pixels, 1);
                drawn = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(pixels, g))) & 0xFFFFu;
                starts = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(pixels, before))) & 0xFFFFu;
            };
            quint64 drawn[4], starts[4];
            for (; x + 64 <= n; x += 64) {
                for (int i = 0; i < 4; ++i)
                    sixteen(x + 16 * i, drawn[i], starts[i]);
                m_drawn[size_t(x) / 64] = drawn[0] | drawn[1] << 16 | drawn[2] << 32 | drawn[3] << 48;
                m_starts[size_t(x) / 64] = starts[0] | starts[1] << 16 | starts[2] << 32 | starts[3] << 48;
            }
            for (; x + 16 <= n; x += 16) {
                sixteen(x, drawn[0], starts[0]);
                put(m_drawn, x, drawn[0]);
                put(m_starts, x, starts[0]);
            }
            if (x < n) { // the last sixteen again: the same bits for the ones seen
                sixteen(n - 16, drawn[0], starts[0]);
                put(m_drawn, n - 16, drawn[0]);
                put(m_starts, n - 16, starts[0]);
            }
            x = n;
        }
#endif
        for (; x < n; ++x) {
            if (row[x] != ground)
                m_drawn[size_t(x) / 64] |= quint64(1) << (x % 64);
            if (x > 0 && row[x] != row[x - 1])
                m_starts[size_t(x) / 64] |= quint64(1) << (x % 64);
        }
        m_starts[0] |= 1;                                   // the first pixel begins a run
        m_starts[size_t(n) / 64] |= quint64(1) << (n % 64); // and the last one ends
    }

    // run(x, e) for each run [x, e) of one colour other than the ground, left to right.
    template <class Run>
    void forEachRun(Run run) const
    {
        for (size_t w = 0; w < m_drawn.size(); ++w) {
            for (quint64 bits = m_drawn[w] & m_starts[w]; bits; bits &= bits - 1) {
                const int x = int(w * 64 + size_t(qCountTrailingZeroBits(bits)));
                run(x, nextStart(x));
            }
        }
    }

private:
    static void put(std::vector<quint64> &bits, int at, quint64 sixteen)
    {
        bits[size_t(at) / 64] |= quint64(sixteen) << (at % 64);
        if (at % 64 > 48) // across two words (the last sixteen, read again)
            bits[size_t(at) / 64 + 1] |= quint64(sixteen) >> (64 - at % 64);
    }
    // The first run start after pixel x (the end of the row at the latest).
    int nextStart(int x) const
    {
        size_t w = size_t(x) / 64;
        quint64 bits = x % 64 == 63 ? 0 : m_starts[w] & (~quint64(0) << (x % 64 + 1));
        while (!bits)
            bits = m_starts[++w];
        return int(w * 64 + size_t(qCountTrailingZeroBits(bits)));
    }

    std::vector<quint64> m_drawn, m_starts;
};

// One frame row's changes: by how much its sums change at each column (a
// colour each), and a mark on every column that has one.
class RowChanges {
public:
    // Room for a row of `width` columns. A row is kept cleared between
    // uses (take clears what it reads), so only a new width costs.
    void prepare(int width)
    {
        if (m_changes.size() == size_t(width) + 1)
            return;
        m_changes.assign(size_t(width) + 1, Change{});
        m_marks.assign((size_t(width) + 1 + 63) / 64, 0);
        m_any = false;
    }
    void clear()
    {
        take([](int, const qint32 *) {});
    }
    bool any() const { return m_any; }
    // Columns [from, to] each get `weight` more of d.
    void add(int from, int to, const qint32 *d, qint32 weight)
    {
        change(from, d, weight);
        change(to + 1, d, -weight);
    }
    // The sums change by `weight` times d from column k (≤ width) on.
    void change(int k, const qint32 *d, qint32 weight)
    {
        qint32 *by = m_changes[size_t(k)].by;
        by[0] += d[0] * weight;
        by[1] += d[1] * weight;
        by[2] += d[2] * weight;
        m_marks[size_t(k) / 64] |= quint64(1) << (k % 64);
        m_any = true;
    }
    // Calls `at(k, sums)` at each marked column, left to right, with the
    // sums from there to the next mark; the row is left cleared.
    template <class At>
    void take(At at)
    {
        qint32 sum[3] = {0, 0, 0};
        for (size_t w = 0; w < m_marks.size(); ++w) {
            for (quint64 bits = std::exchange(m_marks[w], 0); bits; bits &= bits - 1) {
                const int k = int(w * 64 + size_t(qCountTrailingZeroBits(bits)));
                Change &c = m_changes[size_t(k)];
                for (int i = 0; i < 3; ++i)
                    sum[i] += c.by[i];
                c = Change{};
                at(k, sum);
            }
        }
        m_any = false;
    }

private:
    struct Change {
        qint32 by[3];
    };
    std::vector<Change> m_changes;
    std::vector<quint64> m_marks;
    bool m_any = false;
};

template <bool indexed>
bool shrinkOntoGround(QImage &frame, const QImage &picture, const Rows &rows, const QRect &place, const QRect &visible)
{
    const int sw = picture.width(), sh = picture.height(), dw = place.width(), dh = place.height();
    const qint64 area = qint64(sw) * sh;
    // A frame pixel's sum is at most 255 · area either way, a change twice that.
    if (area * 255 * 2 >= (qint64(1) << 31))
        return false;
    // An 8-bit picture's colours: its own table when it is whole (as a
    // decoded preview's is), else a copy where the missing ones are black.
    const QList<QRgb> colours = indexed ? picture.colorTable() : QList<QRgb>();
    std::array<QRgb, 256> padded;
    const QRgb *table = colours.constData();
    if (indexed && colours.size() < 256) {
        padded.fill(qRgb(0, 0, 0));
        std::copy(colours.cbegin(), colours.cend(), padded.begin());
        table = padded.data();
    }
    const uchar *const pictureBits = rows.top; // its first pixel is the ground
    const auto colourAt = [&](const uchar *row, int x) {
        if constexpr (indexed)
            return table[row[x]];
        else
            return reinterpret_cast<const QRgb *>(row)[x];
    };
    const QRgb ground = colourAt(pictureBits, 0);
    const uchar groundBgr[3] = {uchar(qBlue(ground)), uchar(qGreen(ground)), uchar(qRed(ground))};
    // A picture row of nothing but the ground (most of a preview's rows),
    // to find such rows by the C library's fastest comparison; the runs of
    // the other rows of an 8-bit picture are found as bits (IndexedRow).
    const size_t rowBytes = size_t(sw) * (indexed ? 1 : 4);
    thread_local std::vector<uchar> groundRow;
    groundRow.resize(rowBytes);
    if constexpr (indexed)
        std::memset(groundRow.data(), pictureBits[0], rowBytes);
    else
        for (size_t i = 0; i < rowBytes; i += 4)
            std::memcpy(groundRow.data() + i, pictureBits, 4);
    thread_local IndexedRow runs;

    // The visible frame pixels, relative to the place.
    const int left = visible.left() - place.left(), top = visible.top() - place.top();
    const int width = visible.width(), height = visible.height();
    uchar *const frameBits = frame.bits();
    const qsizetype frameStride = frame.bytesPerLine();
    const auto frameRow = [&](int t) { return frameBits + (visible.top() + t) * frameStride + 3 * visible.left(); };
    // The visible part of the frame is the ground, unless a run reaches it.
    for (int k = 0; k < width; ++k)
        std::memcpy(frameRow(0) + 3 * k, groundBgr, 3);
    for (int t = 1; t < height; ++t)
        std::memcpy(frameRow(t), frameRow(0), size_t(width) * 3);

    // Each colour over the area, rounded, by the reciprocal.
    const quint64 reciprocal = ((quint64(1) << 40) + quint64(area) / 2) / quint64(area);
    const qint64 groundSums[3] = {groundBgr[0] * area, groundBgr[1] * area, groundBgr[2] * area};
    const auto colourOf = [&](const qint32 *sum, uchar *bgr) {
        for (int i = 0; i < 3; ++i)
            bgr[i] = uchar((quint64(groundSums[i] + sum[i]) * reciprocal + (quint64(1) << 39)) >> 40);
    };
    // Frame row t once no picture row reaches it any more.
    const auto finish = [&](RowChanges &row, int t) {
        if (!row.any())
            return;
        // (A row that took changes is always a visible one: see `seen`.)
        uchar *out = frameRow(t);
        uchar bgr[4] = {}; // the pixel, and a byte the next pixel writes over
        int from = width;  // where the sums last changed to other than nothing
        row.take([&](int k, const qint32 *sum) {
            if (from < k) {
                for (int c = from; c < k - 1; ++c)
                    std::memcpy(out + 3 * c, bgr, 4);
                std::memcpy(out + 3 * (k - 1), bgr, 3);
            }
            from = (sum[0] | sum[1] | sum[2]) ? k : width;
            if (from < width)
                colourOf(sum, bgr);
        });
    };

    // The frame column where each picture pixel begins and where it ends,
    // counted once for the picture rather than divided out for each run; in
    // units where a picture pixel is dw long and a frame column sw long (and
    // likewise down), as partsOf shares them out.
    // (The pictures of a page are mostly of one size: the columns of the
    // last one are kept.)
    thread_local std::vector<int> beginsIn, endsIn;
    thread_local std::pair<int, int> columnsFor{0, 0}; // the picture's width and the place's they were counted for
    if (columnsFor != std::pair(sw, dw)) {
        beginsIn.resize(size_t(sw));
        endsIn.resize(size_t(sw));
        for (qint64 x = 0, column = 0, columnEnd = sw; x < sw; ++x) {
            const qint64 begin = x * dw, end = begin + dw;
            while (begin >= columnEnd) {
                ++column;
                columnEnd += sw;
            }
            beginsIn[size_t(x)] = int(column);
            endsIn[size_t(x)] = int(end <= columnEnd ? column : column + 1);
        }
        columnsFor = {sw, dw};
    }

    // Picture row y starts in frame row t (relative to the visible ones),
    // which ends at `boundary`; the changes of rows t and t + 1 are open.
    // Picture rows are no longer than frame rows, so t grows by one at most.
    thread_local RowChanges open[2];
    open[0].prepare(width);
    open[1].prepare(width);
    int current = 0; // which of the two is row t
    qint64 runsLeft = area / maxRunsPer;
    int t = -top;
    qint64 boundary = sh;
    for (int y = 0; y < sh; ++y) {
        const qint64 from = qint64(y) * dh;
        if (from >= boundary) {
            if (t >= 0 && t < height)
                finish(open[current], t);
            current ^= 1;
            ++t;
            boundary += sh;
        }
        const int inside = int(std::min<qint64>(dh, boundary - from));
        const int weights[2] = {inside, dh - inside};
        const bool seen[2] = {t >= 0 && t < height, weights[1] > 0 && t + 1 >= 0 && t + 1 < height};
        if (!seen[0] && !seen[1])
            continue;
        const uchar *row = rows.at(y);
        bool tooMany = false;
        const auto addRun = [&](int x, int e) {
            if (--runsLeft < 0) {
                tooMany = true;
                return;
            }
            const QRgb c = colourAt(row, x);
            const qint32 d[3] = {qBlue(c) - qBlue(ground), qGreen(c) - qGreen(ground), qRed(c) - qRed(ground)};
            const qint64 begin = qint64(x) * dw, end = qint64(e) * dw;
            const qint64 c0 = beginsIn[size_t(x)], c1 = endsIn[size_t(e - 1)]; // the first and last column covered
            // The parts of the first and last column, and the whole
            // columns between, clipped to the visible ones.
            const qint32 cover0 = qint32(std::min(end, (c0 + 1) * sw) - begin);
            const qint32 cover1 = c1 > c0 ? qint32(end - c1 * sw) : 0;
            const int k0 = int(c0) - left, k1 = int(c1) - left;
            if (k0 >= 0 && k1 < width) {
                // All of it seen (as always in a frame that holds its
                // place): the sums change where the first column begins, at
                // the first whole one, at the last and after it.
                for (int r = 0; r < 2; ++r) {
                    if (!seen[r])
                        continue;
                    RowChanges &changes = open[current ^ r];
                    changes.change(k0, d, cover0 * weights[r]);
                    changes.change(k0 + 1, d, (c1 > c0 ? sw - cover0 : -cover0) * weights[r]);
                    if (c1 > c0) {
                        changes.change(k1, d, (cover1 - sw) * weights[r]);
                        changes.change(k1 + 1, d, -cover1 * weights[r]);
                    }
                }
                return;
            }
            const int wholeFrom = std::max(k0 + 1, 0), wholeTo = std::min(k1 - 1, width - 1);
            for (int r = 0; r < 2; ++r) {
                if (!seen[r])
                    continue;
                RowChanges &changes = open[current ^ r];
                if (k0 >= 0 && k0 < width)
                    changes.add(k0, k0, d, cover0 * weights[r]);
                if (cover1 && k1 >= 0 && k1 < width)
                    changes.add(k1, k1, d, cover1 * weights[r]);
                if (wholeFrom <= wholeTo)
                    changes.add(wholeFrom, wholeTo, d, sw * weights[r]);
            }
        };
        if (std::memcmp(row, groundRow.data(), rowBytes) == 0)
            continue;
        if constexpr (indexed) {
            runs.read(row, sw, pictureBits[0]);
            runs.forEachRun(addRun);
        } else {
            for (int x = 0, e; x < sw && !tooMany; x = e) {
                e = Direct<quint64, pack>::runEnd(row, x, sw);
                if (reinterpret_cast<const QRgb *>(row)[x] != reinterpret_cast<const QRgb *>(pictureBits)[0])
                    addRun(x, e);
            }
        }
        if (tooMany) {
            open[0].clear();
            open[1].clear();
            return false;
        }
    }
    for (int r = 0; r < 2; ++r) {
        if (t + r >= 0 && t + r < height)
            finish(open[current ^ r], t + r);
    }
    return true;
}

} // namespace

bool shrinkInto(QImage &frame, const QImage &picture, const QRect &place, bool bottomUp)
{
    if (picture.isNull() || frame.format() != QImage::Format_BGR888 || place.width() < 1 || place.height() < 1
        || place.width() > picture.width() || place.height() > picture.height())
        return false;
    const QRect visible = place.intersected(frame.rect());
    if (visible.isEmpty())
        return true;
    const Rows rows = Rows::of(picture, bottomUp);
    switch (picture.format()) {
    case QImage::Format_Indexed8:
        if (!shrinkOntoGround<true>(frame, picture, rows, place, visible))
            shrink<Palette>(frame, picture, rows, place, visible);
        return true;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        if (!shrinkOntoGround<false>(frame, picture, rows, place, visible))
            shrink<Direct>(frame, picture, rows, place, visible);
        return true;
    default: return false;
    }
}

} // namespace thumbnail
