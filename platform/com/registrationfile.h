// SPDX-License-Identifier: MIT
#pragma once
// A library's registration written down by the build, so that a program can
// register the library without loading it (a library can link dozens of
// others, each costing its start-up time).
//
// The file lies beside the library as "<library>.reg": the registry text of
// everything the library's DllRegisterServer writes, with the library's
// path, folder and stamp left open, and the build id of the library it was
// made from:
//
//   Windows Registry Editor Version 5.00
//   ; build id 20bc7164d50ea44e896cf656231ae20ee78ddb85
//
//   [HKEY_CLASSES_ROOT\CLSID\{…}\InprocServer32]
//   @="@LIBRARY@"
//   …
//
// It is used only for the very build it describes: a library with another
// build id (or none) is registered by loading it, as without the file.

#include "hresult.h"
#include "typelib.h"

#include "platform/registry/changes.h"

#include <QByteArray>
#include <QString>

namespace com::server {

inline constexpr char RegistrationFileSuffix[] = ".reg";

// The file's text for `lib`, made from the library whose build id is `buildId`.
QByteArray registrationFile(const TypeLibInfo &lib, const QByteArray &buildId);

enum class FileRegistration {
    Registered,
    NotUsable, // no file, or not this library's: register by loading it
    Failed,    // the registry could not be written
};

// Adds to `changes` the registration of the library at `path` (absolute)
// from its registration file, without loading the library; false, and
// `changes` as it was, when the file is missing or not this library's.
// Several libraries' registrations may go into one set of changes, one
// rewrite of the registry.
bool addRegistrationFromFile(reg::Changes &changes, const QString &path);

// Registers the library at `path` (absolute) from its registration file,
// all in one rewrite of the registry, without loading the library.
FileRegistration registerFromFile(const QString &path);

} // namespace com::server
