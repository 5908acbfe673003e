// SPDX-License-Identifier: MIT
#include "dialogerrortext.h"

namespace brantel {

namespace {

// Turns a numeric common-dialog error code into the message a caller reads. A constant table pairs
// each code with one text, and dialogErrorText walks it from the top, returning the first row
// whose code is equal, or one fixed text when no row matches. Nothing is cached or changed between
// calls, so they may come in any order. The rows are grouped by the leading hex digit for the
// reader only, since the scan does not depend on that order. Each code must stay unique, because a
// second row with the same code would never be reached.
struct ErrorText {
    // Signed, because the table also has a row for -1 beside the positive codes. That row matches
    // -1 exactly and does not stand for negative codes in general: -2 gets the fallback text.
    qint32 code;
    // Points to a literal with static lifetime, which lets the whole table be constexpr. It has to
    // end in a NUL, since the lookup converts it without passing a length. A text may hold its own
    // "\r\n" breaks, as the one for 0x100C does, so callers cannot count on a single line.
    const char16_t *text;
};

// clang-format off
constexpr ErrorText kTexts[] = {
    {0x0000, u""},
    {0x1000, u""},
    {0x2000, u""},
    {0x3000, u""},
    {0x4000, u""},
    {0x5000, u""},
    {-1,     u"通用对话框不能被创建。"},
    {0x0001, u"公共对话框初始化结构旧 IStructSize 成无效成员。"},                                   // CDERR_STRUCTSIZE
    {0x0002, u"公共对话框函数在初始化过程中失败，当没有足够内存时此错误出现。"},                     // CDERR_INITIALIZATION
    {0x0003, u"在对应的公共对话框初始化结构 Flag 成员中设置 ENABLETEMPLATE 标志，但是在提供相应的模板时出错。"}, // CDERR_NOTEMPLATE
    {0x0004, u"在对应的公共对话框初始化结构Flags成员中设置ENABLETEMPLATE标志，但是在提供相应的事例句柄时出错。"}, // CDERR_NOHINSTANCE
    {0x0005, u"公共对话框函数没能调出指定的串。"},                                                 // CDERR_LOADSTRFAILURE
    {0x0006, u"公共对话框函数没能找到指定资源。"},                                                 // CDERR_FINDRESFAILURE
    {0x0007, u"公共对话框函数没能调出指定的资源。"},                                               // CDERR_LOADRESFAILURE
    {0x0008, u"公共对话框函数没能销定指定的资源。"},                                               // CDERR_LOCKRESFAILURE
    {0x0009, u"公共对话框函数不能为内部结构分配内存。"},                                           // CDERR_MEMALLOCFAILURE
    {0x000A, u"The common dialog box function was unable to lock the memory associated with a handle."}, // CDERR_MEMLOCKFAILURE
    {0x000B, u"在对应的公共对话框初始化结构Flags成员中设置ENABLEHOOK标志，但是在提供相应的挂钩程序指针时出错。"}, // CDERR_NOHOOK
    {0x000C, u"当 RegisterWindowMessage 函数被公共对话框函数调用时，该函数返回错误代码。"},         // CDERR_REGISTERMSGFAIL
    {0x1001, u"PrintDlg 函数在装载所需要的资源时出错。"},                                          // PDERR_SETUPFAILURE
    {0x1002, u"PrintDlg 函数在分析 WIN.INI 文件中的 [devces] 部分的字符串时出错。"},               // PDERR_PARSEFAILURE
    {0x1003, u"RETURNDEFAULT 标志被指定在 PRINTDLG 结构的 Flags 成员中，但 hDevMode 或 hDevNames 成员不是 NULL。"}, // PDERR_RETDEFFAILURE
    {0x1004, u"PrinDlg函数不能为指定的打印机装备设备驱动器。"},                                    // PDERR_LOADDRVFAILURE
    {0x1005, u"打印机驱动程序不能初始化一个DEVMODE结构。"},                                        // PDERR_GETDEVMODEFAIL
    {0x1006, u"PrintDlg 函数不能初始化，并且没有更多的错误代码来描述此错误。"},                     // PDERR_INITFAILURE
    {0x1007, u"未发现打印机驱动程序。"},                                                           // PDERR_NODEVICES
    {0x1008, u"不存在缺省打印机。"},                                                               // PDERR_NODEFAULTPRN
    {0x1009, u"OEVMOOE 和 DEVNAMFS 结构中的数据描述了两种不同的打印机。"},                         // PDERR_DNDMMISMATCH
    {0x100A, u"当 PrintDlg 函数想创建一个信息表时出错。"},                                         // PDERR_CREATEICFAILURE
    {0x100B, u"WIN.INI 文件的 [device] 部分不包含所请求打印机的入口。"},                           // PDERR_PRINTERNOTFOUND
    {0x100C, u"利用在 DEVNAMES 结构中 wDefault 成员指定的 DN_DEFAULTPRN 标志，可以调用 PrintDlg 函数。但是被另外一个结构成员描述的打印机与当前缺省的打印机不匹配。（此错误发生在储存 DEVNAMES 结构和用户利用控制面板改变缺省打印机时）。\r\n\r\n"
             u"要使用 DEVNAMES 结构所描述的缺省打印机，必须清空 DN_DEFAULTPRN 标志并且要再一次调用 PrintDlg。\r\n\r\n"
             u"要使用缺省打印机，必须用 NULL 取代 DEVNAMES 结构俐 DEVMODE 结构，如果此结构存在的话），并且要再一次调用PrintDlg函数。"}, // PDERR_DEFAULTDIFFERENT
    {0x2001, u"不存在字体。"},                                                                     // CFERR_NOFONTS
    {0x2002, u"CHOOSEFONT 结构中的 nSizeMax 成员所给定的大小小于 nSizeMin 成员给定的大小。"},      // CFERR_MAXLESSTHANMIN
    {0x3001, u"由于没有足够内存，在对列表框分类时出错。"},                                         // FNERR_SUBCLASSFAILURE
    {0x3002, u"文件名无效。"},                                                                     // FNERR_INVALIDFILENAME
    {0x3003, u"由 OPENFILENAME 结构的 lpstrFile 成员指向的缓冲区对由用户指定的文件名来说太小。"}, // FNERR_BUFFERTOOSMALL
    {0x4001, u"结构 FINDREPLACE 中的一个成员指向一个无效的缓冲区。"},                              // FRERR_BUFFERLENGTHZERO
};
// clang-format on

} // namespace

// For example, 0x3002 gives "文件名无效。", while 0x3004 has no row and gives the fallback.
QString dialogErrorText(qint32 code)
{
    // Compares the full code, never its group: 0x1001 does not fall back to the row of 0x1000.
    for (const ErrorText &e : kTexts)
        if (e.code == code)
            return QString::fromUtf16(e.text);
    return QStringLiteral("未知错误...");
}

} // namespace brantel
