/*
 * Reduces a picture to a palette of at most 256 colours and streams it as a single-image GIF into
 * an open QIODevice. giflib drives the output: the bytes it encodes come back through
 * WriteToDevice, which finds the device in UserData. Its calls have a fixed order: screen
 * descriptor with the palette, image descriptor, rows from top to bottom, close.
 */
#include "reports/GifWriter.h"

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace orvalis {
namespace {

// giflib compares the result with length, so a short write or the -1 of QIODevice::write counts as
// a failed write.
int WriteToDevice(GifFileType* gif, const GifByteType* data, int length) {
  auto* device = static_cast<QIODevice*>(gif->UserData);
  return static_cast<int>(device->write(reinterpret_cast<const char*>(data), length));
}

struct TGifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};

}  // namespace

bool WriteGif(const QImage& source, QIODevice& device, QString& error) {
  const QImage image = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  const QList<QRgb> table = image.colorTable();
  // giflib takes only power-of-two palettes: 5 colours give bits = 3 and 8 entries, the last three
  // black.
  int bits = 1;
  while ((1 << bits) < table.size() && bits < 8) ++bits;
  std::vector<GifColorType> colours(static_cast<size_t>(1) << bits, GifColorType{0, 0, 0});
  for (qsizetype i = 0; i < table.size() && i < 256; ++i)
    colours[static_cast<size_t>(i)] = {static_cast<GifByteType>(qRed(table[i])),
                                       static_cast<GifByteType>(qGreen(table[i])),
                                       static_cast<GifByteType>(qBlue(table[i]))};

  int code = 0;
  std::unique_ptr<GifFileType, TGifCloser> gif(EGifOpen(&device, WriteToDevice, &code));
  if (!gif) {
    error = QString::fromUtf8(GifErrorString(code));
    return false;
  }
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  const bool ok = map && EGifPutScreenDesc(gif.get(), image.width(), image.height(), bits, 0, map) == GIF_OK &&
                  EGifPutImageDesc(gif.get(), 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
  // The screen descriptor keeps its own copy of the palette, so this one is freed on success and
  // failure alike.
  GifFreeMapObject(map);
  if (!ok) {
    error = QString::fromUtf8(GifErrorString(gif->Error));
    return false;
  }
  for (int y = 0; y < image.height(); ++y) {
    // The cast is there because EGifPutLine takes a non-const row. It gets the width, not
    // bytesPerLine, since QImage pads its rows to four bytes.
    auto* line = const_cast<GifByteType*>(image.constScanLine(y));
    if (EGifPutLine(gif.get(), line, image.width()) != GIF_OK) {
      error = QString::fromUtf8(GifErrorString(gif->Error));
      return false;
    }
  }
  // Closing writes the trailer and can fail, so its result is checked here; release() keeps the
  // deleter from closing a second time.
  GifFileType* raw = gif.release();
  if (EGifCloseFile(raw, &code) != GIF_OK) {
    error = QString::fromUtf8(GifErrorString(code));
    return false;
  }
  return true;
}

}  // namespace orvalis
