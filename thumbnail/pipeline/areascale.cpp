// SPDX-License-Identifier: MIT
#include "areascale.h"

#include <QtAlgorithms>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace thumbnail {

namespace {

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
void shrinkRows(const QImage &picture, const QRect &place, const QRect &visible, const Value &value, Narrow narrow,
                Finish finish)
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
            const uchar *bytes = picture.constScanLine(y);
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
void shrink(QImage &frame, const QImage &picture, const QRect &place, const QRect &visible)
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
            picture, place, visible, value, [&](quint64 sum) { return (sum >> shift) & keep; },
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
        picture, place, visible, value, [](const Rgb &sum) { return sum; },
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
// at the cost of the drawn runs only: a run adds to the frame columns it
// covers in part, and once, as a step, to the whole ones between them. The
// ground is the picture's first pixel; a picture with more runs than one
// in `maxRunsPer` of its pixels (a photograph, a hatch) is left to the
// general way, and so is one whose sums could outgrow 32 bits. False when
// left, the frame untouched.
constexpr qint64 maxRunsPer = 16;

// What runs added to one frame pixel: to it alone, and as a step that
// holds from it to the end of its run's whole columns.
struct Added {
    qint32 point[3];
    qint32 step[3];
};

template <bool indexed>
bool shrinkOntoGround(QImage &frame, const QImage &picture, const QRect &place, const QRect &visible)
{
    const int sw = picture.width(), sh = picture.height(), dw = place.width(), dh = place.height();
    const qint64 area = qint64(sw) * sh;
    if (area * 255 >= (qint64(1) << 31))
        return false;
    std::array<QRgb, 256> table;
    if constexpr (indexed) {
        table.fill(qRgb(0, 0, 0));
        const QList<QRgb> colours = picture.colorTable();
        for (qsizetype i = 0; i < colours.size() && i < 256; ++i)
            table[size_t(i)] = colours[i];
    }
    const uchar *const firstRow = picture.constScanLine(0);
    const auto colourAt = [&](const uchar *row, int x) {
        if constexpr (indexed)
            return table[row[x]];
        else
            return reinterpret_cast<const QRgb *>(row)[x];
    };
    const auto runEnd = [&](const uchar *row, int x) {
        if constexpr (indexed)
            return Palette<quint64, pack>::runEnd(row, x, sw);
        else
            return Direct<quint64, pack>::runEnd(row, x, sw);
    };
    const auto isGround = [&](const uchar *row, int x) {
        if constexpr (indexed)
            return row[x] == firstRow[0];
        else
            return reinterpret_cast<const QRgb *>(row)[x] == reinterpret_cast<const QRgb *>(firstRow)[0];
    };
    const QRgb ground = colourAt(firstRow, 0);

    // The visible frame pixels, relative to the place, and one more column
    // for the steps that end at the right edge; each frame row marks the
    // columns at which something was added. A page's thumbnails are made
    // one after another: the room is kept from one to the next, and kept
    // cleared (what a frame used is cleared as it is read).
    const int left = visible.left() - place.left(), top = visible.top() - place.top();
    const int width = visible.width(), height = visible.height();
    const size_t rowSize = size_t(width) + 1, rowWords = (rowSize + 63) / 64;
    thread_local std::vector<Added> added;
    thread_local std::vector<quint64> marks;
    if (added.size() < rowSize * size_t(height))
        added.resize(rowSize * size_t(height), Added{});
    if (marks.size() < rowWords * size_t(height))
        marks.resize(rowWords * size_t(height), 0);
    // Calls `at` for each marked column of frame row r, left to right,
    // clearing the marks.
    const auto eachMarked = [&](int r, auto at) {
        quint64 *words = marks.data() + size_t(r) * rowWords;
        for (size_t w = 0; w < rowWords; ++w) {
            for (quint64 bits = std::exchange(words[w], 0); bits; bits &= bits - 1)
                at(int(w * 64 + size_t(qCountTrailingZeroBits(bits))));
        }
    };
    const auto clear = [&] {
        for (int r = 0; r < height; ++r)
            eachMarked(r, [&](int k) { added[size_t(r) * rowSize + size_t(k)] = Added{}; });
    };
    qint64 runsLeft = area / maxRunsPer;

    // In units where a picture pixel is dw long and a frame column sw long
    // (and likewise down), as partsOf shares them out. Picture row y starts
    // in frame row t, which ends at `boundary`.
    const uchar *const pictureBits = picture.constBits();
    const qsizetype pictureStride = picture.bytesPerLine();
    int t = -top;
    qint64 boundary = sh;
    for (int y = 0; y < sh; ++y) {
        const qint64 from = qint64(y) * dh;
        while (from >= boundary) {
            ++t;
            boundary += sh;
        }
        const int inside = int(std::min<qint64>(dh, boundary - from));
        const int rows[2] = {t, t + 1}, weights[2] = {inside, dh - inside};
        const bool seen[2] = {t >= 0 && t < height, weights[1] > 0 && t + 1 >= 0 && t + 1 < height};
        if (!seen[0] && !seen[1])
            continue;
        const uchar *row = pictureBits + y * pictureStride;
        for (int x = 0, e; x < sw; x = e) {
            e = runEnd(row, x);
            if (isGround(row, x))
                continue;
            if (--runsLeft < 0) {
                clear();
                return false;
            }
            const QRgb c = colourAt(row, x);
            const qint32 d[3] = {qBlue(c) - qBlue(ground), qGreen(c) - qGreen(ground), qRed(c) - qRed(ground)};
            const qint64 begin = qint64(x) * dw, end = qint64(e) * dw;
            const qint64 c0 = begin / sw, c1 = (end - 1) / sw; // the first and last column covered
            // The parts of the first and last column, and the whole
            // columns between, clipped to the visible ones.
            const qint32 cover0 = qint32(std::min(end, (c0 + 1) * sw) - begin);
            const qint32 cover1 = c1 > c0 ? qint32(end - c1 * sw) : 0;
            const int k0 = int(c0) - left, k1 = int(c1) - left;
            const int wholeFrom = std::max(k0 + 1, 0), wholeTo = std::min(k1 - 1, width - 1);
            if (std::max(k0, 0) > std::min(k1, width - 1))
                continue;
            for (int r = 0; r < 2; ++r) {
                if (!seen[r])
                    continue;
                Added *line = added.data() + size_t(rows[r]) * rowSize;
                quint64 *words = marks.data() + size_t(rows[r]) * rowWords;
                const auto addTo = [&](int k, bool step, qint32 weight) {
                    qint32 *to = step ? line[k].step : line[k].point;
                    to[0] += d[0] * weight;
                    to[1] += d[1] * weight;
                    to[2] += d[2] * weight;
                    words[size_t(k) / 64] |= quint64(1) << (k % 64);
                };
                if (k0 >= 0 && k0 < width)
                    addTo(k0, false, cover0 * weights[r]);
                if (cover1 && k1 >= 0 && k1 < width)
                    addTo(k1, false, cover1 * weights[r]);
                if (wholeFrom <= wholeTo) {
                    addTo(wholeFrom, true, sw * weights[r]);
                    addTo(wholeTo + 1, true, -sw * weights[r]);
                }
            }
        }
    }

    // Each colour over the area, rounded, by the reciprocal. Between two
    // marked columns a frame row holds what the steps hold; what was read
    // is cleared for the next frame.
    const quint64 reciprocal = ((quint64(1) << 40) + quint64(area) / 2) / quint64(area);
    const uchar groundBgr[3] = {uchar(qBlue(ground)), uchar(qGreen(ground)), uchar(qRed(ground))};
    const qint64 groundSums[3] = {groundBgr[0] * area, groundBgr[1] * area, groundBgr[2] * area};
    const auto colourOf = [&](const qint32 *sum, uchar *bgr) {
        for (int i = 0; i < 3; ++i)
            bgr[i] = uchar((quint64(groundSums[i] + sum[i]) * reciprocal + (quint64(1) << 39)) >> 40);
    };
    thread_local std::vector<uchar> groundRow;
    groundRow.resize(size_t(width) * 3);
    for (size_t i = 0; i < groundRow.size(); i += 3)
        std::memcpy(groundRow.data() + i, groundBgr, 3);
    uchar *const frameBits = frame.bits();
    const qsizetype frameStride = frame.bytesPerLine();
    for (int r = 0; r < height; ++r) {
        uchar *out = frameBits + (visible.top() + r) * frameStride + 3 * visible.left();
        std::memcpy(out, groundRow.data(), groundRow.size());
        Added *line = added.data() + size_t(r) * rowSize;
        qint32 step[3] = {0, 0, 0};
        uchar between[3] = {groundBgr[0], groundBgr[1], groundBgr[2]};
        int next = 0; // the first column not yet written
        eachMarked(r, [&](int k) {
            if (step[0] | step[1] | step[2])
                for (; next < k; ++next)
                    std::memcpy(out + 3 * next, between, 3);
            Added &cell = line[k];
            const bool stepped = cell.step[0] | cell.step[1] | cell.step[2];
            qint32 sum[3];
            for (int i = 0; i < 3; ++i) {
                step[i] += cell.step[i];
                sum[i] = step[i] + cell.point[i];
            }
            cell = Added{};
            if (k < width)
                colourOf(sum, out + 3 * k);
            if (stepped)
                colourOf(step, between);
            next = k + 1;
        });
    }
    return true;
}

} // namespace

bool shrinkInto(QImage &frame, const QImage &picture, const QRect &place)
{
    if (picture.isNull() || frame.format() != QImage::Format_BGR888 || place.width() < 1 || place.height() < 1
        || place.width() > picture.width() || place.height() > picture.height())
        return false;
    const QRect visible = place.intersected(frame.rect());
    if (visible.isEmpty())
        return true;
    switch (picture.format()) {
    case QImage::Format_Indexed8:
        if (!shrinkOntoGround<true>(frame, picture, place, visible))
            shrink<Palette>(frame, picture, place, visible);
        return true;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        if (!shrinkOntoGround<false>(frame, picture, place, visible))
            shrink<Direct>(frame, picture, place, visible);
        return true;
    default: return false;
    }
}

} // namespace thumbnail
