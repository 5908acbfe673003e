// SPDX-License-Identifier: MIT
#pragma once
// CorelDRAW drawings made byte by byte: RIFF chunks with their pad bytes,
// a drawing's RIFF form and the "DISP" preview chunk.

#include <QByteArray>
#include <QImage>

namespace sketra::test::cdr {

// One chunk: identifier, 32-bit size, data and, for an odd size, a pad byte.
// `claimedSize` overrides the size written.
QByteArray chunk(const QByteArray &id, const QByteArray &data, qint64 claimedSize = -1);

// A RIFF chunk of the form (e.g. "CDR9") around the chunks.
QByteArray riff(const QByteArray &form, const QByteArray &chunks, qint64 claimedSize = -1);

// A "DISP" chunk of the preview type around a picture.
QByteArray disp(const QByteArray &picture, quint32 type = 8);

// A drawing of form "CDR9": a small odd-sized chunk, the preview of the
// picture (a packed bitmap of that depth), and a chunk after it.
QByteArray drawing(const QImage &picture, int bitsPerPixel = 8);

} // namespace sketra::test::cdr
