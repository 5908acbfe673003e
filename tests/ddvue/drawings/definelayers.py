#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes a twin of a DXF with every layer its entities name in the layer table:

    definelayers.py DRAWING.dxf TWIN.dxf

The reference tool leaves out entities on layers the table does not hold,
where a CAD program draws them on a layer of the default look (ezdxf's
MTEXT column drawings put their texts on such layers).
"""
import sys

from ezdxf import recover


def main(src, dst):
    doc = recover.readfile(src)[0]
    for entity in doc.modelspace():
        layer = entity.dxf.get('layer', '0')
        if layer not in doc.layers:
            doc.layers.add(layer)
    doc.saveas(dst)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
