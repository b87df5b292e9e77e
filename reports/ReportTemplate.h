// A band report's layout: page set-up and three bands (header on every page, one detail band
// per record, footer at the foot of every page) of positioned labels, fields and rules. Fields
// are bound by name to the report's data; lengths are millimetres from the band's top left.
#pragma once

#include <QMarginsF>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orvalis {

// A picture is a field whose value is SVG bytes (drawn as vectors) or a QImage, fitted into its
// rectangle; table outputs leave it out.
enum class TReportItemKind { Label, Field, Line, Picture };
enum class TReportAlign { Left, Center, Right };

struct TReportItem {
  TReportItemKind Kind = TReportItemKind::Label;
  QString Text;     // the label's text, or the field's name
  QString Caption;  // a detail field's column head in table outputs
  QRectF Rect;      // millimetres within the band
  QString FontFamily = QStringLiteral("DejaVu Sans");
  double FontSize = 9;  // points
  bool Bold = false;
  TReportAlign Align = TReportAlign::Left;
  QString Format;           // "#,0" and the like for numbers
  bool ColumnHead = false;  // a header label that table outputs replace with the column heads
  bool DoubleLine = false;  // rules only
};

struct TReportBand {
  double Height = 0;  // millimetres
  std::vector<TReportItem> Items;
};

struct TReportTemplate {
  bool Landscape = false;
  double Margin = 6.35;  // millimetres on every side of the page
  // The paper the template names (its pageSize attribute). Without one, the items are laid out
  // on a Letter page and printed on the paper of the user's locale (LC_PAPER), shrunk to fit.
  std::optional<QPageSize::PageSizeId> PageSize;
  // Where a printer puts the page when the user chose its paper and margins (Configure
  // Printer); the layout above stays as designed and shrinks to fit.
  std::optional<QPageSize> PrintPaper;
  std::optional<QMarginsF> PrintMargins;  // millimetres
  QPageSize OutputPaper() const;
  TReportBand Header;
  TReportBand Detail;
  TReportBand Footer;

  // The printable area, millimetres.
  double PageWidth() const;
  double PageHeight() const;
};

class EReportTemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a template file; throws EReportTemplateError with the file name and the reason.
TReportTemplate LoadReportTemplate(const QString& fileName);
// Writes a template file in one piece: an existing file is replaced only when all is written.
void SaveReportTemplate(const TReportTemplate& layout, const QString& fileName);

}  // namespace orvalis
