#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes a twin of a drawing in which every construction line (XLINE) and
ray of model space is a line across the given view, as a CAD program shows
them:

    showunbounded.py DRAWING.dxf TWIN.dxf LEFT BOTTOM RIGHT TOP

The reference tool draws such lines as short pieces of a fixed length; the
twin lets it draw what a CAD program shows of them in that view.
"""
import math
import sys

import ezdxf
from ezdxf import recover


def across(start, direction, both_ways, box):
    """The part of the line from `start` along `direction` inside `box`."""
    left, bottom, right, top = box
    low, high = (-math.inf if both_ways else 0.0), math.inf
    for s, d, lo, hi in ((start.x, direction.x, left, right), (start.y, direction.y, bottom, top)):
        if abs(d) < 1e-12:
            if s < lo or s > hi:
                return None
            continue
        a, b = (lo - s) / d, (hi - s) / d
        low, high = max(low, min(a, b)), min(high, max(a, b))
    if not low < high:
        return None
    return start + direction * low, start + direction * high


def main(source, twin, *box):
    box = tuple(float(v) for v in box)
    with open(source, 'rb') as f:
        binary = f.read(22).startswith(b'AutoCAD Binary DXF')
    doc = ezdxf.readfile(source) if binary else recover.readfile(source)[0]
    msp = doc.modelspace()
    for e in list(msp.query('XLINE RAY')):
        direction = e.dxf.unit_vector.normalize()
        ends = across(e.dxf.start, direction, e.dxftype() == 'XLINE', box)
        if ends:
            attributes = {k: e.dxf.get(k) for k in ('layer', 'color', 'linetype', 'true_color', 'ltscale')
                          if e.dxf.hasattr(k)}
            msp.add_line(ends[0], ends[1], dxfattribs=attributes)
        msp.delete_entity(e)
    # A line break inside a value, which a binary file may hold, is "^J" in
    # an ASCII file.
    for e in doc.entitydb.values():
        for key, value in e.dxf.all_existing_dxf_attribs().items():
            if isinstance(value, str) and '\n' in value:
                e.dxf.set(key, value.replace('\n', '^J'))
    doc.saveas(twin)


if __name__ == '__main__':
    main(*sys.argv[1:])
