// SPDX-License-Identifier: MIT
#include "output.h"

#include <QByteArray>

#include <dlfcn.h>

namespace media {

namespace {

// Where no module could be loaded: nothing is heard, as without a device.
class SilentOutput final : public Output {
public:
    void playWave(const QString &, quint32) override {}
    void playVideo(const QString &, bool) override {}
    void tone(qint32, qint32) override {}
};

// The folder of the library (or program) this code was linked into.
QByteArray ownFolder()
{
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<const void *>(&systemOutput), &info) || !info.dli_fname)
        return {};
    QByteArray path(info.dli_fname);
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash + 1);
}

Output *loadModule()
{
    const QByteArray folder = ownFolder();
    if (folder.isEmpty())
        return nullptr;
    // Never unloaded: Qt Multimedia keeps its backend for the process.
    void *module = ::dlopen((folder + ModuleFile).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    auto *entry = reinterpret_cast<ModuleEntryFunction *>(::dlsym(module, ModuleEntry));
    return entry ? entry() : nullptr;
}

} // namespace

std::shared_ptr<Output> systemOutput()
{
    // One for the process: a new sound stops the one before, whoever asked.
    static const std::shared_ptr<Output> output = [] {
        Output *loaded = loadModule();
        return loaded ? std::shared_ptr<Output>(loaded) : std::shared_ptr<Output>(std::make_shared<SilentOutput>());
    }();
    return output;
}

} // namespace media
