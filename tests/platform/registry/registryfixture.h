// SPDX-License-Identifier: MIT
#pragma once
// A registry in a fresh folder of its own, and a flat listing of a key tree
// for comparing whole trees.

#include "platform/registry/registry.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

class RegistryTest : public ::testing::Test {
protected:
    sketra::test::TestDir dir;
    QString folder = dir.path("registry");
    reg::Registry registry{folder};

    QString userHive() const { return folder + "/user.reg"; }
    QString systemHive() const { return folder + "/system.reg"; }

    // Every key and value below `path`, one line each in enumeration order,
    // named relative to `path`.
    static QStringList listing(const reg::Registry &r, reg::Root root, const QString &path,
                               const QString &relative = {})
    {
        QStringList lines;
        for (const QString &name : r.valueNames(root, path)) {
            const reg::Value v = *r.value(root, path, name);
            lines << QString("%1 : \"%2\" = %3/%4")
                         .arg(relative, name)
                         .arg(quint32(v.type))
                         .arg(QString::fromLatin1(v.data.toHex()));
        }
        for (const QString &sub : r.subKeys(root, path)) {
            lines << relative + "\\" + sub;
            lines += listing(r, root, path + "\\" + sub, relative + "\\" + sub);
        }
        return lines;
    }

    QStringList filesInFolder() const
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
};
