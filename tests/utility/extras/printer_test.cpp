// SPDX-License-Identifier: MIT
// Printer: paper codes and orientations as print options, stored for the
// default printer through a recording double.

#include "utility/extras/papersizes.h"
#include "utility/extras/printer.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <algorithm>
#include <set>

namespace {

using brantel::Printer;

class RecordingSettings final : public printing::PrinterSettings {
public:
    QString defaultPrinter() override { return printer; }
    bool setOptions(const QString &name, const std::vector<printing::Option> &options) override
    {
        for (const auto &[key, value] : options)
            stored << name + ": " + key + "=" + value;
        return true;
    }
    std::optional<QString> option(const QString &, const QString &) override { return std::nullopt; }

    QString printer = "office";
    QStringList stored;
};

struct PrinterWithSettings {
    std::shared_ptr<RecordingSettings> settings = std::make_shared<RecordingSettings>();
    com::ComPtr<Printer> printer = com::make<Printer>(settings);
};

TEST(Printer, PaperCodesBecomeMediaNames)
{
    struct Case {
        qint32 code, height, width;
        QStringList stored;
    };
    const std::vector<Case> cases = {
        {9, 0, 0, {"office: media=A4"}},
        {9, 1234, 567, {"office: media=A4"}},   // a size is for code 256 only
        {1, 0, 0, {"office: media=Letter"}},
        {8, 0, 0, {"office: media=A3"}},
        {70, 0, 0, {"office: media=A6"}},
        {34, 0, 0, {"office: media=iso_b5_176x250mm"}},
        {77, 0, 0, {"office: media=A4"}},        // A4 fed the other way is still A4
        {118, 0, 0, {"office: media=prc_10_324x458mm"}},
        {48, 0, 0, {}},                          // reserved
        {119, 0, 0, {}},
        {256, 2970, 2100, {"office: media=Custom.210x297mm"}},
        {256, 2975, 1000, {"office: media=Custom.100x297.5mm"}},
        {256, 0, 2100, {}},
        {256, -5, 2100, {}},
        {0, 0, 0, {}},
        {999, 0, 0, {}},
        {65536 + 9, 0, 0, {}},    // outside 16 bits: nothing changes
        {256, 70000, 2100, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        PrinterWithSettings t;
        t.printer->PaperSize(c.code, c.height, c.width);
        EXPECT_EQ(t.settings->stored, c.stored);
    }
}

TEST(Printer, OrientationIsPortraitOrLandscape)
{
    PrinterWithSettings t;
    for (qint32 o : {1, 2, 0, 3, -1, 65538})
        t.printer->Orientation(o);
    EXPECT_EQ(t.settings->stored, QStringList({"office: orientation-requested=3", "office: orientation-requested=4"}));
}

TEST(Printer, WithoutADefaultPrinterNothingHappens)
{
    PrinterWithSettings t;
    t.settings->printer.clear();
    t.printer->Orientation(2);
    t.printer->PaperSize(9, 0, 0);
    EXPECT_TRUE(t.settings->stored.isEmpty());
}

TEST(Printer, TheOptionalSizesMayBeLeftOut)
{
    PrinterWithSettings t;
    std::vector<com::Variant> args{qint32(9)};
    com::invokeRef(t.printer.get(), "PaperSize", com::Method, args);
    EXPECT_EQ(t.settings->stored, QStringList({"office: media=A4"}));
}

// Every paper code of the printer settings has a media name, and CUPS
// reads that name as a sheet of the code's size.
TEST(Printer, EveryPaperCodeNamesItsSheetAsCupsKnowsIt)
{
    std::set<qint32> codes;
    for (const brantel::Paper &p : brantel::paperTable()) {
        SCOPED_TRACE(p.code);
        EXPECT_TRUE(codes.insert(p.code).second) << "listed twice";
        EXPECT_EQ(brantel::mediaOfPaper(p.code), QString::fromLatin1(p.media));
        pwg_media_t *m = pwgMediaForPPD(p.media);
        if (!m)
            m = pwgMediaForPWG(p.media);
        ASSERT_NE(m, nullptr) << p.media;
        // The same sheet, whichever way round the code feeds it, to a mm.
        const auto [shorter, longer] = std::minmax(p.widthMm, p.lengthMm);
        EXPECT_NEAR(std::min(m->width, m->length) / 100.0, shorter, 1.0) << p.media;
        EXPECT_NEAR(std::max(m->width, m->length) / 100.0, longer, 1.0) << p.media;
    }
    for (qint32 code = 1; code <= 118; ++code)
        EXPECT_EQ(codes.count(code), code == 48 || code == 49 ? 0u : 1u) << code;
}

} // namespace
