// SPDX-License-Identifier: MIT
// A label's style string as GDAL writes it, mended where its text broke it.

#include "ddvue/dxf/labelstyle.h"

#include <gtest/gtest.h>

namespace {

TEST(LabelStyle, TheTextRunsToTheLastQuoteAndIsEscapedForOgr)
{
    struct Case {
        const char *name;
        const char *given;
        // True means a backslash already stands before each quote of the text; with false, as for
        // 3'-6", the quote arrives bare and must gain one.
        bool quotesEscaped;
        const char *mended;
    };
    // The q delimiter is needed because one label holds )" inside its text, which would end a
    // plain raw string early. In that row the quote after x is text too, since a later one follows
    // the bracket.
    const Case cases[] = {
        {"no label", "PEN(c:#ff0000)", true, "PEN(c:#ff0000)"},
        {"a plain text", R"q(LABEL(f:"Arial",t:"plain",p:1,s:2g,c:#000000))q", true,
         R"q(LABEL(f:"Arial",t:"plain",p:1,s:2g,c:#000000))q"},
        {"a text's escaped quote", R"q(LABEL(f:"Arial",t:"3'-6\"",p:1,s:2g,c:#000000))q", true,
         R"q(LABEL(f:"Arial",t:"3'-6\"",p:1,s:2g,c:#000000))q"},
        {"a multileader's quote", R"q(LABEL(f:"Arial",t:"3'-6"",p:7,s:2g,c:#00000000))q", false,
         R"q(LABEL(f:"Arial",t:"3'-6\"",p:7,s:2g,c:#00000000))q"},
        {"a trailing backslash", R"q(LABEL(f:"Arial",t:"C:\",p:1,s:2g,c:#000000))q", true,
         R"q(LABEL(f:"Arial",t:"C:\\",p:1,s:2g,c:#000000))q"},
        {"a backslash before a quote", R"q(LABEL(f:"Arial",t:"a\\"b",p:1,s:2g,c:#000000))q", true,
         R"q(LABEL(f:"Arial",t:"a\\\"b",p:1,s:2g,c:#000000))q"},
        {"what looks like the style's own parts", R"q(LABEL(f:"Arial",t:"x",c:#ff0000ff)",p:7,s:2g,c:#00000000))q",
         false, R"q(LABEL(f:"Arial",t:"x\",c:#ff0000ff)",p:7,s:2g,c:#00000000))q"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ddvue::dxf::mendedLabel(c.given, c.quotesEscaped), QByteArray(c.mended));
    }
}

} // namespace
