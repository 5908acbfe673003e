// SPDX-License-Identifier: MIT
#pragma once
// Saving the view as a picture: a 24-bit BMP of the view's size, written
// whole.

#include "ddvue/errors.h"

#include <QImage>
#include <QString>

#include <optional>

namespace ddvue {

std::optional<Failure> saveBmp(const QImage &view, const QString &target);

} // namespace ddvue
