// SPDX-License-Identifier: MIT
#include "magickruntime.h"

#include <Magick++.h>

#include <mutex>

namespace thumbnail::converter {

namespace {

// Starts the picture converter on the first ensureStarted call: the library itself, then the
// resource limits, then the policy. Sizes are multiples of this constant, so 256 * MiB is
// 268435456. In the policy the row that refuses every coder must stay above the row that admits
// the listed ones, because the later match decides; swapped, they would refuse all formats.
constexpr MagickCore::MagickSizeType MiB = 1024 * 1024;

// Appended to the system's policy; the last rule that matches a coder wins.
constexpr char policy[] = R"(<policymap>
  <policy domain="delegate" rights="none" pattern="*"/>
  <policy domain="path" rights="none" pattern="@*"/>
  <policy domain="coder" rights="none" pattern="*"/>
  <policy domain="coder" rights="read|write" pattern="{BMP,BMP2,BMP3,DIB,GIF,GIF87,JPEG,JPG,PJPEG,TIFF,TIF,TIFF64,ICO,ICON,PNG,PNG8,PNG24,PNG32,TGA,VDA,ICB,VST,PSD,PSB,PPM,PGM,PBM,PNM,PCX,DCX,SUN,RAS,RLE,PCD,PCDS,MAC}"/>
</policymap>)";

void start()
{
    Magick::InitializeMagick(nullptr);
    Magick::ResourceLimits::memory(256 * MiB);
    Magick::ResourceLimits::map(256 * MiB);
    Magick::ResourceLimits::disk(0);
    Magick::ResourceLimits::area(64 * MiB);
    Magick::ResourceLimits::width(16384);
    Magick::ResourceLimits::height(16384);
    Magick::ResourceLimits::listLength(64);
    Magick::ResourceLimits::thread(1);
    MagickCore::ExceptionInfo *exception = MagickCore::AcquireExceptionInfo();
    MagickCore::SetMagickSecurityPolicy(policy, exception);
    MagickCore::DestroyExceptionInfo(exception);
}

} // namespace

void ensureStarted()
{
    static std::once_flag once;
    // Callers on other threads wait here until start has returned, so none meets a converter
    // without its limits. If start throws, the flag stays unset and the next call runs it again.
    std::call_once(once, start);
}

} // namespace thumbnail::converter
