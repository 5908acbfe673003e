#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes the viewer's test drawings into FOLDER, each as ASCII and as binary DXF:

    makedrawings.py FOLDER

One drawing per kind of thing a CAD program draws in its own way (texts,
paragraph texts, Chinese texts in GBK and UTF-8 drawings, a mine's safety
notes in 仿宋 inside their frame, multileaders, texts holding quotes, a
table, hatches (and hatches whose loops do not quite close), colours by
layer and by block, dash patterns, layers that
are off or frozen, proxies of an add-on program with their graphics), one
with all of them together, and the drawings of one-line texts placed as CAD
programs place them (textplacement.py).

Paragraph texts of other offices come from paragraphs.py; those the
reference tool draws wrongly go to FOLDER/byeye/, to be judged by eye.

Dimensions written without their blocks come from dimensions.py; the
reference tool draws a dimension by its block alone, so FOLDER/reference/
gets the twin with blocks for the reference to be drawn from.

The reference tool breaks paragraph lines only at spaces, where a CAD
program breaks Chinese text between any two characters, and sets a
Chinese TrueType font by its capitals, where a CAD program sets a CJK
character one text height wide. For each drawing with Chinese text,
FOLDER/reference/ gets a twin for the reference to be drawn from: its
paragraph carries its line breaks where a CAD program puts them (thirteen
characters of 3 units at the width of 40), and its Chinese texts are
written at the share of their height that the reference draws as a CAD
program draws the whole (textplacement.REFERENCE_CJK_CAPITALS), on the
same baselines and with the same line pitch.
"""
import os
import sys

import ezdxf
from ezdxf.addons import table as eztable
from ezdxf.enums import TextEntityAlignment
from ezdxf.math import Vec2
from ezdxf.render import mleader

import paragraphs
import textplacement
from proxies import custom_texts, proxies
from titleblock import title_block
import geometry
import dimensions


def texts(msp):
    y = 0
    for align in (TextEntityAlignment.LEFT, TextEntityAlignment.CENTER, TextEntityAlignment.RIGHT,
                  TextEntityAlignment.MIDDLE_CENTER, TextEntityAlignment.TOP_RIGHT, TextEntityAlignment.BOTTOM_LEFT):
        msp.add_line((-5, y), (5, y), dxfattribs={'color': 1})
        msp.add_text('Align %s' % align.name, dxfattribs={'height': 2.5}).set_placement((0, y), align=align)
        y += 8
    msp.add_text('Rotated', dxfattribs={'height': 4, 'rotation': 30}).set_placement((40, 0))
    msp.add_text('Narrow', dxfattribs={'height': 4, 'width': 0.6}).set_placement((40, 20))
    msp.add_text('Wide', dxfattribs={'height': 4, 'width': 1.6}).set_placement((40, 30))
    msp.add_text('Oblique', dxfattribs={'height': 4, 'oblique': 20}).set_placement((40, 40))


def mtexts(msp):
    msp.add_mtext('A paragraph that is long enough to wrap at the width of its box more than once',
                  dxfattribs={'char_height': 2.5, 'width': 40, 'insert': (0, 40)})
    msp.add_mtext('Codes: {\\fArial|b1;bold} \\Lunderlined\\l and 1\\S1/2; inch\\Pnext paragraph\\~here',
                  dxfattribs={'char_height': 2.5, 'width': 60, 'insert': (0, 10)})
    m = msp.add_mtext('Centred\\Pin the middle', dxfattribs={'char_height': 3, 'width': 30, 'insert': (80, 30)})
    m.dxf.attachment_point = 5
    msp.add_mtext('Turned text', dxfattribs={'char_height': 3, 'insert': (80, 0), 'rotation': 45})
    msp.add_line((0, 45), (0, 0))


def chinese(msp, breaks=False):
    # Chinese offices give Chinese texts a style of their own, in a Chinese
    # TrueType font.
    doc = msp.doc
    if 'HZ' not in doc.styles:
        doc.styles.new('HZ', dxfattribs={'font': 'simsun.ttc'})
    style = {'style': 'HZ'}
    share = textplacement.REFERENCE_CJK_CAPITALS if breaks else 1
    msp.add_text('中文图纸标题', dxfattribs={'height': 5 * share, **style}).set_placement((0, 20))
    if breaks:
        # The first baseline one full height below the top, the lines 1.667
        # full heights apart.
        paragraph = msp.add_mtext('设计说明：本图尺寸以毫米计\\P，标高以米计。',
                                  dxfattribs={'char_height': 3 * share, 'width': 40, 'insert': (0, 10 - 3 * (1 - share)),
                                              **style})
        paragraph.dxf.line_spacing_factor = 1 / share
    else:
        msp.add_mtext('设计说明：本图尺寸以毫米计，标高以米计。',
                      dxfattribs={'char_height': 3, 'width': 40, 'insert': (0, 10), **style})
    msp.add_lwpolyline([(-2, -5), (60, -5), (60, 28), (-2, 28)], close=True)


# A mine's safety notes, each padded by its author to fill a line of the
# box exactly, in CAD programs' cells of a Chinese TrueType font (a CJK
# character one height, an ASCII character half of one).
NOTES = ('1.井下作业人员必须佩戴矿灯和自救器。',
         '2.严禁携带烟草及点火物品下井。',
         '3.瓦斯浓度超过1%时停止作业。')
NOTE_CELLS = 20


def cells(text):
    return sum(0.5 if ord(c) < 0x80 else 1.0 for c in text)


def safety_notes(msp, twin=False):
    """The notes in 仿宋 inside their sheet's frame; the `twin` for the
    reference as chinese() makes it."""
    doc = msp.doc
    if 'FS' not in doc.styles:
        style = doc.styles.new('FS', dxfattribs={'font': 'simfang.ttf'})
        style.set_extended_font_data('仿宋')
    height = 5
    share = textplacement.REFERENCE_CJK_CAPITALS if twin else 1
    lines = [n + '\u3000' * int(2 * (NOTE_CELLS - cells(n)) // 2) + ' ' * int(2 * (NOTE_CELLS - cells(n)) % 2)
             for n in NOTES]
    notes = msp.add_mtext('\\P'.join(lines), dxfattribs={'char_height': height * share, 'width': NOTE_CELLS * height,
                                                         'insert': (0, -height * (1 - share)), 'style': 'FS'})
    notes.dxf.line_spacing_factor = 1 / share
    msp.add_lwpolyline([(-1, 1), (NOTE_CELLS * height + 1, 1), (NOTE_CELLS * height + 1, -25),
                        (-1, -25)], close=True)
    msp.add_text('安全注意事项', dxfattribs={'height': 6 * share, 'style': 'FS'}).set_placement((0, 5))


def leaders(msp):
    for i, side in enumerate((mleader.ConnectionSide.left, mleader.ConnectionSide.right)):
        b = msp.add_multileader_mtext('Standard')
        b.set_content('Leader %d\\Psecond line' % i, char_height=2.5)
        b.add_leader_line(side, [Vec2(10 + 60 * i, 10)])
        b.build(insert=Vec2(30 + 20 * i, 30))
    msp.add_circle((10, 10), 3)
    msp.add_circle((70, 10), 3)


def table(msp):
    t = eztable.Table((0, 40), 4, 3)
    t.new_cell_style('head', textcolor=1, textheight=0.6, bgcolor=None)
    t.new_cell_style('body', textcolor=5, textheight=0.5, bgcolor=None)
    for col, name in enumerate(('Part', 'Count', 'Note')):
        t.text_cell(0, col, name, style='head')
    for row in range(1, 4):
        t.text_cell(row, 0, 'P-%d' % row, style='body')
        t.text_cell(row, 1, str(row * 4), style='body')
        t.text_cell(row, 2, 'ok', style='body')
    t.set_col_width(0, 8)
    t.set_col_width(2, 6)
    t.render(msp)


def hatches(msp):
    solid = msp.add_hatch(color=2)
    solid.paths.add_polyline_path([(0, 0), (30, 0), (30, 20), (0, 20)], is_closed=True)
    for i, (name, scale, angle) in enumerate((('ANSI31', 1.0, 0), ('ANSI37', 1.0, 0), ('BRICK', 0.5, 0),
                                              ('ANSI31', 2.0, 45))):
        h = msp.add_hatch(color=i + 3)
        h.set_pattern_fill(name, scale=scale, angle=angle)
        x = 35 + 35 * i
        h.paths.add_polyline_path([(x, 0), (x + 30, 0), (x + 30, 20), (x, 20)], is_closed=True)
        msp.add_lwpolyline([(x, 0), (x + 30, 0), (x + 30, 20), (x, 20)], close=True)
    ring = msp.add_hatch(color=1)
    ring.paths.add_polyline_path([(0, 30), (60, 30), (60, 60), (0, 60)], is_closed=True)
    ring.paths.add_polyline_path([(20, 40), (40, 40), (40, 50), (20, 50)], is_closed=True)


def hatch_gaps(msp):
    """Hatches as other programs leave them: loops that stop 0.675 short of
    their start (lines, a polyline without its closed flag), and a pattern
    in a small hatch of a plane seen from below (extrusion 0, 0, -1)."""
    edges = msp.add_hatch(color=1)
    path = edges.paths.add_edge_path()
    for a, b in (((0, 0), (30, 0)), ((30, 0), (30, 20)), ((30, 20), (0, 20)), ((0, 20), (0, 0.675))):
        path.add_line(a, b)
    loose = msp.add_hatch(color=3)
    loose.paths.add_polyline_path([(35, 0), (65, 0), (65, 20), (35, 20), (35, 0.675)], is_closed=False)
    below = msp.add_hatch(color=5, dxfattribs={'extrusion': (0, 0, -1)})
    below.set_pattern_fill('ANSI31', color=5, scale=0.5)
    below.paths.add_polyline_path([(-70, 0), (-75, 0), (-75, 5), (-70, 5)], is_closed=True)
    msp.add_lwpolyline([(70, 0), (75, 0), (75, 5), (70, 5)], close=True)


def quoted_texts(msp):
    """Texts holding quotes, backslashes and commas: a multileader of an inch
    mark, one-line and paragraph texts, and the same on a layer that is
    off."""
    msp.doc.layers.add('OFF', color=1).off()
    for layer, x in (('0', 0), ('OFF', 60)):
        b = msp.add_multileader_mtext('Standard', dxfattribs={'layer': layer})
        b.set_content('Door 3\'-6" wide, "A"', char_height=2.5)
        b.add_leader_line(mleader.ConnectionSide.left, [Vec2(x, 0)])
        b.build(insert=Vec2(x + 10, 10))
        msp.add_text('Shelf 2\'-0" "B", C:\\', dxfattribs={'height': 2.5, 'layer': layer}).set_placement((x, -10))
        msp.add_mtext('Beam 12" deep, "C"', dxfattribs={'char_height': 2.5, 'insert': (x, -15), 'layer': layer})


def colours(doc, msp):
    doc.layers.add('RED', color=1)
    doc.layers.add('BLUE', color=5)
    block = doc.blocks.new('MARK')
    block.add_circle((0, 0), 3, dxfattribs={'color': 0})          # by block
    block.add_line((-4, 0), (4, 0), dxfattribs={'color': 256})     # by layer
    block.add_line((0, -4), (0, 4), dxfattribs={'color': 3})       # its own
    for i, (layer, colour) in enumerate((('RED', 256), ('BLUE', 256), ('0', 6), ('RED', 4))):
        msp.add_blockref('MARK', (12 * i, 0), dxfattribs={'layer': layer, 'color': colour})
        msp.add_line((12 * i - 4, 10), (12 * i + 4, 10), dxfattribs={'layer': layer, 'color': colour})
    msp.add_circle((20, 25), 6, dxfattribs={'true_color': ezdxf.rgb2int((200, 100, 0))})


def linetypes(msp):
    for i, name in enumerate(('DASHED', 'DASHDOT', 'CENTER', 'DOT', 'HIDDEN', 'PHANTOM', 'CONTINUOUS')):
        msp.add_line((0, 5 * i), (80, 5 * i), dxfattribs={'linetype': name, 'ltscale': 2})
    msp.add_circle((100, 15), 12, dxfattribs={'linetype': 'DASHED', 'ltscale': 2})


def layers(doc, msp):
    doc.layers.add('SHOWN', color=1)
    doc.layers.add('OFF', color=3).off()
    doc.layers.add('FROZEN', color=4).freeze()
    for i, layer in enumerate(('SHOWN', 'OFF', 'FROZEN', 'SHOWN')):
        msp.add_line((0, 10 * i), (50, 10 * i + 5), dxfattribs={'layer': layer})
        msp.add_circle((70, 10 * i), 4, dxfattribs={'layer': layer})
    msp.add_text('on layer SHOWN', dxfattribs={'layer': 'SHOWN', 'height': 3}).set_placement((0, 40))
    msp.add_text('on layer OFF', dxfattribs={'layer': 'OFF', 'height': 3}).set_placement((30, 50))


def everything(doc, msp, breaks=False):
    for x, y, part in ((0, 0, texts), (120, 0, mtexts), (0, 80, leaders), (120, 80, hatches),
                       (0, 160, linetypes), (140, 160, table)):
        block = doc.blocks.new('PART_%d_%d' % (x, y))
        part(block)
        msp.add_blockref(block.name, (x, y))
    chinese(msp, breaks)
    colours(doc, msp)
    layers(doc, msp)


def drawing(version='R2010', encoding=None):
    doc = ezdxf.new(version, setup=True)
    if encoding:
        # Before release 2007 texts are kept in the code page the header
        # names: 'gbk' is written as ANSI_936, as a Chinese CAD program does.
        doc.encoding = encoding
    return doc, doc.modelspace()


def made(breaks=False):
    """The drawings by name; with `breaks`, only those with a Chinese
    paragraph, its line breaks written out."""
    out = {}
    if not breaks:
        for name, part in (('texts', texts), ('mtexts', mtexts), ('leaders', leaders), ('table', table),
                           ('hatches', hatches), ('linetypes', linetypes), ('hatch_gaps', hatch_gaps),
                           ('quoted_texts', quoted_texts)):
            doc, msp = drawing()
            part(msp)
            out[name] = doc
        out['proxies'] = proxies()
        out['custom_texts'] = custom_texts()
        out['title_block_r2018'] = title_block()
        out.update(geometry.drawings())
        out.update(dimensions.drawings())
    doc, msp = drawing('R2000', 'gbk')
    chinese(msp, breaks)
    out['chinese_gbk'] = doc
    doc, msp = drawing()
    safety_notes(msp, breaks)
    out['safety_notes'] = doc
    doc, msp = drawing()
    chinese(msp, breaks)
    out['chinese_utf8'] = doc
    out.update(textplacement.twins(drawing) if breaks else textplacement.made(drawing))
    parts = (('everything', everything),) if breaks else (('colours', colours), ('layers', layers),
                                                          ('everything', everything))
    for name, part in parts:
        doc, msp = drawing()
        if part is everything:
            part(doc, msp, breaks)
        else:
            part(doc, msp)
        out[name] = doc
    return out


def save(drawings, folder):
    os.makedirs(folder, exist_ok=True)
    for name, doc in drawings.items():
        doc.saveas(os.path.join(folder, name + '.dxf'), fmt='asc')
        doc.saveas(os.path.join(folder, name + '_binary.dxf'), fmt='bin')


def main(folder):
    save({**made(), **paragraphs.made()}, folder)
    save(paragraphs.by_eye(), os.path.join(folder, 'byeye'))
    save({**made(breaks=True), **dimensions.references()}, os.path.join(folder, 'reference'))


if __name__ == '__main__':
    main(sys.argv[1])
