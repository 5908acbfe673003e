// SPDX-License-Identifier: MIT
#pragma once
// GIO, loaded the first time the program asks the desktop something (a
// file's type, the programs for it, the trash, a move) rather than linked:
// it and the libraries it brings (GObject, GModule, libffi, libmount,
// libblkid, libselinux) would cost every start some milliseconds for what
// most sessions never ask. Only these functions are looked up, by GIO's
// own declarations; GIO's macros that call a function (G_IO_ERROR) are
// not used, their function is.

#include "platform/dynamic/functiontable.h"

#include <gio/gio.h>

namespace gio {

#define SKETRA_GIO_FUNCTIONS(X)                                                                                      \
    X(g_object_unref)                                                                                                  \
    X(g_error_free)                                                                                                    \
    X(g_error_matches)                                                                                                 \
    X(g_io_error_quark)                                                                                                \
    X(g_list_free_full)                                                                                                \
    X(g_file_new_for_path)                                                                                             \
    X(g_file_query_info)                                                                                               \
    X(g_file_info_get_content_type)                                                                                    \
    X(g_file_trash)                                                                                                    \
    X(g_file_delete)                                                                                                   \
    X(g_file_move)                                                                                                     \
    X(g_app_info_get_default_for_type)                                                                                 \
    X(g_app_info_get_all_for_type)                                                                                     \
    X(g_app_info_get_all)                                                                                              \
    X(g_app_info_get_id)                                                                                               \
    X(g_app_info_get_name)                                                                                             \
    X(g_app_info_should_show)                                                                                          \
    X(g_app_info_launch)                                                                                               \
    X(g_app_info_launch_default_for_uri)

SKETRA_FUNCTION_TABLE(Gio, SKETRA_GIO_FUNCTIONS)

// GIO's functions, loaded with the first call; nullptr when GIO is not
// there (then nothing can be asked of the desktop).
const Gio *api();

} // namespace gio
