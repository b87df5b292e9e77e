/*
 * Reads and writes report templates as XML and works out the paper and printable area they imply.
 * Loading walks the root element, then its bands, then their items; each reading helper leaves the
 * stream at the end of its own element so that its caller can go on to the next one. Range checks
 * throw a short reason, and the loader adds the file name in one place. Saving mirrors this with
 * the same element and attribute names, so a change to one side needs the same change on the
 * other.
 */
#include "reports/ReportTemplate.h"

#include <langinfo.h>

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <cstdint>
#include <utility>

#include "reports/ExportWriters.h"
#include "reports/SafeExportFile.h"
#include "reports/XmlSafeText.h"

namespace orvalis {
namespace {

// The papers a template may name.
constexpr std::pair<const char*, QPageSize::PageSizeId> kPapers[] = {
    {"Letter", QPageSize::Letter}, {"A4", QPageSize::A4}, {"Legal", QPageSize::Legal},
    {"A3", QPageSize::A3},         {"A5", QPageSize::A5}, {"Executive", QPageSize::Executive}};

// An absent or unknown name gives nullopt, which the loader stores as a template without a paper
// of its own.
std::optional<QPageSize::PageSizeId> PaperNamed(QStringView name) {
  for (const auto& [text, id] : kPapers)
    if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) return id;
  return std::nullopt;
}

const char* PaperName(QPageSize::PageSizeId id) {
  for (const auto& [text, paper] : kPapers)
    if (paper == id) return text;
  return "Letter";
}

// LC_PAPER's height: 279 mm is Letter, 356 mm Legal, anything else the ISO A4.
QPageSize::PageSizeId LocalePaper() {
  // For this item glibc returns the number itself in place of a string pointer, so the pointer is
  // converted to an integer and must not be dereferenced.
  const auto height = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
  if (height == 279) return QPageSize::Letter;
  if (height == 356) return QPageSize::Legal;
  return QPageSize::A4;
}

// The fallback is Letter whatever the locale, so the printable area and the check that the bands
// fit come out the same on every machine. The locale only affects OutputPaper.
QSizeF DesignPaper(const TReportTemplate& t) {
  return QPageSize(t.PageSize ? *t.PageSize : QPageSize::Letter).size(QPageSize::Millimeter);
}

QString AlignName(TReportAlign align) {
  switch (align) {
    case TReportAlign::Center: return QStringLiteral("Center");
    case TReportAlign::Right: return QStringLiteral("Right");
    case TReportAlign::Left: break;
  }
  return QStringLiteral("Left");
}

// A missing or unknown alignment reads as Left, so it does not make a template fail to load.
TReportAlign AlignOf(QStringView name) {
  if (name.compare(u"Center", Qt::CaseInsensitive) == 0) return TReportAlign::Center;
  if (name.compare(u"Right", Qt::CaseInsensitive) == 0) return TReportAlign::Right;
  return TReportAlign::Left;
}

// These are the element names ReadBand compares against; one it does not know would be skipped on
// loading and the item lost.
QString KindName(TReportItemKind kind) {
  switch (kind) {
    case TReportItemKind::Field: return QStringLiteral("Field");
    case TReportItemKind::Line: return QStringLiteral("Line");
    case TReportItemKind::Picture: return QStringLiteral("Picture");
    case TReportItemKind::Label: break;
  }
  return QStringLiteral("Label");
}

// Numbers in the file never depend on the locale.
QString Number(double value) { return QString::number(value, 'g', 10); }

// A missing attribute gives the fallback, but one that is present and malformed throws. The
// message names only the attribute, since LoadReportTemplate adds the file.
double ReadNumber(const QXmlStreamAttributes& attributes, QLatin1String name, double fallback) {
  if (!attributes.hasAttribute(name)) return fallback;
  bool ok = false;
  const double value = attributes.value(name).toDouble(&ok);
  // "nan" and "inf" read as numbers but pass every range check.
  if (!ok || !std::isfinite(value))
    throw EReportTemplateError("the value of " + name.toString().toStdString() + " is not a number");
  return value;
}

TReportItem ReadItem(QXmlStreamReader& xml, TReportItemKind kind) {
  const QXmlStreamAttributes a = xml.attributes();
  TReportItem item;
  item.Kind = kind;
  // Fields and pictures are bound to data through "name"; the other kinds keep their content in
  // "text". WriteBand makes the same split.
  const bool named = kind == TReportItemKind::Field || kind == TReportItemKind::Picture;
  item.Text = named ? a.value(QLatin1String("name")).toString() : a.value(QLatin1String("text")).toString();
  item.Caption = a.value(QLatin1String("caption")).toString();
  // Sizes left out default to 20 by 4.5 mm, except that a line gets no height and so runs
  // horizontally.
  item.Rect = QRectF(ReadNumber(a, QLatin1String("left"), 0), ReadNumber(a, QLatin1String("top"), 0),
                     ReadNumber(a, QLatin1String("width"), 20),
                     ReadNumber(a, QLatin1String("height"), kind == TReportItemKind::Line ? 0 : 4.5));
  if (a.hasAttribute(QLatin1String("font"))) item.FontFamily = a.value(QLatin1String("font")).toString();
  item.FontSize = ReadNumber(a, QLatin1String("size"), item.FontSize);
  if (item.FontSize <= 0 || item.FontSize > 200) throw EReportTemplateError("a font size is out of range");
  item.Bold = a.value(QLatin1String("bold")) == u"1";
  item.Align = AlignOf(a.value(QLatin1String("align")));
  item.Format = a.value(QLatin1String("format")).toString();
  item.ColumnHead = a.value(QLatin1String("columnHead")) == u"1";
  item.DoubleLine = a.value(QLatin1String("double")) == u"1";
  // Moves to the item's end tag. Without it, the next readNextStartElement in ReadBand would meet
  // that end tag, return false and end the band after its first item.
  xml.skipCurrentElement();
  return item;
}

// Expects the reader on the band's start tag and leaves it on the end tag. Unknown elements are
// skipped with all they contain.
TReportBand ReadBand(QXmlStreamReader& xml) {
  TReportBand band;
  band.Height = ReadNumber(xml.attributes(), QLatin1String("height"), 0);
  if (band.Height < 0 || band.Height > 500) throw EReportTemplateError("a band height is out of range");
  while (xml.readNextStartElement()) {
    if (xml.name() == u"Label")
      band.Items.push_back(ReadItem(xml, TReportItemKind::Label));
    else if (xml.name() == u"Field")
      band.Items.push_back(ReadItem(xml, TReportItemKind::Field));
    else if (xml.name() == u"Line")
      band.Items.push_back(ReadItem(xml, TReportItemKind::Line));
    else if (xml.name() == u"Picture")
      band.Items.push_back(ReadItem(xml, TReportItemKind::Picture));
    else
      xml.skipCurrentElement();
  }
  return band;
}

// Flags and empty optional texts are left out, because ReadItem takes their absence as false or
// empty.
void WriteBand(QXmlStreamWriter& xml, const QString& kind, const TReportBand& band) {
  xml.writeStartElement(QStringLiteral("Band"));
  xml.writeAttribute(QStringLiteral("kind"), kind);
  xml.writeAttribute(QStringLiteral("height"), Number(band.Height));
  for (const TReportItem& item : band.Items) {
    xml.writeStartElement(KindName(item.Kind));
    const bool named = item.Kind == TReportItemKind::Field || item.Kind == TReportItemKind::Picture;
    // Typed texts may hold characters XML cannot carry; the writer would put them out as they are.
    xml.writeAttribute(named ? QStringLiteral("name") : QStringLiteral("text"), XmlSafeText(item.Text));
    if (!item.Caption.isEmpty()) xml.writeAttribute(QStringLiteral("caption"), XmlSafeText(item.Caption));
    xml.writeAttribute(QStringLiteral("left"), Number(item.Rect.left()));
    xml.writeAttribute(QStringLiteral("top"), Number(item.Rect.top()));
    xml.writeAttribute(QStringLiteral("width"), Number(item.Rect.width()));
    xml.writeAttribute(QStringLiteral("height"), Number(item.Rect.height()));
    // Rules carry no text, so font, size and alignment are not written for them; on loading they
    // get the defaults.
    if (item.Kind != TReportItemKind::Line) {
      xml.writeAttribute(QStringLiteral("font"), XmlSafeText(item.FontFamily));
      xml.writeAttribute(QStringLiteral("size"), Number(item.FontSize));
      if (item.Bold) xml.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
      xml.writeAttribute(QStringLiteral("align"), AlignName(item.Align));
    }
    if (!item.Format.isEmpty()) xml.writeAttribute(QStringLiteral("format"), XmlSafeText(item.Format));
    if (item.ColumnHead) xml.writeAttribute(QStringLiteral("columnHead"), QStringLiteral("1"));
    if (item.DoubleLine) xml.writeAttribute(QStringLiteral("double"), QStringLiteral("1"));
    xml.writeEndElement();
  }
  xml.writeEndElement();
}

}  // namespace

