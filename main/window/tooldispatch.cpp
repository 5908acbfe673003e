// Which command each key of the tool bar and of the right-click menu runs.
// A tool key runs the Click handler of a menu item; the popup keys for the
// clipboard, attributes, own program, conversion and selection have an
// action of their own and run under their own key. Keys not listed do
// nothing.

#include "main/window/maintools.h"

namespace sketra {

namespace {

struct Route {
    const char *tool;
    const char *command;
};

// clang-format off
constexpr Route Routes[] = {
    // tool bar
    {"tbrOpenCadR2007",    "mnuOpenCadR2007"},
    {"tbrOpenCadR2006",    "mnuOpenCadR2006"},
    {"tbrOpenCadR2005",    "mnuOpenCadR2005"},
    {"tbrOpenCadR2004",    "mnuOpenCadR2004"},
    {"tbrOpenCadR2002",    "mnuOpenCadR2002"},
    {"tbrOpenCadR2000",    "mnuOpenCadR2000"},
    {"tbrOpenCadR14",      "mnuOpenCadR14"},
    {"tbrInsertBlock2007", "mnuInsertBlock2007"},
    {"tbrInsertBlock2006", "mnuInsertBlock2006"},
    {"tbrInsertBlock2005", "mnuInsertBlock2005"},
    {"tbrInsertBlock2004", "mnuInsertBlock2004"},
    {"tbrInsertBlock2002", "mnuInsertBlock2002"},
    {"tbrInsertBlock2000", "mnuInsertBlock2000"},
    {"tbrSee",             "mnuSee"},
    {"tbrViewThumb",       "mnuViewThumb"},
    {"tbrViewList",        "mnuViewList"},
    {"tbrViewReport",      "mnuViewReport"},
    {"tbrFilterFile",      "mnuFilterFile"},
    {"tbrDwgFile",         "mnuDwgFile"},
    {"tbrAllFile",         "mnuAllFile"},
    {"tbrRefresh",         "mnuRefresh"},
    {"tbrProperty",        "mnuProperty"},
    {"tbrSetting",         "mnuSetting"},
    // right-click menu
    {"drpOpenCadR2007",    "mnuOpenCadR2007"},
    {"drpOpenCadR2006",    "mnuOpenCadR2006"},
    {"drpOpenCadR2005",    "mnuOpenCadR2005"},
    {"drpOpenCadR2004",    "mnuOpenCadR2004"},
    {"drpOpenCadR2002",    "mnuOpenCadR2002"},
    {"drpOpenCadR2000",    "mnuOpenCadR2000"},
    {"drpOpenCadR14",      "mnuOpenCadR14"},
    {"drpInsertBlock2007", "mnuInsertBlock2007"},
    {"drpInsertBlock2006", "mnuInsertBlock2006"},
    {"drpInsertBlock2005", "mnuInsertBlock2005"},
    {"drpInsertBlock2004", "mnuInsertBlock2004"},
    {"drpInsertBlock2002", "mnuInsertBlock2002"},
    {"drpInsertBlock2000", "mnuInsertBlock2000"},
    {"drpSee",             "mnuSee"},
    {"drpOpenProc",        "drpOpenProc"},
    {"drpChange",          "drpChange"},
    {"drpCut",             "drpCut"},
    {"drpCopy",            "drpCopy"},
    {"drpXcopy",           "drpXcopy"},
    {"drpProCopy",         "drpProCopy"},
    {"drpProPaste",        "drpProPaste"},
    {"drpCopyTo",          "drpCopyTo"},
    {"drpMoveTo",          "drpMoveTo"},
    {"drpDelete",          "drpDelete"},
    {"drpRename",          "drpRename"},
    {"drpPaste",           "drpPaste"},
    {"drpViewThumb",       "mnuViewThumb"},
    {"drpViewList",        "mnuViewList"},
    {"drpViewReport",      "mnuViewReport"},
    {"drpFilterFile",      "mnuFilterFile"},
    {"drpDwgFile",         "mnuDwgFile"},
    {"drpAllFile",         "mnuAllFile"},
    {"drpSelectAll",       "drpSelectAll"},
    {"drpRefresh",         "mnuRefresh"},
    {"drpProperty",        "mnuProperty"},
};
// clang-format on

} // namespace

QString commandOfTool(const QString &toolKey)
{
    // Keys compare case-sensitively; the first match wins.
    for (const Route &r : Routes)
        if (toolKey == QLatin1String(r.tool))
            return QString::fromLatin1(r.command);
    return {};
}

} // namespace sketra
