// GIF pictures through giflib, which Qt can read but not write.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>

namespace orvalis {

// Writes the image (reduced to 256 colours) to the device; false with a reason on failure.
bool WriteGif(const QImage& image, QIODevice& device, QString& error);

}  // namespace orvalis