// The paper chosen for the printer wins, then the one the template names, then the locale's.
QPageSize TReportTemplate::OutputPaper() const {
  if (PrintPaper) return *PrintPaper;
  return QPageSize(PageSize ? *PageSize : LocalePaper());
}

// Uses the design paper and Margin, not PrintPaper or PrintMargins, so printer settings do not
// move the layout. Portrait Letter with the default margin gives 215.9 - 2 * 6.35 = 203.2 mm.
double TReportTemplate::PageWidth() const {
  const QSizeF paper = DesignPaper(*this);
  return (Landscape ? paper.height() : paper.width()) - 2 * Margin;
}
// Landscape swaps the sides: A4 with the default margin is 210 - 12.7 = 197.3 mm high.
double TReportTemplate::PageHeight() const {
  const QSizeF paper = DesignPaper(*this);
  return (Landscape ? paper.width() : paper.height()) - 2 * Margin;
}

TReportTemplate LoadReportTemplate(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EReportTemplateError("Cannot read the report template " + fileName.toStdString() + ": " +
                               file.errorString().toStdString());
  QXmlStreamReader xml(&file);
  TReportTemplate layout;
  // Everything thrown inside carries only the reason; the handler below puts the file name in
  // front once.
  try {
    if (!xml.readNextStartElement() || xml.name() != u"ReportTemplate")
      throw EReportTemplateError("it is not a report template");
    layout.Landscape =
        xml.attributes().value(QLatin1String("orientation")).compare(u"Landscape", Qt::CaseInsensitive) == 0;
    layout.Margin = ReadNumber(xml.attributes(), QLatin1String("margin"), layout.Margin);
    layout.PageSize = PaperNamed(xml.attributes().value(QLatin1String("pageSize")));
    if (layout.Margin < 0 || layout.Margin > 50) throw EReportTemplateError("the margin is out of range");
    while (xml.readNextStartElement()) {
      if (xml.name() != u"Band") {
        xml.skipCurrentElement();
        continue;
      }
      // Band kinds are matched with regard to case, unlike the orientation and paper names. If a
      // kind occurs twice, the later band replaces the earlier one.
      const QString kind = xml.attributes().value(QLatin1String("kind")).toString();
      if (kind == u"Header")
        layout.Header = ReadBand(xml);
      else if (kind == u"Detail")
        layout.Detail = ReadBand(xml);
      else if (kind == u"Footer")
        layout.Footer = ReadBand(xml);
      else
        xml.skipCurrentElement();
    }
    // readNextStartElement returns false on broken XML just as at the end of an element, so the
    // loops also stop quietly at a syntax error. Testing here, before the band checks, reports the
    // real cause rather than a missing detail band.
    if (xml.hasError()) throw EReportTemplateError(xml.errorString().toStdString());
    // A file without a detail band also ends here, since the height starts at 0. Header and footer
    // may be absent.
    if (layout.Detail.Height <= 0) throw EReportTemplateError("the detail band has no height");
    // A page must hold the header, the footer and at least one record. With 203.2 mm available,
    // bands of 190, 5 and 10 mm add up to 205 and are refused.
    if (layout.Header.Height + layout.Footer.Height + layout.Detail.Height > layout.PageHeight())
      throw EReportTemplateError("the bands do not fit on a page");
  } catch (const EReportTemplateError& error) {
    throw EReportTemplateError("Cannot read the report template " + fileName.toStdString() + ": " + error.what());
  }
  return layout;
}

