# SPDX-License-Identifier: MIT
"""Drawings of what CAD programs draw from an entity's geometry in their own
way: polylines with widths (walls, tapered arrows, bands along arcs), a
table, colours by layer inside blocks, meshes, a wipeout, a dimension
inside a block whose own block comes later in the file.

    drawings() -> {name: ezdxf document}

The reference picture compares ink, not colours: the colours of entities by
layer inside blocks are checked by the reader's own test. The reference
draws a table by its insertion point alone (neither scaled nor turned by
the table's transform), so the table here is neither; it draws no frame
round a wipeout, and neither do we.
"""
import math

import ezdxf
from ezdxf.lldxf.extendedtags import ExtendedTags
from ezdxf.lldxf.tags import Tags
from ezdxf.entities.acad_table import AcadTableBlockContent


def widths(msp):
    # A wall of constant width round a room, its corners mitred.
    msp.add_lwpolyline([(0, 0), (60, 0), (60, 40), (0, 40)], close=True, dxfattribs={'const_width': 2, 'color': 1})
    # An arrow tapering to its point, and a band along an arc (bulge).
    msp.add_lwpolyline([(0, 60, 4, 0, 0), (20, 60, 0, 0, 0)], format='xyseb')
    msp.add_lwpolyline([(30, 60, 1, 3, 1), (50, 60, 3, 1, 0)], format='xyseb', dxfattribs={'color': 5})
    # Straight and arc segments in one polyline, each of its own widths.
    msp.add_lwpolyline([(0, 80, 1, 1, 0), (20, 80, 1, 2, 0.5), (30, 90, 2, 2, 0), (50, 90, 0, 0, 0), (60, 80, 0, 0, 0)],
                       format='xyseb', dxfattribs={'color': 3})
    # The older POLYLINE with widths on its vertices and by default.
    p = msp.add_polyline2d([(70, 0), (90, 0), (90, 20), (110, 20)], dxfattribs={'color': 6})
    p.dxf.default_start_width = 1.5
    p.dxf.default_end_width = 1.5
    p.vertices[1].dxf.start_width = 3
    p.vertices[1].dxf.end_width = 0.5
    p.vertices[2].dxf.bulge = -0.6
    # Rebar in a block, turned and scaled with its insert.
    block = msp.doc.blocks.new('REBAR')
    block.add_lwpolyline([(0, 0), (10, 0), (10, 5)], dxfattribs={'const_width': 0.8})
    msp.add_blockref('REBAR', (75, 50), dxfattribs={'rotation': 30, 'xscale': 2, 'yscale': 2})


def table(msp):
    """A table as CAD programs write it: the ACAD_TABLE entity and its
    anonymous block (*T) of lines and texts."""
    doc = msp.doc
    block = doc.blocks.new_anonymous_block(type_char='T')
    rows, columns, width, height = 4, 3, 20, 6
    for r in range(rows + 1):
        block.add_line((0, -r * height), (columns * width, -r * height))
    for c in range(columns + 1):
        block.add_line((c * width, 0), (c * width, -rows * height))
    for r in range(rows):
        for c in range(columns):
            block.add_text('R%dC%d' % (r, c), dxfattribs={'height': 2.5}).set_placement(
                (c * width + 2, -(r + 1) * height + 2))
    owner = msp.layout_key
    text = '\n'.join(['0', 'ACAD_TABLE', '5', doc.entitydb.next_handle(), '330', owner, '100', 'AcDbEntity',
                      '8', '0', '100', 'AcDbBlockReference', '2', block.name, '10', '40.0', '20', '30.0', '30', '0.0',
                      '100', 'AcDbTable', '280', '0', '11', '1.0', '21', '0.0', '31', '0.0', '90', '22',
                      '91', str(rows), '92', str(columns)])
    entity = AcadTableBlockContent.load(ExtendedTags(Tags.from_text(text)), doc)
    doc.entitydb.add(entity)
    msp.add_entity(entity)
    msp.add_circle((40, 30), 1)


