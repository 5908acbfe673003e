// SPDX-License-Identifier: MIT
#pragma once
// The picture converter (ImageMagick's Magick++), started once per process
// and held on a short leash:
//
// - resource limits: a picture may take so much memory and so many pixels,
//   and never spills to disk, so a lying header fails quickly;
// - one thread: the control works on its host's user-interface thread;
// - a policy of its own on top of the system's: only the picture coders the
//   control names may read or write, no delegate program is ever started,
//   no "@file" indirection is followed. Scripted and vector formats (MVG,
//   MSL, SVG, URL, TEXT…) are thereby refused even if asked for.
//
// Callers always name the coder themselves (the image's "magick") and hand
// the converter bytes, never a file name it could interpret.

namespace thumbnail::converter {

void ensureStarted();

} // namespace thumbnail::converter
