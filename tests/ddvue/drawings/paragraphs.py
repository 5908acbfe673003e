# SPDX-License-Identifier: MIT
"""Paragraph texts as other offices' drawings hold them, for makedrawings.py.

made(): drawings the reference tool draws as a CAD program does: MTEXT as
release 2018 writes it (each with its "Embedded Object" part, in the groups
AutoCAD writes), and paragraphs in boxes narrower than their words.

by_eye(): drawings the reference tool draws wrongly, judged by a
screenshot instead: columns and \\N (it places them its own way) and a Chinese
title block in a style of SHX shapes with a big font (without a CJK font of
its own it draws the characters as boxes, each as wide as a TrueType em).
"""
import ezdxf
from ezdxf.entities.mtext import MText

LOREM = ('Lorem ipsum dolor sit amet, consetetur sadipscing elitr, sed diam nonumy eirmod tempor invidunt ut '
         'labore et dolore magna aliquyam erat, sed diam voluptua. At vero eos et accusam et justo duo dolores '
         'et ea rebum.')

# The "Embedded Object" AutoCAD 2018 and later write after an MTEXT without
# columns: its codes 40, 41, 71 and 44 repeat the MTEXT's own with other
# meanings (the column width, the height, the column kind, the column width
# again). ezdxf writes the part only for columns; this adds it to the others.
_export = MText.export_entity


def _export_with_embedded(self, tagwriter):
    _export(self, tagwriter)
    if self.has_columns or tagwriter.dxfversion < 'AC1032':
        return
    dxf = self.dxf
    # The height of the box the paragraph was drawn in: room for its lines.
    box = 20.0 * dxf.char_height
    tagwriter.write_tag2(101, 'Embedded Object')
    tagwriter.write_tag2(70, 1)
    for code, point in ((10, dxf.get('text_direction', (1, 0, 0))), (11, dxf.insert)):
        for i, v in enumerate(point):
            tagwriter.write_tag2(code + 10 * i, float(v))
    for code, value in ((40, dxf.width), (41, box), (42, dxf.width), (43, box)):
        tagwriter.write_tag2(code, float(value))
    for code, value in ((71, 0), (72, 0), (44, dxf.width), (45, 0.0), (73, 0), (74, 0)):
        tagwriter.write_tag2(code, value)


MText.export_entity = _export_with_embedded


def mtext_r2018(msp):
    msp.add_mtext('A paragraph of release 2018 that wraps at the width of its own box, 2.5 high',
                  dxfattribs={'char_height': 2.5, 'width': 40, 'insert': (0, 40)})
    # Attached at the top (the reference tool puts middle and bottom ones
    # by the embedded part's box height, which a CAD program does not).
    m = msp.add_mtext('Centred\\Pat the top of its box\\Pthree lines',
                      dxfattribs={'char_height': 3, 'width': 36, 'insert': (80, 30)})
    m.dxf.attachment_point = 2
    m = msp.add_mtext('Top right, spaced wide\\Pthe last line', dxfattribs={'char_height': 2, 'width': 50,
                                                                         'insert': (150, 10)})
    m.dxf.attachment_point = 3
    m.dxf.line_spacing_factor = 1.5
    for p, q in (((0, 40), (40, 40)), ((80, 20), (80, 40)), ((150, 0), (150, 10))):
        msp.add_line(p, q, dxfattribs={'color': 1})


def mtext_narrow(msp):
    # Boxes narrower than their words: a word runs past its box, whole.
    msp.add_mtext('LIBERECO', dxfattribs={'char_height': 2.5, 'width': 3, 'insert': (0, 40)})
    msp.add_mtext('a LIBERECO map of the site', dxfattribs={'char_height': 2.5, 'width': 12, 'insert': (30, 40)})
    for x, w in ((0, 3), (30, 12)):
        msp.add_line((x, 42), (x + w, 42), dxfattribs={'color': 1})


def mtext_columns(msp):
    dxfattribs = {'char_height': 1.0}
    msp.add_mtext_static_columns([LOREM, 'The second column after a column break.', LOREM[:80]], 20, 1, 30,
                                 dxfattribs=dict(dxfattribs, insert=(0, 0)))
    msp.add_mtext_dynamic_auto_height_columns(LOREM + ' ' + LOREM, 20, 1, 15, 3,
                                              dxfattribs=dict(dxfattribs, insert=(70, 0)))
    msp.add_mtext_dynamic_manual_height_columns(LOREM + ' ' + LOREM, 20, 1, [10, 20, 0],
                                                dxfattribs=dict(dxfattribs, insert=(140, 0)))
    # \N breaks the line wherever it stands in text without columns (the
    # reference tool sets each piece in a column of its own).
    msp.add_mtext('first line\\Nsecond line\\NLIBER\\NECO', dxfattribs={'char_height': 2.5, 'width': 40,
                                                                       'insert': (0, 20)})


def chinese_title_block(msp):
    # Chinese offices set title blocks in SHX shapes with a GB big font: each
    # character a square of the text height.
    doc = msp.doc
    doc.styles.new('HZTXT', dxfattribs={'font': 'txt.shx', 'bigfont': 'gbcbig.shx'})
    style = {'style': 'HZTXT'}
    # The frame: 100 by 30, a title row of 10 and two rows of 4 cells.
    msp.add_lwpolyline([(0, 0), (100, 0), (100, 30), (0, 30)], close=True)
    for y in (10, 20):
        msp.add_line((0, y), (100, y))
    for x in (25, 50, 75):
        msp.add_line((x, 0), (x, 20))
    msp.add_text('某某建筑设计研究院图签', dxfattribs={'height': 7, 'insert': (2, 21.5), **style})
    cells = (('设计', '张三', '审核', '李四'), ('房间', '日期', '2026.12', '图号 A-01'))
    for row, names in enumerate(cells):
        for col, name in enumerate(names):
            # Each cell's text 5 high in a box as wide as the cell, in its middle.
            m = msp.add_mtext(name, dxfattribs={'char_height': 5 if row == 0 else 4, 'width': 25,
                                                'insert': (25 * col + 12.5, 15 - 10 * row), **style})
            m.dxf.attachment_point = 5
    # 房间 at 10 in a box 25 wide stays on one line.
    msp.add_lwpolyline([(0, -20), (25, -20), (25, -5), (0, -5)], close=True)
    msp.add_mtext('房间', dxfattribs={'char_height': 10, 'width': 25, 'insert': (0, -6), **style})


def _drawing(version, part):
    doc = ezdxf.new(version, setup=True)
    part(doc.modelspace())
    return doc


def made():
    return {'mtext_r2018': _drawing('R2018', mtext_r2018), 'mtext_narrow': _drawing('R2018', mtext_narrow)}


def by_eye():
    return {'mtext_columns': _drawing('R2018', mtext_columns),
            'chinese_title_block': _drawing('R2018', chinese_title_block)}
