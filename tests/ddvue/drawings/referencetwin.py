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

import ezdxf
from ezdxf import recover
from ezdxf.entities.mtext import ColumnType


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
    if changed:
        doc.saveas(twin)


if __name__ == '__main__':
    main(*sys.argv[1:])
