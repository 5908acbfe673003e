// SPDX-License-Identifier: MIT
#include "magickmodule.h"

#include <dlfcn.h>

namespace thumbnail::converter {

namespace {

QByteArray ownFolder()
{
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<const void *>(&magick), &info) || !info.dli_fname)
        return {};
    const QByteArray path(info.dli_fname);
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash + 1);
}

const MagickFunctions *load()
{
    const QByteArray folder = ownFolder();
    if (folder.isEmpty())
        return nullptr;
    // Never unloaded: the converter keeps its coders and caches for the
    // life of the process.
    void *module = ::dlopen((folder + MagickModuleFile).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    auto *entry = reinterpret_cast<MagickModuleEntryFunction *>(::dlsym(module, MagickModuleEntry));
    return entry ? entry() : nullptr;
}

} // namespace

const MagickFunctions *magick()
{
    static const MagickFunctions *const functions = load();
    return functions;
}

} // namespace thumbnail::converter