namespace {

// Through the safe-target routine, as every file the user names.
void WriteTemplate(const TReportTemplate& layout, const QString& fileName) {
  TSafeExportFile file(fileName);
  QXmlStreamWriter xml(&file.Device());
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("ReportTemplate"));
  // Written only when set, so a template that follows the locale's paper still does so after
  // saving. PrintPaper and PrintMargins are not stored at all.
  if (layout.PageSize) xml.writeAttribute(QStringLiteral("pageSize"), QLatin1String(PaperName(*layout.PageSize)));
  xml.writeAttribute(QStringLiteral("orientation"),
                     layout.Landscape ? QStringLiteral("Landscape") : QStringLiteral("Portrait"));
  xml.writeAttribute(QStringLiteral("margin"), Number(layout.Margin));
  WriteBand(xml, QStringLiteral("Header"), layout.Header);
  WriteBand(xml, QStringLiteral("Detail"), layout.Detail);
  WriteBand(xml, QStringLiteral("Footer"), layout.Footer);
  xml.writeEndElement();
  xml.writeEndDocument();
  // QXmlStreamWriter records a failed write in a flag and does not throw, so the flag has to be
  // looked at before Commit.
  if (xml.hasError()) ThrowExportError(fileName, file.Device().errorString());
  file.Commit();
}

}  // namespace

// Turns export errors into EReportTemplateError, so callers can handle loading and saving failures
// with one type.
void SaveReportTemplate(const TReportTemplate& layout, const QString& fileName) {
  try {
    WriteTemplate(layout, fileName);
  } catch (const EReportExportError& error) {
    throw EReportTemplateError("Cannot write the report template " + fileName.toStdString() + ": " + error.what());
  }
}

}  // namespace orvalis
