/*
 * Runs unzip, pdfinfo and pdftotext on a finished report and turns what they print into strings,
 * measurements and cell maps that a test can compare. The PDF functions start a new program run
 * per call and search its output by plain find or regular expression. A spreadsheet takes two
 * reads of the archive: the shared string table first, then the sheet, whose cells may point into
 * that table by index.
 */
#include "tests/reports/ReportFiles.h"

#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/support/ProcessRunner.h"

namespace orvalis::test {
namespace {

std::string Unzip(const std::string& archive, const std::string& member) {
  return RunProgram("/usr/bin/unzip", {"-p", archive, member}).Output;
}

std::vector<std::string> SharedStrings(const std::string& archive) {
  std::vector<std::string> strings;
  const std::string xml = Unzip(archive, "xl/sharedStrings.xml");
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  while (!reader.atEnd()) {
    // One entry is pushed per si element, an empty one too, because cells refer to these strings
    // by position. Child text is joined, so a string split into formatted runs comes back whole.
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("si"))
      strings.push_back(reader.readElementText(QXmlStreamReader::IncludeChildElements).toStdString());
  }
  return strings;
}

}  // namespace

std::string PdfPageSize(const std::string& file) {
  const TProcessResult info = RunProgram("/usr/bin/pdfinfo", {file});
  const size_t at = info.Output.find("Page size:");
  // The result starts with the label itself. Without the label the whole output is returned, so a
  // failed comparison shows what pdfinfo printed.
  return at == std::string::npos ? info.Output : info.Output.substr(at, info.Output.find('\n', at) - at);
}

std::string PdfText(const std::string& file, bool layout) {
  std::vector<std::string> args;
  if (layout) args.push_back("-layout");
  args.push_back(file);
  args.push_back("-");
  return RunProgram("/usr/bin/pdftotext", args).Output;
}

double PdfWordLeft(const std::string& file, const std::string& word) {
  const std::string html = RunProgram("/usr/bin/pdftotext", {"-bbox", file, "-"}).Output;
  const QRegularExpression pattern(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  auto it = pattern.globalMatch(QString::fromStdString(html));
  while (it.hasNext()) {
    const auto match = it.next();
    if (match.captured(2).toStdString() == word) return match.captured(1).toDouble();
  }
  return -1;
}

TPdfWordBox PdfWordBox(const std::string& file) {
  const QString html =
      QString::fromStdString(RunProgram("/usr/bin/pdftotext", {"-bbox", "-f", "1", "-l", "1", file, "-"}).Output);
  TPdfWordBox box;
  const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
  if (const auto m = page.match(html); m.hasMatch()) {
    box.PageWidth = m.captured(1).toDouble();
    box.PageHeight = m.captured(2).toDouble();
  }
  const QRegularExpression word(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\""));
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    const double left = m.captured(1).toDouble(), top = m.captured(2).toDouble();
    const double right = m.captured(3).toDouble(), bottom = m.captured(4).toDouble();
    // Left below 0 means no word has been seen yet. The first word must set the edges outright, as
    // min against -1 would stay at -1. Words spanning 72 to 100 and 60 to 90 give Left 60 and
    // Right 100.
    const bool first = box.Left < 0;
    box.Left = first ? left : std::min(box.Left, left);
    box.Top = first ? top : std::min(box.Top, top);
    box.Right = first ? right : std::max(box.Right, right);
    box.Bottom = first ? bottom : std::max(box.Bottom, bottom);
  }
  return box;
}

TSheet ReadXlsx(const std::string& file, int sheetNumber) {
  const std::vector<std::string> strings = SharedStrings(file);
  const std::string xml = Unzip(file, "xl/worksheets/sheet" + std::to_string(sheetNumber) + ".xml");
  TSheet sheet;
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("c")) continue;
    const QString ref = reader.attributes().value(QLatin1String("r")).toString();
    const QString type = reader.attributes().value(QLatin1String("t")).toString();
    QString value;
    // Each child must be read or skipped to its end, or the loop would take the child's end tag
    // for the end of the cell.
    while (reader.readNextStartElement()) {
      if (reader.name() == QLatin1String("v") || reader.name() == QLatin1String("is"))
        value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
      else
        reader.skipCurrentElement();
    }
    // Splits the reference at its first digit: "AB12" gives column "AB" and row 12.
    const qsizetype digits = ref.indexOf(QRegularExpression(QStringLiteral("[0-9]")));
    TSheetCell cell;
    if (type == QLatin1String("s")) {
      // A negative index turns into a huge size_t, so it fails the range check and gives empty
      // text like one past the end.
      const auto index = static_cast<size_t>(value.toInt());
      cell.Text = index < strings.size() ? strings[index] : std::string();
    } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")) {
      cell.Text = value.toStdString();
    } else {
      cell.Number = true;
      cell.Value = value.toDouble();
      cell.Text = value.toStdString();
    }
    sheet[ref.mid(digits).toInt()][ref.left(digits).toStdString()] = cell;
  }
  return sheet;
}

int FindRow(const TSheet& sheet, const std::string& text) {
  for (const auto& [row, cells] : sheet) {
    // Rows come in ascending order, so the lowest matching row wins.
    const auto a = cells.find("A");
    if (a != cells.end() && a->second.Text == text) return row;
  }
  return 0;
}

}  // namespace orvalis::test
