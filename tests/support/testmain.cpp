// SPDX-License-Identifier: MIT
// Test entry point. Before anything else runs, every per-user folder and the
// temporary folder are pointed into a fresh folder of this run, so tests never
// read or write the real home, settings or registry.

#include <gtest/gtest.h>

#ifdef SKETRA_GUI_TESTS
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <QByteArray>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <sys/stat.h>

namespace {

std::string makeRunRoot()
{
    const char *base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/sketra-test-XXXXXX";
    if (!mkdtemp(tmpl.data()))
        std::abort();
    for (const char *sub : {"/config", "/data", "/cache", "/runtime", "/tmp", "/home"}) {
        const std::string p = tmpl + sub;
        mkdir(p.c_str(), 0700);
    }
    setenv("SKETRA_TEST_ROOT", tmpl.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tmpl + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (tmpl + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (tmpl + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (tmpl + "/runtime").c_str(), 1);
    setenv("TMPDIR", (tmpl + "/tmp").c_str(), 1);
    setenv("HOME", (tmpl + "/home").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return tmpl;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string root = makeRunRoot();
#ifdef SKETRA_GUI_TESTS
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    // By bytes: tests make names that are not UTF-8, which Qt cannot name.
    std::error_code ignored;
    if (!std::getenv("SKETRA_KEEP_TEST_ROOT"))
        std::filesystem::remove_all(root, ignored);
    return rc;
}
