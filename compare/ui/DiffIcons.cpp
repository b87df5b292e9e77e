/*
 * Provides a picture for each comparison status, read from bitmap files or drawn when a file
 * cannot be used. The constructor fills a colour set and a black and white set once, and the
 * lookups then only index them. The file names, the drawing cases and ImageIndex share one
 * numbering, so a change of order has to be made in all three. Construction makes pixmaps, which
 * Qt allows only once the GUI application object exists.
 */
#include "compare/ui/DiffIcons.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

namespace orvalis {
namespace {

constexpr const char* kNames[5] = {"Folder_Added", "Folder_Decrease", "Folder_Increase", "Folder_Removed",
                                   "Folder_NoChange"};

// A folder with the status mark: plus, down, up, cross, equals.
QImage DrawnFolder(int index, bool colour) {
  QImage image(16, 16, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it is cleared before painting; what the folder leaves
  // open stays transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  const QColor folder = colour ? QColor(0xE8, 0xC0, 0x50) : QColor(Qt::white);
  const QColor marks[5] = {QColor(0x20, 0x90, 0x20), QColor(0x20, 0x50, 0xC0), QColor(0xC0, 0x30, 0x20),
                           QColor(0x60, 0x60, 0x60), QColor(0x70, 0x70, 0x70)};
  p.setPen(Qt::black);
  p.setBrush(folder);
  p.drawRect(1, 4, 13, 10);
  p.drawRect(1, 2, 5, 2);
  p.setPen(QPen(colour ? marks[index] : QColor(Qt::black), 2));
  switch (index) {
    case 0: p.drawLine(8, 6, 8, 12), p.drawLine(5, 9, 11, 9); break;
    // The y axis points down, so arrow strokes meeting at (8, 12) point downwards; the next case
    // meets at (8, 6) and points up.
    case 1: p.drawLine(8, 6, 8, 12), p.drawLine(5, 9, 8, 12), p.drawLine(11, 9, 8, 12); break;
    case 2: p.drawLine(8, 6, 8, 12), p.drawLine(5, 9, 8, 6), p.drawLine(11, 9, 8, 6); break;
    case 3: p.drawLine(5, 6, 11, 12), p.drawLine(11, 6, 5, 12); break;
    default: p.drawLine(5, 7, 11, 7), p.drawLine(5, 11, 11, 11); break;
  }
  return image;
}

QImage Load(const QString& folder, int index, bool colour) {
  // Index 2 gives Folder_Increase.bmp in colour and Folder_Increase_BW.bmp otherwise.
  const QString file = folder + "/" + kNames[index] + (colour ? ".bmp" : "_BW.bmp");
  QImage image;
  // A file that exists but cannot be decoded also falls through to the drawing.
  if (QFileInfo::exists(file) && image.load(file)) return image;
  return DrawnFolder(index, colour);
}

}  // namespace

TDiffIcons::TDiffIcons(const QString& folder) {
  for (int i = 0; i < 5; ++i) {
    Images[static_cast<size_t>(i)] = QIcon(QPixmap::fromImage(Load(folder, i, true)));
    BlackAndWhite[static_cast<size_t>(i)] = Load(folder, i, false);
  }
}

int TDiffIcons::ImageIndex(TDiffStatus status) {
  switch (status) {
    case TDiffStatus::NoChange:
    case TDiffStatus::NotRecorded: return 4;
    case TDiffStatus::Increase: return 2;
    case TDiffStatus::Decrease: return 1;
    case TDiffStatus::NewDirectory: return 0;
    case TDiffStatus::RemovedDirectory: return 3;
  }
  // Reached only by a value outside the enumeration; it keeps the index inside the five-element
  // arrays.
  return 4;
}

}  // namespace orvalis
