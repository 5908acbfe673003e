#include "dxfexport.h"

#include "savetarget.h"

#include "ddvue/backends/gdalsession.h"

#include <QFile>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <memory>

namespace ddvue {

std::optional<Failure> copyDxf(const QString &converted, const QString &target)
{
    if (!copyWhole(converted, target))
        return Failure::WriteFailed;
    return std::nullopt;
}

namespace {

bool copyFeatures(GDALDataset &from, GDALDataset &to)
{
    OGRLayer *out = to.CreateLayer("entities", nullptr, wkbUnknown, nullptr);
    if (!out)
        return false;
    for (OGRLayer *in : from.GetLayers()) {
        in->ResetReading();
        while (std::unique_ptr<OGRFeature> feature{in->GetNextFeature()}) {
            std::unique_ptr<OGRFeature> copy(OGRFeature::CreateFeature(out->GetLayerDefn()));
            copy->SetFrom(feature.get(), TRUE);
            copy->SetStyleString(feature->GetStyleString());
            if (out->CreateFeature(copy.get()) != OGRERR_NONE)
                return false;
        }
    }
    return true;
}

} // namespace

std::optional<Failure> rewriteDxf(const QString &source, const QString &target)
{
    if (target.trimmed().isEmpty())
        return Failure::WriteFailed;
    GdalSession session;
    const Dataset in = openDxf(QFile::encodeName(source));
    if (!in)
        return Failure::DxfUnreadable;
    GDALDriver *writer = GetGDALDriverManager()->GetDriverByName("DXF");
    const QString scratch = scratchBeside(target, QStringLiteral(".dxf"));
    bool ok = false;
    {
        Dataset out(writer ? writer->Create(QFile::encodeName(scratch).constData(), 0, 0, 0, GDT_Unknown, nullptr)
                           : nullptr);
        ok = out && copyFeatures(*in, *out);
        // The writer puts the file together when the dataset closes.
        out.reset();
    }
    ok = ok && !session.failed();
    if (!ok) {
        QFile::remove(scratch);
        return Failure::WriteFailed;
    }
    if (!commitScratch(scratch, target))
        return Failure::WriteFailed;
    return std::nullopt;
}

} // namespace ddvue
