// SPDX-License-Identifier: MIT
// bench_thumbnailone IN OUT: one 80 × 80 BMP thumbnail of IN written to
// OUT, as the thumbnail control makes it, then the process ends; exit 0
// when it was written. The process the benchmarks set beside
// `vipsthumbnail`: our start-up and our work, nothing else.

#include "thumbnail/pipeline/thumbnailer.h"

#include "platform/filenames/filenames.h"

#include "platform/com/error.h"

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    thumbnail::LastError last;
    thumbnail::Thumbnailer thumbnailer(last);
    try {
        return thumbnailer.getThumbNail(filenames::toText(argv[1]), filenames::toText(argv[2]), 80, 80, 0) ? 0 : 1;
    } catch (const com::Error &) {
        return 1;
    }
}
