#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes a twin of a drawing for the reference tool to draw, where ezdxf's
drawing add-on shows the drawing otherwise than a CAD program does:

    referencetwin.py DRAWING.dxf TWIN.dxf

- A layer that entities stand on but the layer table lacks is one a CAD
  program makes when it reads the file, with the defaults (colour 7, black
  on a white ground); ezdxf paints such entities white, unseen on the white
  ground. The twin declares those layers.
- A HELIX is drawn by a CAD program as the spline it holds; ezdxf leaves
  it out. The twin holds that spline instead.
- An MTEXT of static columns has as many columns as it says; ezdxf starts
  one more, empty (framed and filled where the text is), after a column
  break that ends the last column. The twin leaves that break out.

Where the drawing needs neither, no twin is written.
"""
import sys

import math

import ezdxf
from ezdxf import recover
from ezdxf.entities.mtext import ColumnType
from ezdxf.math import Vec2, Vec3

LOOK = ('layer', 'color', 'linetype', 'lineweight', 'true_color', 'ltscale')


def closed_ring(path):
    """A clipping boundary's corners: two are a rectangle's opposite
    corners, a polygon may repeat its first corner at its end."""
    path = [Vec2(p) for p in path]
    if len(path) == 2:
        a, b = path
        return [a, Vec2(b.x, a.y), b, Vec2(a.x, b.y)]
    if len(path) > 1 and path[0].isclose(path[-1], abs_tol=0):
        path = path[:-1]
    return path if len(path) >= 3 else []


def image_frames(image):
    """The picture's rectangle of pixels, along u (a pixel's width) and v
    (its height) from its insertion point, and its clipping boundary, in
    pixels from the top left pixel's centre with rows counted down."""
    at, u, v = Vec3(image.dxf.insert), Vec3(image.dxf.u_pixel), Vec3(image.dxf.v_pixel)
    width, height = image.dxf.image_size.x, image.dxf.image_size.y

    def world(across, up):
        return at + u * across + v * up

    ring = closed_ring(image.boundary_path) if image.dxf.get('clipping', 0) else []
    frames = []
    if not ring or image.dxf.get('clip_mode', 0):
        frames.append([world(0, 0), world(width, 0), world(width, height), world(0, height)])
    if ring:
        frames.append([world(p.x + 0.5, height - p.y - 0.5) for p in ring])
    return frames


def underlay_frames(underlay):
    """Its clipping boundary, in the underlay's units, scaled, turned and
    moved to its insertion point; without one, its page, which only its
    file knows."""
    ring = closed_ring(underlay.boundary_path) if underlay.dxf.get('flags', 0) & 1 else []
    if not ring:
        return []
    at = Vec3(underlay.dxf.insert)
    sx, sy = underlay.dxf.get('scale_x', 1), underlay.dxf.get('scale_y', 1)
    angle = math.radians(underlay.dxf.get('rotation', 0))
    c, s = math.cos(angle), math.sin(angle)
    return [[at + Vec3(p.x * sx * c - p.y * sy * s, p.x * sx * s + p.y * sy * c) for p in ring]]


def main(source, twin):
    with open(source, 'rb') as f:
        binary = f.read(22).startswith(b'AutoCAD Binary DXF')
    doc = ezdxf.readfile(source) if binary else recover.readfile(source)[0]
    changed = False
    declared = {layer.dxf.name.lower() for layer in doc.layers}
    for e in list(doc.entitydb.values()):
        name = e.dxf.get('layer') if e.dxf.is_supported('layer') else None
        if name and name.lower() not in declared:
            doc.layers.add(name)
            declared.add(name.lower())
            changed = True
    for layout in [doc.modelspace(), *doc.blocks]:
        for helix in list(layout.query('HELIX')):
            spline = layout.add_spline(dxfattribs={k: helix.dxf.get(k) for k in (
                'layer', 'color', 'linetype', 'lineweight', 'true_color', 'ltscale', 'extrusion')
                if helix.dxf.hasattr(k)})
            spline.dxf.degree = helix.dxf.degree
            spline.dxf.flags = helix.dxf.flags
            spline.control_points = helix.control_points
            spline.knots = helix.knots
            if len(helix.weights):
                spline.weights = helix.weights
            layout.delete_entity(helix)
            changed = True
    for layout in [doc.modelspace(), *doc.blocks]:
        for mtext in layout.query('MTEXT'):
            columns = mtext.columns
            if not mtext.has_columns or columns.column_type != ColumnType.STATIC:
                continue
            last = (columns.linked_columns or [mtext])[-1]
            if mtext.all_columns_raw_content().count('\\N') >= columns.count and last.text.endswith('\\N'):
                last.text = last.text[:-2]
                changed = True
    # Model space is among the blocks too: each block once.
    for layout in {layout.block_record_handle: layout for layout in doc.blocks}.values():
        for picture in list(layout.query('IMAGE PDFUNDERLAY DWFUNDERLAY DGNUNDERLAY')):
            frames = image_frames(picture) if picture.dxftype() == 'IMAGE' else underlay_frames(picture)
            look = {k: picture.dxf.get(k) for k in LOOK if picture.dxf.hasattr(k)}
            for frame in frames:
                layout.add_lwpolyline([(p.x, p.y) for p in frame], close=True,
                                      dxfattribs={**look, 'elevation': frame[0].z})
                changed = True
    if changed:
        doc.saveas(twin)


if __name__ == '__main__':
    main(*sys.argv[1:])
