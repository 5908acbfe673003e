# SPDX-License-Identifier: MIT
"""A dimensioned part as programs that write no dimension blocks write it
(QCAD, LibreCAD and many small tools): each DIMENSION with its kind, its
definition points and its style, without group 2 and without a *D block.

    drawings() -> {name: ezdxf document}     the part without blocks
    references() -> {name: ezdxf document}   the same part with the blocks
                                             ezdxf draws for it

The reference tool draws a dimension only by its block, so the reference
picture is drawn from the twin with blocks, which ezdxf draws as CAD
programs do. The part, 60 × 42 with a rounded corner (R5), a hole (Ø28)
and a chamfer (135° at its corner), is dimensioned in a metric style of
ISO-25's sizes: linear 60 and 42, the radius, the diameter, the angle, the
hole's centre by ordinates (30 and 21), and the chamfer by its length and
its angle with the edge; once in that style, once in AutoCAD's Standard
look (texts horizontal, centred on their lines).
"""
import ezdxf

ISO25 = {'dimasz': 2.5, 'dimtxt': 2.5, 'dimexo': 0.625, 'dimexe': 1.25, 'dimgap': 0.625, 'dimdec': 2, 'dimzin': 8,
         'dimtad': 1, 'dimtih': 0, 'dimtoh': 0, 'dimtofl': 1, 'dimtix': 0, 'dimcen': 0, 'dimlfac': 1, 'dimscale': 1,
         'dimadec': 0, 'dimblk': ''}
# AutoCAD's Standard at metric sizes: texts horizontal, centred on their
# lines, which stop short of them.
STANDARD = dict(ISO25, dimtad=0, dimtih=1, dimtoh=1)


def part(with_blocks, style=ISO25):
    doc = ezdxf.new('R2010', setup=True)
    doc.dimstyles.new('ISO25', dxfattribs=style)
    doc.layers.add('DIMS', color=3)
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (60, 0), (60, 32), (50, 42), (5, 42), (0, 37)], close=False)
    msp.add_arc((5, 37), 5, 90, 180)
    msp.add_line((0, 37), (0, 0))
    msp.add_circle((30, 21), 14)
    # The sheet's frame: the picture's extents do not hang on where a text
    # ends.
    msp.add_lwpolyline([(-30, -25), (95, -25), (95, 65), (-30, 65)], close=True)
    at = {'layer': 'DIMS'}
    dims = [
        msp.add_linear_dim(base=(30, -10), p1=(0, 0), p2=(60, 0), dimstyle='ISO25', dxfattribs=at),
        # Its own text height, kept in its extended data.
        msp.add_linear_dim(base=(-10, 21), p1=(0, 0), p2=(0, 42), angle=90, dimstyle='ISO25', override={'dimtxt': 3.5},
                           dxfattribs=at),
        msp.add_radius_dim(center=(5, 37), radius=5, angle=135, dimstyle='ISO25', dxfattribs=at),
        msp.add_diameter_dim(center=(30, 21), radius=14, angle=30, dimstyle='ISO25', dxfattribs=at),
        msp.add_angular_dim_3p(base=(50, 30), center=(50, 42), p1=(40, 42), p2=(60, 32), dimstyle='ISO25',
                               dxfattribs=at),
        msp.add_ordinate_x_dim(feature_location=(30, 21), offset=(0, 30), dimstyle='ISO25', dxfattribs=at),
        msp.add_ordinate_y_dim(feature_location=(30, 21), offset=(40, 0), dimstyle='ISO25', dxfattribs=at),
        # The chamfer's length along it, and its angle with the right edge.
        msp.add_aligned_dim(p1=(50, 42), p2=(60, 32), distance=6, dimstyle='ISO25', dxfattribs=at),
        msp.add_angular_dim_2l(base=(75, 30), line1=((60, 0), (60, 40)), line2=((50, 42), (70, 22)), dimstyle='ISO25',
                               dxfattribs=at),
    ]
    for d in dims:
        d.render()
    if not with_blocks:
        # As the program that wrote no blocks: no group 2, no *D blocks.
        for d in dims:
            name = d.dimension.dxf.get('geometry')
            d.dimension.dxf.discard('geometry')
            if name and name in doc.blocks:
                doc.blocks.delete_block(name, safe=False)
    return doc


def drawings():
    return {'dimensions_without_blocks': part(False), 'dimensions_standard_without_blocks': part(False, STANDARD)}


def references():
    return {'dimensions_without_blocks': part(True), 'dimensions_standard_without_blocks': part(True, STANDARD)}


if __name__ == '__main__':
    import os
    import sys
    for name, doc in drawings().items():
        doc.saveas(os.path.join(sys.argv[1], name + '.dxf'), fmt='asc')
        doc.saveas(os.path.join(sys.argv[1], name + '_binary.dxf'), fmt='bin')
