# SPDX-License-Identifier: MIT
"""Drawings of one-line texts placed as CAD programs place them: every
justification, aligned and fitted texts, attributes in a title block,
texts in mirrored inserts, backward, upside-down and mirrored texts.

A CAD program writes the first point (10/20) of a justified text where its
left end falls; it is stale for every justification but left/baseline,
which stands at the second point (11/21). These drawings write a first
point well away from where the text stands, as a program that moved the
text would leave it, so that a text drawn from it is seen to be wrong.
"""
import ezdxf
from ezdxf.enums import TextEntityAlignment as Align
from ezdxf.math import Vec2


# CAD programs set a Chinese TrueType font (SimSun, FangSong …) with its em
# the text's height: a CJK character one height wide. The reference tool
# sets every font with its capitals the text's height, and draws these
# fonts with the CJK font there is, whose capitals are this share of its em;
# a twin for the reference gives such texts this share of their height.
REFERENCE_CJK_CAPITALS = 0.733


JUSTIFIED = (Align.LEFT, Align.CENTER, Align.RIGHT, Align.MIDDLE,
             Align.BOTTOM_LEFT, Align.BOTTOM_CENTER, Align.BOTTOM_RIGHT,
             Align.MIDDLE_LEFT, Align.MIDDLE_CENTER, Align.MIDDLE_RIGHT,
             Align.TOP_LEFT, Align.TOP_CENTER, Align.TOP_RIGHT)


def cross(space, at, size=1.0):
    x, y = at
    space.add_line((x - size, y), (x + size, y), dxfattribs={'color': 1})
    space.add_line((x, y - size), (x, y + size), dxfattribs={'color': 1})


def justified(space, content, at, align, height=2.5, stale=(-20, -7), **attribs):
    """A text justified at `at`, its first point left stale."""
    text = space.add_text(content, dxfattribs={'height': height, **attribs})
    text.set_placement(at, align=align)
    if align != Align.LEFT:
        text.dxf.insert = Vec2(at) + Vec2(stale)
    return text


def justifications(msp):
    """The twelve justifications of a text (and 'middle'), each at its cross,
    then an aligned and a fitted text between their two points, written
    with a stale angle and height."""
    for i, align in enumerate(JUSTIFIED):
        at = (0 if i < 7 else 60, -12 * (i % 7))
        cross(msp, at)
        justified(msp, 'Jg ' + align.name, at, align, height=3)
    for y, align, content in ((20, Align.ALIGNED, 'ALIGNED'), (55, Align.FIT, 'FIT TEXT')):
        p1, p2 = Vec2(0, y), Vec2(70, y + 12)
        cross(msp, p1)
        cross(msp, p2)
        text = msp.add_text(content, dxfattribs={'height': 4, 'rotation': 0})
        text.set_placement(p1, p2, align=align)
        if align == Align.ALIGNED:
            text.dxf.height = 15  # stale: an aligned text takes its height from its points
        text.dxf.rotation = 0     # stale: both take their angle from their points


def title_block(msp):
    """A title-block table: a block of cells whose attribute definitions are
    centred in them, inserted with its attributes filled in, and one
    attribute definition outside any block, which shows its tag."""
    doc = msp.doc
    block = doc.blocks.new('TITLE')
    widths, rows = (30, 50, 30, 40), 3
    x = 0
    for w in widths:
        x += w
        block.add_line((x, 0), (x, rows * 10))
    block.add_lwpolyline([(0, 0), (x, 0), (x, rows * 10), (0, rows * 10)], close=True)
    for r in range(1, rows):
        block.add_line((0, r * 10), (x, r * 10))
    tags = []
    x = 0
    for c, w in enumerate(widths):
        for r in range(rows):
            tag = 'C%dR%d' % (c, r)
            align = Align.MIDDLE_CENTER if c % 2 == 0 else Align.CENTER
            centre = (x + w / 2, r * 10 + (5 if align == Align.MIDDLE_CENTER else 3.5))
            attdef = block.add_attdef(tag, (0, 0), dxfattribs={'height': 3})
            attdef.set_placement(centre, align=align)
            attdef.dxf.insert = (x + 1, r * 10 + 1)  # stale
            tags.append(tag)
        x += w
    values = {tag: ('VALUE %s' % tag) if int(tag[1]) % 2 else tag for tag in tags}
    insert = msp.add_blockref('TITLE', (10, 10))
    insert.add_auto_attribs(values)
    for attrib in insert.attribs:
        attrib.dxf.insert = Vec2(attrib.dxf.align_point) + Vec2(-12, -3)  # stale, as the definitions'
    lone = msp.add_attdef('DRAWING_NO', (0, 0), dxfattribs={'height': 4, 'text': 'A-101'})
    lone.set_placement((85, 55), align=Align.MIDDLE_CENTER)
    lone.dxf.insert = (60, 50)


