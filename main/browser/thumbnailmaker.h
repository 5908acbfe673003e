// SPDX-License-Identifier: MIT
#pragma once
// The road to a new thumbnail: the thumbnail control writes a BMP of the
// asked size for a drawing or picture file. Behind an interface so that page
// builds can run (and be measured) without the control.

#include "platform/com/dispatch.h"
#include "thumbnail/control/idthumbnail.h"

#include <QString>

namespace sketra {

class ThumbnailMaker {
public:
    virtual ~ThumbnailMaker() = default;
    // Writes a BMP of width × height pixels of `input` into `output`. True
    // when the control reported success; the caller still checks the file.
    virtual bool make(const QString &input, const QString &output, int width, int height) = 0;
};

// The hosted thumbnail control, called by its dispatch identifier, always
// asking for a BMP. A call that the control answers with an automation error
// (a file gone since it was listed, a full disk) counts as a failure.
class ControlThumbnailMaker final : public ThumbnailMaker {
public:
    static constexpr qint32 FormatBmp = qint32(thumbnail::PicOutFormat::BMP);

    explicit ControlThumbnailMaker(com::ComPtr<com::IDispatch> control) : m_control(std::move(control)) {}
    bool make(const QString &input, const QString &output, int width, int height) override;

private:
    com::ComPtr<com::IDispatch> m_control;
};

} // namespace sketra
