# SPDX-License-Identifier: MIT
"""A title block whose values are attributes, as the DWG converter writes a
drawing saved by release 2018 or later: each attribute ends with a part of
its own ("AcDbXrecord", 280 and 70 1), whose 70 is no flag of the
attribute's.

ezdxf writes the attributes; the part is put into its text after each
attribute's own groups, and the whole is read back into an ezdxf document.
"""
import io

import ezdxf
from ezdxf.enums import TextEntityAlignment

CELLS = (('NUMBER', 'DWG-2018-07', (0, 0)), ('SCALE', '1:100', (60, 0)), ('DRAWN', 'LI', (0, 12)),
         ('DATE', '2018-07-01', (60, 12)))


def title_block():
    doc = ezdxf.new('R2018', setup=True)
    block = doc.blocks.new('TITLE')
    block.add_lwpolyline([(0, 0), (120, 0), (120, 24), (0, 24)], close=True)
    block.add_line((60, 0), (60, 24))
    block.add_line((0, 12), (120, 12))
    for tag, _, (x, y) in CELLS:
        block.add_attdef(tag, (x + 30, y + 6), dxfattribs={'height': 5}).set_placement(
            (x + 30, y + 6), align=TextEntityAlignment.MIDDLE_CENTER)
    msp = doc.modelspace()
    insert = msp.add_blockref('TITLE', (10, 10))
    insert.add_auto_attribs({tag: value for tag, value, _ in CELLS})
    msp.add_line((0, 0), (140, 0))
    stream = io.StringIO()
    doc.write(stream)
    lines = stream.getvalue().splitlines()
    # Before the group 0 that follows each attribute, the converter's last
    # part.
    out, in_attribute = [], False
    for code, value in zip(lines[::2], lines[1::2]):
        if code.strip() == '0':
            if in_attribute:
                out += ['100', 'AcDbXrecord', '280', '0', ' 70', '1']
            in_attribute = value == 'ATTRIB'
        out += [code, value]
    written = '\n'.join(out) + '\n'
    assert written.count('AcDbXrecord') == len(CELLS)
    return ezdxf.read(io.StringIO(written))