def chinese_title_block(msp, twin=False):
    """A Chinese title block: captions and attributes centred in their
    cells, in a style of a Chinese TrueType font (shown in the CJK font
    there is). Its `twin` for the reference: the texts at the share of their
    height the reference draws as CAD programs draw the whole, their middles
    lowered to keep their baselines."""
    doc = msp.doc
    doc.styles.new('HZ', dxfattribs={'font': 'simsun.ttc'})
    block = doc.blocks.new('图签')
    widths, high, rows = (25, 45, 25, 45), 8, 4
    right = sum(widths)
    block.add_lwpolyline([(0, 0), (right, 0), (right, rows * high), (0, rows * high)], close=True)
    x = 0
    for w in widths[:-1]:
        x += w
        block.add_line((x, 0), (x, rows * high))
    for r in range(1, rows):
        block.add_line((0, r * high), (right, r * high))
    captions = (('设计', '校对', '审核', '批准'), None, ('工程名称', '图名', '比例', '图号'), None)
    height = 3.5 * (REFERENCE_CJK_CAPITALS if twin else 1)
    lowered = (3.5 - height) / 2
    x = 0
    for c, w in enumerate(widths):
        for r in range(rows):
            centre = (x + w / 2, r * high + high / 2 - lowered)
            attribs = {'height': height, 'style': 'HZ'}
            if captions[c]:
                text = block.add_text(captions[c][r], dxfattribs=attribs)
            else:
                text = block.add_attdef('T%d%d' % (c, r), (0, 0), dxfattribs=attribs)
            text.set_placement(centre, align=Align.MIDDLE_CENTER)
            text.dxf.insert = (x + 1, r * high + 1)  # stale
        x += w
    insert = msp.add_blockref('图签', (0, 0))
    insert.add_auto_attribs({'T10': '王工', 'T11': '李工', 'T12': '张工', 'T13': '赵工',
                             'T30': '某住宅楼', 'T31': '一层平面图', 'T32': '1:100', 'T33': '建施-01'})
    for attrib in insert.attribs:
        attrib.dxf.insert = Vec2(attrib.dxf.align_point) + Vec2(-12, -2)  # stale
        attrib.dxf.height = height


def mirrored_inserts(msp):
    """A block holding left, centred and turned texts, inserted as it is,
    mirrored in x, mirrored in y and mirrored in both with a turn."""
    doc = msp.doc
    block = doc.blocks.new('LABELS')
    block.add_lwpolyline([(0, 0), (40, 0), (40, 20), (0, 20)], close=True)
    block.add_line((0, 0), (8, 8), dxfattribs={'color': 1})
    block.add_text('LEFT', dxfattribs={'height': 4}).set_placement((2, 13))
    justified(block, 'CENTRE', (20, 5), Align.MIDDLE_CENTER, height=3, stale=(-10, -2))
    block.add_text('TURN', dxfattribs={'height': 2.5, 'rotation': 30}).set_placement((30, 6))
    for at, xscale, yscale, rotation in (((0, 0), 1, 1, 0), ((100, 0), -1, 1, 0), ((0, -10), 1, -1, 0),
                                         ((100, -40), -1.5, 1.5, 20)):
        msp.add_blockref('LABELS', at, dxfattribs={'xscale': xscale, 'yscale': yscale, 'rotation': rotation})


def flags(msp):
    """Backward, upside-down and both, a text and a paragraph whose
    extrusion points away (mirrored in x by their coordinate system)."""
    for y, flag, content in ((0, 0, 'NORMAL'), (-10, 2, 'BACKWARD'), (-20, 4, 'UPSIDE DOWN'), (-30, 6, 'BOTH')):
        cross(msp, (0, y))
        msp.add_text(content, dxfattribs={'height': 4, 'text_generation_flag': flag}).set_placement((0, y))
    cross(msp, (-60, -45))
    # In its coordinate system (0,0,-1), x runs to the drawing's left.
    msp.add_text('EXTRUDED', dxfattribs={'height': 4, 'extrusion': (0, 0, -1)}).set_placement((60, -45))
    cross(msp, (60, -60))
    justified(msp, 'EXTRUDED CENTRE', (-60, -60), Align.CENTER, height=4, extrusion=(0, 0, -1))
    msp.add_mtext('MTEXT AWAY', dxfattribs={'char_height': 4, 'insert': (40, -75), 'extrusion': (0, 0, -1)})


DRAWINGS = (('text_justify', justifications), ('text_titleblock', title_block),
            ('text_titleblock_chinese', chinese_title_block),
            ('text_mirrored', mirrored_inserts), ('text_flags', flags))


def made(drawing):
    """The drawings by name, each made by `drawing()`, which gives a new
    document and its model space."""
    out = {}
    for name, part in DRAWINGS:
        doc, msp = drawing()
        part(msp)
        out[name] = doc
    return out


def twins(drawing):
    """The twins for the reference, by name: those of the drawings in a
    Chinese TrueType font."""
    doc, msp = drawing()
    chinese_title_block(msp, twin=True)
    return {'text_titleblock_chinese': doc}
