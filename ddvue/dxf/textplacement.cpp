// SPDX-License-Identifier: MIT
#include "textplacement.h"

#include "ddvue/document/textmetrics.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ddvue::dxf {

namespace {

// The view's letters (DejaVu Sans) in text heights: how far the lowest
// letters reach below the baseline, and how high the small letters stand.
constexpr double descent = 0.285;
constexpr double smallLetters = 0.75;

enum Horizontal { Left, Centre, Right, Aligned, Middle, Fit };
enum Vertical { Baseline, Bottom, MiddleRow, Top };

} // namespace

bool needsFrame(const TextGroups &g)
{
    return g.horizontal != Left || g.vertical != Baseline || (g.flags & 6) || g.tilted;
}

std::optional<TextFrame> frameOf(const TextGroups &g)
{
    TextFrame frame;
    TextNote &note = frame.note;
    note.text = g.text;
    note.oblique = g.oblique;
    note.face = g.face;
    double height = g.height > 0 ? g.height : 2.5;
    note.widthFactor = g.widthFactor > 0 ? g.widthFactor : 1.0;
    double angle = qDegreesToRadians(g.rotation);
    QPointF at = g.first;
    int column = 0, row = 3; // the anchor's: left, centre, right; bottom, middle, top, baseline
    double raise = 0;        // the baseline above the anchor point, in text heights

    const double advance = advanceOf(g.text, false, g.face);
    const QPointF span = g.second - g.first;
    const double length = std::hypot(span.x(), span.y());
    if (g.horizontal == Aligned || g.horizontal == Fit) {
        // Squeezed between points that coincide: nothing to see.
        if (!g.hasSecond || !(length > 0) || !(advance > 0))
            return std::nullopt;
        // Between its two points, whatever angle and height the file keeps:
        // a fitted text keeps its height and stretches, an aligned one keeps
        // its proportions.
        angle = std::atan2(span.y(), span.x());
        if (g.horizontal == Fit)
            note.widthFactor = length / (height * advance);
        else
            height = length / (note.widthFactor * advance);
        at = (g.first + g.second) / 2;
        column = 1;
    } else if (g.horizontal != Left || g.vertical != Baseline) {
        if (g.hasSecond)
            at = g.second;
        switch (g.horizontal) {
        case Centre: case Middle: case Aligned: case Fit: column = 1; break;
        case Right: column = 2; break;
        default: break;
        }
        if (g.horizontal == Middle) {
            raise = -smallLetters / 2;
        } else if (g.horizontal < Aligned) {
            switch (g.vertical) {
            case Bottom: raise = descent; break;
            case MiddleRow: row = 1; break;
            case Top: row = 2; break;
            default: break;
            }
        }
    }
    note.anchor = TextAnchor(1 + column + 3 * row);

    const QPointF along(std::cos(angle) * height, std::sin(angle) * height);
    const QPointF up(-along.y(), along.x());
    const QPointF xAxis = g.flags & 2 ? -along : along;
    const QPointF yAxis = g.flags & 4 ? -up : up;
    // Bottom and middle justification move the text off its anchor, in the
    // text's own upward direction (flipped with it).
    frame.origin = at + yAxis * raise;
    frame.xAxis = frame.origin + xAxis;
    frame.yAxis = frame.origin + yAxis;
    return frame;
}

std::optional<TextItem> textInFrame(const TextNote &note, QPointF origin, QPointF xEnd, QPointF yEnd)
{
    // The frame as a rotation times a shear, a stretch and, where it is
    // mirrored, a flip about the baseline.
    const QPointF x = xEnd - origin, y = yEnd - origin;
    const double along = std::hypot(x.x(), x.y());
    if (!(along > 0) || !std::isfinite(along))
        return std::nullopt;
    const QPointF ux = x / along, uy(-ux.y(), ux.x());
    const double lean = QPointF::dotProduct(y, ux), up = QPointF::dotProduct(y, uy);
    const double height = std::abs(up);
    if (!(height > 1e-9 * along) || !std::isfinite(height))
        return std::nullopt;
    const double slant = std::tan(qDegreesToRadians(std::clamp(note.oblique, -85.0, 85.0)));
    TextItem text;
    text.text = note.text;
    text.position = origin;
    text.height = height;
    text.angle = qRadiansToDegrees(std::atan2(ux.y(), ux.x()));
    text.anchor = note.anchor;
    text.widthFactor = note.widthFactor * along / height;
    text.oblique = qRadiansToDegrees(std::atan((slant * along + lean) / height));
    text.mirrored = up < 0;
    text.face = note.face;
    return text;
}

QString plainTextOf(const QString &raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'%' && i + 2 < raw.size() && raw[i + 1] == u'%') {
            const char16_t code = raw[i + 2].toLower().unicode();
            switch (code) {
            case u'c': out += QChar(0x00D8); i += 2; continue;
            case u'd': out += QChar(0x00B0); i += 2; continue;
            case u'p': out += QChar(0x00B1); i += 2; continue;
            case u'%': out += u'%'; i += 2; continue;
            case u'k': case u'o': case u'u': i += 2; continue;
            default: break;
            }
            if (i + 4 < raw.size() && raw[i + 2].isDigit() && raw[i + 3].isDigit() && raw[i + 4].isDigit()) {
                out += QChar(char16_t(raw.mid(i + 2, 3).toInt()));
                i += 4;
                continue;
            }
        }
        if (c == u'\\' && i + 6 < raw.size() && raw[i + 1].toUpper() == u'U' && raw[i + 2] == u'+') {
            bool ok = false;
            const uint code = raw.mid(i + 3, 4).toUInt(&ok, 16);
            if (ok && code > 0) {
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace ddvue::dxf
