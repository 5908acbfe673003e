# SPDX-License-Identifier: MIT
"""A drawing holding entities of an add-on program as proxies with their
graphics (ACAD_PROXY_ENTITY, groups 92 and 310), as an architecture add-on
leaves walls, a door and an axis mark for a CAD program that lacks it; and
one of texts of kinds that only their program draws from their data, each
carrying the graphics it was drawn with.

ezdxf cannot make a proxy entity, but it reads one and writes it back: the
drawing is made with ezdxf, the proxies are put into its text, and the whole
is read back into an ezdxf document.
"""
import io
import math
import struct

import ezdxf


def _command(kind, data):
    return struct.pack('<2L', 8 + len(data), kind) + data


def _vertex(x, y):
    return struct.pack('<3d', x, y, 0.0)


def graphics(commands):
    body = b''.join(commands)
    return struct.pack('<2L', 8 + len(body), len(commands)) + body


def colour(number):
    return _command(14, struct.pack('<L', number))


def polygon(points, filled=False):
    # Filling holds for the commands that follow until it is set again.
    return _command(20, struct.pack('<L', 1 if filled else 0)) + _command(7, struct.pack('<L', len(points)) + b''.join(_vertex(*p) for p in points))


def polyline(points):
    return _command(6, struct.pack('<L', len(points)) + b''.join(_vertex(*p) for p in points))


def circle(centre, radius):
    return _command(2, _vertex(*centre) + struct.pack('<d', radius) + struct.pack('<3d', 0, 0, 1))


def arc(centre, radius, start, sweep):
    a = math.radians(start)
    return _command(4, _vertex(*centre) + struct.pack('<d', radius) + struct.pack('<3d', 0, 0, 1)
                    + struct.pack('<3d', math.cos(a), math.sin(a), 0) + struct.pack('<d', math.radians(sweep))
                    + struct.pack('<L', 0))


def text(at, height, value):
    raw = value.encode('ascii') + b'\0'
    raw += b'\0' * (-len(raw) % 4)
    return _command(10, _vertex(*at) + struct.pack('<3d', 0, 0, 1) + struct.pack('<3d', 1, 0, 0)
                    + struct.pack('<3d', height, 1, 0) + raw)


def proxy_entity(data, layer, handle):
    tags = ['0', 'ACAD_PROXY_ENTITY', '5', handle, '330', '1F', '100', 'AcDbEntity', '8', layer,
            '100', 'AcDbProxyEntity', '90', '498', '91', '500', '92', str(len(data))]
    for i in range(0, len(data), 127):
        tags += ['310', data[i:i + 127].hex().upper()]
    tags += ['93', '32', '310', '00000000', '94', '0', '95', '28', '70', '0']
    return ''.join('%3s\n%s\n' % (code, value) for code, value in zip(tags[::2], tags[1::2]))


def wall(x0, y0, x1, y1, thickness):
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * thickness / 2, dx / length * thickness / 2
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


def proxies():
    doc = ezdxf.new('R2010', setup=True)
    doc.layers.add('A-WALL', color=1)
    doc.layers.add('A-DOOR', color=3)
    doc.layers.add('A-AXIS', color=5)
    msp = doc.modelspace()
    msp.add_line((-20, -20), (120, -20))
    walls = graphics([polygon(wall(0, 0, 100, 0, 4), filled=True), polygon(wall(0, 0, 0, 60, 4)),
                      polygon(wall(100, 0, 100, 60, 4))])
    door = graphics([polyline([(40, 0), (40, 30)]), arc((40, 0), 30, 0, 90), colour(2),
                     polyline([(40, 0), (70, 0)])])
    axis = graphics([circle((0, 80), 5), text((-2, 78), 4, 'A'), polyline([(0, 60), (0, 75)])])
    stream = io.StringIO()
    doc.write(stream)
    entities = (proxy_entity(walls, 'A-WALL', 'F001') + proxy_entity(door, 'A-DOOR', 'F002')
                + proxy_entity(axis, 'A-AXIS', 'F003'))
    written = stream.getvalue()
    at = written.index('ENDSEC', written.index('ENTITIES'))
    at = written.rindex('\n', 0, written.rindex('\n', 0, at)) + 1  # the "  0" before it
    return ezdxf.read(io.StringIO(written[:at] + entities + written[at:]))



def _text_along(at, direction, height, value):
    raw = value.encode('ascii') + b'\0'
    raw += b'\0' * (-len(raw) % 4)
    return _command(10, _vertex(*at) + struct.pack('<3d', 0, 0, 1) + struct.pack('<3d', direction[0], direction[1], 0)
                    + struct.pack('<3d', height, 1, 0) + raw)


def entity_with_graphics(kind, data, layer, handle, own):
    """An entity of a kind CAD programs draw from their own data, carrying
    the graphics it was last drawn with in its common part (92 and 310),
    then its own groups `own`."""
    tags = ['0', kind, '5', handle, '330', '1F', '100', 'AcDbEntity', '8', layer, '92', str(len(data))]
    for i in range(0, len(data), 127):
        tags += ['310', data[i:i + 127].hex().upper()]
    tags += own
    return ''.join('%3s\n%s\n' % (code, value) for code, value in zip(tags[::2], tags[1::2]))


def custom_texts():
    """Texts of the Express Tools as AutoCAD leaves them in a DXF: a text
    along an arc (ARCALIGNEDTEXT) and a text of a script's result (RTEXT),
    each with the graphics it was drawn with."""
    doc = ezdxf.new('R2010', setup=True)
    msp = doc.modelspace()
    msp.add_arc((0, 0), 50, 30, 150)
    letters = 'ARC TEXT'
    along = []
    for i, letter in enumerate(letters):
        a = math.radians(135 - i * 90 / (len(letters) - 1))
        along.append(_text_along((55 * math.cos(a), 55 * math.sin(a)), (math.sin(a), -math.cos(a)), 8, letter))
    arc_text = graphics(along)
    rtext = graphics([text((-40, -30), 10, 'RTEXT 2024')])
    stream = io.StringIO()
    doc.write(stream)
    arc_own = ['100', 'AcDbArcAlignedText', '1', letters, '2', 'Arial', '3', '', '7', 'STANDARD',
               '10', '0', '20', '0', '30', '0', '40', '55', '41', '8', '42', '1', '43', '0', '44', '0', '45', '0',
               '46', '0', '50', '2.356', '51', '0.785', '70', '0', '71', '1', '72', '1', '73', '0', '74', '0',
               '75', '0', '76', '0', '77', '0', '78', '0', '79', '0', '90', '0', '91', '0', '280', '0']
    rtext_own = ['100', 'RText', '10', '-40', '20', '-30', '30', '0', '40', '10', '7', 'STANDARD', '70', '0',
                 '1', 'RTEXT 2024']
    entities = (entity_with_graphics('ARCALIGNEDTEXT', arc_text, '0', 'F010', arc_own)
                + entity_with_graphics('RTEXT', rtext, '0', 'F011', rtext_own))
    written = stream.getvalue()
    at = written.index('ENDSEC', written.index('ENTITIES'))
    at = written.rindex('\n', 0, written.rindex('\n', 0, at)) + 1  # the "  0" before it
    return ezdxf.read(io.StringIO(written[:at] + entities + written[at:]))
