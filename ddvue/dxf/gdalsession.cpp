// SPDX-License-Identifier: MIT
#include "gdalsession.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <mutex>

namespace ddvue {

namespace {

void (*fatalOutOfMemory)() = nullptr;

void CPL_STDCALL record(CPLErr errorClass, CPLErrorNum number, const char *message)
{
    // This must come before anything else is done with a fatal error, since GDAL does not let the
    // process go on after it.
    if (errorClass == CE_Fatal && number == CPLE_OutOfMemory && fatalOutOfMemory)
        fatalOutOfMemory();
    auto *session = static_cast<GdalSession *>(CPLGetErrorHandlerUserData());
    // GDAL's error classes rise in severity, so this passes over debug messages and keeps
    // warnings, failures and fatal errors.
    if (session && errorClass >= CE_Warning)
        session->take(errorClass >= CE_Failure, message, number == CPLE_OutOfMemory);
}

} // namespace

void setFatalOutOfMemoryHandler(void (*handler)()) { fatalOutOfMemory = handler; }

GdalSession::GdalSession()
{
    static std::once_flag registered;
    std::call_once(registered, [] { RegisterOGRDXF(); });
    // The handler and the options below belong to the calling thread, so a session must end on the
    // thread that began it.
    CPLPushErrorHandlerEx(record, this);
    CPLErrorReset();
    // Entities inside inserted blocks keep their own colours and layers
    // instead of merging into one geometry per insert.
    CPLSetThreadLocalConfigOption("DXF_MERGE_BLOCK_GEOMETRIES", "FALSE");
    CPLSetThreadLocalConfigOption("DXF_INLINE_BLOCKS", "TRUE");
}

GdalSession::~GdalSession()
{
    CPLSetThreadLocalConfigOption("DXF_MERGE_BLOCK_GEOMETRIES", nullptr);
    CPLSetThreadLocalConfigOption("DXF_INLINE_BLOCKS", nullptr);
    CPLPopErrorHandler();
}

void DatasetCloser::operator()(GDALDataset *dataset) const { GDALClose(dataset); }

Dataset openDxf(const QByteArray &gdalName)
{
    const char *const drivers[] = {"DXF", nullptr};
    return Dataset(
        GDALDataset::Open(gdalName.constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr));
}

void GdalSession::take(bool failure, const char *message, bool outOfMemory)
{
    // Set before the early return, so that it is kept whatever becomes of the message.
    m_outOfMemory = m_outOfMemory || outOfMemory;
    if (m_failures > 0 && !failure)
        return;
    // Warnings overwrite one another until the first failure, whose text then stays. Warning A,
    // failure B, failure C leave B as the message and a count of 2.
    if (m_failures == 0)
        m_message = QString::fromUtf8(message ? message : "");
    if (failure)
        ++m_failures;
}

} // namespace ddvue
