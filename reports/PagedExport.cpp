// PDF, page images and SVG: every page drawn by the one renderer, one page in memory at a time.
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <future>
#include <vector>

#include "platform/ProcessorCount.h"
#include "reports/ExportWriters.h"
#include "reports/GifWriter.h"
#include "reports/PdfParts.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRenderer.h"
#include "reports/SafeExportFile.h"
#include "reports/XmlSafeText.h"

namespace orvalis {
namespace {

constexpr int kImageDpi = 96;

// The packet is XML, so the document's texts are escaped before they are placed between the tags.
// Creator serves twice, as creator tool and as producer.
QByteArray XmpMetadata(const TReportDocument& document) {
  const auto text = [](const QString& s) { return s.toHtmlEscaped().toUtf8(); };
  return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
         "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
         "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
         "xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>"
         "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" +
         text(document.Title) +
         "</rdf:li></rdf:Alt></dc:title>"
         "<dc:creator><rdf:Seq><rdf:li>" +
         text(document.Author) +
         "</rdf:li></rdf:Seq></dc:creator>"
         "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" +
         text(document.Subject) +
         "</rdf:li></rdf:Alt></dc:description>"
         "<xmp:CreatorTool>" +
         text(document.Creator) +
         "</xmp:CreatorTool>"
         "<pdf:Producer>" +
         text(document.Creator) +
         "</pdf:Producer>"
         "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
}

// At 96 dots per inch a Letter page is 816 by 1056 pixels, or 1056 by 816 in landscape.
QSize PagePixels(const TReportTemplate& layout) {
  const QSizeF inches = QPageSize(QPageSize::Letter).size(QPageSize::Inch);
  const QSize portrait(qRound(inches.width() * kImageDpi), qRound(inches.height() * kImageDpi));
  return layout.Landscape ? portrait.transposed() : portrait;
}

// Saves one finished picture as a file of its own. An encoder's failure throws before Commit is
// reached.
void SaveImage(const QImage& image, TReportFormat format, const QString& fileName) {
  TSafeExportFile file(fileName);
  if (format == TReportFormat::Gif) {
    QString error;
    if (!WriteGif(image, file.Device(), error)) ThrowExportError(fileName, error);
  } else {
    // Formats not named here are written as PNG, so a new one needs its own case.
    const char* kind = format == TReportFormat::Jpeg ? "JPEG" : format == TReportFormat::Bmp ? "BMP" : "PNG";
    QImageWriter writer(&file.Device(), kind);
    if (format == TReportFormat::Jpeg) {
      writer.setProgressiveScanWrite(true);
      writer.setQuality(90);
    }
    if (!writer.write(image)) ThrowExportError(fileName, writer.errorString());
  }
  file.Commit();
}

void SaveSvg(const TReportDocument& document, const TReportLayout& pages, int page, const QString& fileName) {
  TSafeExportFile file(fileName);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const QSize size = PagePixels(document.Layout);
  {
    // This inner block makes the painter end, and the generator after it, before bytes is read;
    // the SVG is complete only when painting has ended.
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(kImageDpi);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(document.Title);
    svg.setDescription(document.Subject);
    QPainter painter(&svg);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    RenderReportPage(painter, document, pages, page, false);
  }
  // The generator writes names as they are; characters XML cannot carry are replaced.
  const QByteArray safe = XmlSafeUtf8(bytes);
  // A write that takes fewer bytes than offered counts as a failure too.
  if (file.Device().write(safe) != safe.size()) ThrowExportError(fileName, file.Device().errorString());
  file.Commit();
}

}  // namespace

namespace {

// Pages [first, end) of the document as a PDF of their own.
void WritePdfPages(const TReportDocument& document, const TReportLayout& pages, int first, int end, QIODevice& out,
                   const QString& fileName) {
  // Each call has its own writer, painter and renderer, so that WritePdf can run several calls
  // side by side; they share only the document and the layout, both taken as const.
  QPdfWriter pdf(&out);
  pdf.setPageLayout(ReportPageLayout(document.Layout));
  pdf.setTitle(document.Title);
  pdf.setCreator(document.Creator);
  pdf.setDocumentXmpMetadata(XmpMetadata(document));
  pdf.setResolution(600);
  QPainter painter;
  if (!painter.begin(&pdf)) ThrowExportError(fileName, QStringLiteral("the PDF writer did not start"));
  TReportPageRenderer renderer(painter, document, pages, true);
  for (int page = first; page < end; ++page) {
    // The writer starts out on a first page, so a new one is asked for only between pages;
    // otherwise each part would open with a blank page.
    if (page > first) pdf.newPage();
    renderer.Render(page);
  }
  // Ending the painter completes the PDF, so the bytes in out are whole when the caller commits or
  // joins them.
  painter.end();
}

// With 200 pages per part and 8 threads, 399 pages stay in one part, 1000 pages make 5 parts, and
// 5000 pages make 8 instead of 25.
int PdfParts(int pageCount) {
  const int byLength = pageCount / std::max(1, PdfPagesPerPart());
  const int threads = PdfThreads() > 0 ? PdfThreads() : std::min(UsableProcessors(), 8);
  return std::max(1, std::min(byLength, threads));
}

}  // namespace

int& PdfPagesPerPart() {
  static int pages = 200;
  return pages;
}

int& PdfThreads() {
  static int threads = 0;
  return threads;
}

// A long report is drawn in parts on several threads, which are then joined into one file.
void WritePdf(const TReportDocument& document, const QString& fileName) {
  TSafeExportFile file(fileName);
  const TReportLayout pages(document);
  const int parts = PdfParts(pages.PageCount());
  if (parts == 1) {
    WritePdfPages(document, pages, 0, pages.PageCount(), file.Device(), fileName);
  } else {
    // All the buffers exist before a thread starts, so none of them moves while a part is being
    // written into it.
    std::vector<QByteArray> written(static_cast<size_t>(parts));
    const auto draw = [&](int part) {
      QBuffer buffer(&written[static_cast<size_t>(part)]);
      buffer.open(QIODevice::WriteOnly);
      // Neighbouring parts use the same formula for their shared border, so they meet without gap
      // or overlap: 1000 pages in 3 parts give 0 to 333, 333 to 666 and 666 to 1000, the end
      // excluded. The product is formed in 64 bits so that it cannot overflow an int.
      const int first = static_cast<int>(static_cast<int64_t>(pages.PageCount()) * part / parts);
      const int end = static_cast<int>(static_cast<int64_t>(pages.PageCount()) * (part + 1) / parts);
      WritePdfPages(document, pages, first, end, buffer, fileName);
    };
    // Declared after written, so it is destroyed first if an exception leaves this block. Futures
    // from std::async wait for their threads when destroyed, so no thread outlives the buffer it
    // writes to.
    std::vector<std::future<void>> others;
    for (int part = 1; part < parts; ++part) others.push_back(std::async(std::launch::async, draw, part));
    // The calling thread draws the first part itself, so one thread fewer than the number of parts
    // is started.
    draw(0);
    // get() waits for a part and throws again here whatever its thread threw, so joining starts
    // only when all parts are complete.
    for (std::future<void>& other : others) other.get();
    // The join reports its failures without a file name; they are turned into the export error
    // that carries it.
    try {
      JoinPdfParts(written, file.Device());
    } catch (const std::runtime_error& error) {
      ThrowExportError(fileName, QString::fromStdString(error.what()));
    }
  }
  file.Commit();
}

QStringList WritePageImages(const TReportDocument& document, TReportFormat format, const QString& fileName) {
  const TReportLayout pages(document);
  QStringList written;
  for (int page = 0; page < pages.PageCount(); ++page) {
    const QString pageFile = PageFileName(fileName, page, pages.PageCount());
    if (format == TReportFormat::Svg) {
      SaveSvg(document, pages, page, pageFile);
    } else {
      QImage image(PagePixels(document.Layout), QImage::Format_RGB32);
      // QImage keeps its density in dots per metre: 96 / 0.0254 rounds to 3780.
      image.setDotsPerMeterX(qRound(kImageDpi / 0.0254));
      image.setDotsPerMeterY(qRound(kImageDpi / 0.0254));
      // A new QImage has undefined contents, so the paper must be painted first.
      image.fill(Qt::white);
      {
        // The painter has to be gone before the image is saved, hence the block around it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        RenderReportPage(painter, document, pages, page, false);
      }
      SaveImage(image, format, pageFile);
    }
    written << pageFile;
  }
  return written;
}

}  // namespace orvalis