def layers_in_blocks(msp):
    doc = msp.doc
    doc.layers.add('RED', color=1)
    doc.layers.add('GREEN', color=3)
    doc.layers.add('BLUE', color=5)
    doc.layers.add('ORANGE', true_color=ezdxf.rgb2int((255, 128, 0)))
    block = doc.blocks.new('PART')
    block.add_line((0, 0), (10, 0), dxfattribs={'layer': 'GREEN'})            # its own layer's colour
    block.add_line((0, 2), (10, 2), dxfattribs={'layer': 'ORANGE'})           # its own layer's true colour
    block.add_line((0, 4), (10, 4), dxfattribs={'layer': '0'})                # the insert's
    block.add_line((0, 6), (10, 6), dxfattribs={'layer': 'GREEN', 'color': 0})  # by block: the insert's
    block.add_circle((5, 10), 2, dxfattribs={'layer': 'GREEN', 'color': 256})
    outer = doc.blocks.new('HOLDER')
    outer.add_blockref('PART', (0, 0), dxfattribs={'layer': 'BLUE'})
    for i, (layer, colour) in enumerate((('RED', 256), ('BLUE', 256), ('RED', 6))):
        msp.add_blockref('PART', (15 * i, 0), dxfattribs={'layer': layer, 'color': colour})
    msp.add_blockref('HOLDER', (45, 0), dxfattribs={'layer': 'RED'})


def meshes(msp):
    m = msp.add_polymesh((4, 5), dxfattribs={'color': 1})
    for i in range(4):
        for j in range(5):
            m.set_mesh_vertex((i, j), (i * 5, j * 4, (i * j) % 3))
    # Rings round a centre, closed round (N) and from the outer ring back
    # to the inner (M).
    closed = msp.add_polymesh((3, 8), dxfattribs={'color': 5})
    for i in range(3):
        for j in range(8):
            a = math.radians(45 * j)
            closed.set_mesh_vertex((i, j), (45 + (4 + 3 * i) * math.cos(a), 10 + (4 + 3 * i) * math.sin(a), 0))
    closed.close(True, True)
    face = msp.add_polyface(dxfattribs={'color': 3})
    face.append_face([(60, 0, 0), (70, 0, 0), (70, 10, 0), (60, 10, 0)])
    face.append_face([(70, 0, 0), (80, 0, 1), (80, 10, 1), (70, 10, 0)])
    # A polyface of vertices alone: nothing to draw.
    empty = msp.add_polyface()
    empty.append_vertices([(60, 20, 0), (80, 30, 0)], dxfattribs={'flags': 128 | 64})
    mesh = msp.add_mesh(dxfattribs={'color': 6})
    with mesh.edit_data() as data:
        data.vertices = [(0, 30, 0), (10, 30, 0), (20, 30, 0), (0, 40, 0), (10, 40, 1), (20, 40, 0), (10, 50, 0)]
        data.faces = [(0, 1, 4, 3), (1, 2, 5, 4), (3, 4, 6)]


def wipeout(msp):
    for i in range(6):
        msp.add_line((0, i * 4), (40, i * 4 + 10))
    msp.add_circle((20, 12), 8, dxfattribs={'color': 1})
    msp.add_wipeout([(10, 5), (30, 5), (30, 18), (10, 18)])
    # Drawn after the wipeout: over it.
    msp.add_line((12, 8), (28, 15), dxfattribs={'color': 5})
    msp.add_text('ON TOP', dxfattribs={'height': 2}).set_placement((13, 10))


def dimension_in_block(msp):
    doc = msp.doc
    block = doc.blocks.new('PLAN')
    block.add_lwpolyline([(0, 0), (40, 0), (40, 20), (0, 20)], close=True)
    # ezdxf writes the dimension's own block after PLAN, as CAD programs do.
    dim = block.add_linear_dim(base=(20, -8), p1=(0, 0), p2=(40, 0), dimstyle='EZDXF',
                               override={'dimtxt': 2.5, 'dimasz': 2})
    dim.render()
    msp.add_blockref('PLAN', (0, 0))
    msp.add_blockref('PLAN', (60, 10), dxfattribs={'rotation': 90})


def drawings():
    out = {}
    for name, part in (('widths', widths), ('acad_table', table), ('layers_in_blocks', layers_in_blocks),
                       ('meshes', meshes), ('wipeout', wipeout), ('dimension_in_block', dimension_in_block)):
        doc = ezdxf.new('R2010', setup=True)
        part(doc.modelspace())
        out[name] = doc
    return out


if __name__ == '__main__':
    import os
    import sys
    for name, doc in drawings().items():
        doc.saveas(os.path.join(sys.argv[1], name + '.dxf'), fmt='asc')
        doc.saveas(os.path.join(sys.argv[1], name + '_binary.dxf'), fmt='bin')
