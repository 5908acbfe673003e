// SPDX-License-Identifier: MIT
// makeframe OUTPUT — draws the frame that is put under every thumbnail and
// writes it as a 100 × 100 pixel, 24-bit BMP.
//
// The thumbnail covers the middle 80 × 80 pixels (it is placed at 10, 10 on
// a frame of its side + 20), so what shows is the ten-pixel border: a mat
// that lightens towards the picture, a thin outline and a soft shadow along
// the right and bottom edges, like a print laid on a sheet.
//
// BMP layout written here (all numbers little-endian):
//   offset size  field
//   0      2     "BM"
//   2      4     file size: 54 + 100 × 300
//   6      4     reserved, 0
//   10     4     offset of the pixels: 54
//   14     4     header size: 40
//   18     4     width: 100
//   22     4     height: 100 (positive: the bottom row comes first)
//   26     2     planes: 1
//   28     2     bits per pixel: 24
//   30     4     compression: 0 (none)
//   34     4     size of the pixels: 30000
//   38     4     horizontal resolution: 3780 pixels a metre (96 dpi)
//   42     4     vertical resolution: 3780
//   46     4     colours used: 0
//   50     4     important colours: 0
//   54     …     rows of 100 pixels, blue-green-red; 300 bytes, no padding

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Side = 100;
constexpr int Border = 10;
constexpr int RowBytes = Side * 3;

struct Rgb {
    int r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t)
{
    auto m = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

Rgb pixel(int x, int y)
{
    const Rgb sheet{0xff, 0xff, 0xff};
    const Rgb outline{0x8a, 0x93, 0x9e};
    const Rgb matOuter{0xd9, 0xe0, 0xe8};
    const Rgb matInner{0xf8, 0xfa, 0xfc};
    const Rgb shadow{0xb4, 0xbb, 0xc4};

    // The shadow: two pixels along the right and bottom, offset by two.
    const bool inShadowCol = x >= Side - 2 && y >= 2;
    const bool inShadowRow = y >= Side - 2 && x >= 2;
    if (inShadowCol || inShadowRow)
        return mix(shadow, sheet, (std::max(x, y) - (Side - 2)) / 2.0);
    const int last = Side - 3; // the frame proper ends before the shadow
    if (x > last || y > last)
        return sheet;
    if (x == 0 || y == 0 || x == last || y == last)
        return outline;
    // Distance into the mat, 1 at the outline to Border at the picture.
    const int d = std::min({x, y, last - x, last - y});
    if (d >= Border)
        return matInner;
    Rgb c = mix(matOuter, matInner, (d - 1) / double(Border - 1));
    // A hairline just inside the outline catches the light.
    if (d == 1)
        c = mix(c, sheet, 0.6);
    return c;
}

void put16(std::vector<std::uint8_t> &out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put32(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeframe OUTPUT.bmp\n");
        return 1;
    }
    std::vector<std::uint8_t> bmp;
    bmp.reserve(54 + Side * RowBytes);
    bmp.push_back('B');
    bmp.push_back('M');
    put32(bmp, 54 + Side * RowBytes);
    put32(bmp, 0);
    put32(bmp, 54);
    put32(bmp, 40);
    put32(bmp, Side);
    put32(bmp, Side);
    put16(bmp, 1);
    put16(bmp, 24);
    put32(bmp, 0);
    put32(bmp, Side * RowBytes);
    put32(bmp, 3780);
    put32(bmp, 3780);
    put32(bmp, 0);
    put32(bmp, 0);
    for (int y = Side - 1; y >= 0; --y) {
        for (int x = 0; x < Side; ++x) {
            const Rgb c = pixel(x, y);
            bmp.push_back(std::uint8_t(c.b));
            bmp.push_back(std::uint8_t(c.g));
            bmp.push_back(std::uint8_t(c.r));
        }
    }
    // Written under a temporary name and renamed, so a failed run never
    // leaves a half frame that looks whole.
    const std::string part = std::string(argv[1]) + ".part";
    std::FILE *f = std::fopen(part.c_str(), "wb");
    if (!f) {
        std::perror(part.c_str());
        return 1;
    }
    const bool written = std::fwrite(bmp.data(), 1, bmp.size(), f) == bmp.size();
    if (std::fclose(f) != 0 || !written || std::rename(part.c_str(), argv[1]) != 0) {
        std::perror(argv[1]);
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}
