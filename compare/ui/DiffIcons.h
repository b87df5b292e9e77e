// The five status pictures of the comparison views, in colour and in black and white.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <array>

#include "compare/DiffStatus.h"

namespace orvalis {

class TDiffIcons {
 public:
  // Reads "Folder_Increase.bmp" ... from folder; a missing file is drawn instead, so that a
  // status never goes without its picture.
  explicit TDiffIcons(const QString& folder);

  const QIcon& Of(TDiffStatus status) const { return Images[ImageIndex(status)]; }
  const QImage& BlackAndWhiteOf(TDiffStatus status) const { return BlackAndWhite[ImageIndex(status)]; }

  // The image list holds 0 added, 1 decrease, 2 increase, 3 removed, 4 no change.
  static int ImageIndex(TDiffStatus status);

 private:
  std::array<QIcon, 5> Images;
  std::array<QImage, 5> BlackAndWhite;
};

}  // namespace orvalis
