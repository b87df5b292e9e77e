/*
 * Turns a node's figures into the text and colours of the tree's cells. TreeCellText picks a field
 * by column, mostly in an accumulated and a current form chosen by ShowAccumulated, and passes it
 * to the size, count or date formatter. Numbers are padded on the left to a set width, and the
 * model trims that padding for display. The colour functions combine the compressed bit with the
 * highlight rule of the input specs, and the column table supplies captions, keys and alignment.
 */
#include "sizing/ui/TreeCells.h"

#include <QDateTime>
#include <QLocale>
#include <array>
#include <cmath>

#include "engine/DisplayUnits.h"
#include "engine/InputObject.h"
#include "engine/NumberFormat.h"
#include "engine/SizingNode.h"
#include "engine/VisibleText.h"

namespace orvalis {
namespace {

struct TColumnInfo {
  const char* Caption;
  const char* Key;
  bool Numeric;
};

// Info() indexes this table with the enum value, so the rows must stand in the order of
// TTreeColumn. A swapped pair would compile and show the wrong caption, while a missing last row
// would leave null strings.
constexpr std::array<TColumnInfo, kTreeColumnCount> kColumns{{
    {"Directory Name", "dxTreeList_MainColumn_DirName", false},
    {"Size", "dxTreeList_MainColumn_DirSize", true},
    {"No. of Files", "dxTreeList_MainColumn_DirFiles", true},
    {"No. of SubDirs", "dxTreeList_MainColumn_DirDirectories", true},
    {"Wasted Space", "dxTreeList_MainColumn_DirWastedSpace", true},
    {"% of Parent", "dxTreeList_MainColumn_DirPercentofParent", true},
    {"Actual Size", "dxTreeList_MainColumn_DirActSize", true},
    {"Owner", "dxTreeList_MainColumn_DirOwner", false},
    {"Compressed", "dxTreeList_MainColumn_DirCompSize", true},
    {"Last Create Date", "dxTreeList_MainColumn_DirLastCrtDate", false},
    {"Last Mod Date", "dxTreeList_MainColumn_DirLastModDate", false},
    {"Last Access Date", "dxTreeList_MainColumn_DirLastAccDate", false},
    {"Created Activitiy Size", "dxTreeList_MainColumn_DirLastCrtSize", true},
    {"Created Activitiy Files", "dxTreeList_MainColumn_DirLastCrtFiles", true},
    {"Modified Activitiy Size", "dxTreeList_MainColumn_DirLastModSize", true},
    {"Modified Activitiy Files", "dxTreeList_MainColumn_DirLastModFiles", true},
    {"Accessed Activitiy Size", "dxTreeList_MainColumn_DirLastAccSize", true},
    {"Accessed Activitiy Files", "dxTreeList_MainColumn_DirLastAccFiles", true},
}};

const TColumnInfo& Info(TTreeColumn column) { return kColumns[static_cast<size_t>(column)]; }

// The user's locale; the bare C locale has no grouping, yet users still expect "1,572,864".
QLocale NumberLocale() {
  QLocale locale;
  if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
  // Clears options such as OmitGroupSeparator that a default locale may carry, so that digits stay
  // grouped.
  locale.setNumberOptions(QLocale::DefaultNumberOptions);
  return locale;
}

// The number takes 15 places and is followed by two blanks and the unit, so number ends and units
// line up from row to row.
QString SizeCell(double bytes, const TCellContext& c) {
  return FormatWindowSizeText(bytes, c.Input.ShowSizeIn, 15) + QStringLiteral("  ") + c.UnitText;
}

QString CountCell(double count, int width) { return FormatLocaleNumber(count, width) + QLatin1Char(' '); }

}  // namespace

QString TreeColumnCaption(TTreeColumn column) { return QString::fromLatin1(Info(column).Caption); }

QString TreeColumnMeaning(TTreeColumn column) {
  switch (column) {
    case TTreeColumn::DirCompSize:
      return QStringLiteral(
          "Compressed Size: the bytes the files hold on the disk (their blocks), the disk usage du shows; less "
          "than the size for sparse and compressed files");
    case TTreeColumn::DirActSize:
      return QStringLiteral(
          "Actual Size: each file rounded up to whole clusters of the volume (Block Size); a sparse file's "
          "holes and a short symbolic link take no cluster");
    case TTreeColumn::DirWastedSpace: return QStringLiteral("Wasted Space: Actual Size minus Size");
    default: return {};
  }
}
QString TreeColumnKey(TTreeColumn column) { return QString::fromLatin1(Info(column).Key); }
bool IsNumericColumn(TTreeColumn column) { return Info(column).Numeric; }

QString FormatLocaleNumber(double value, int width, int decimals) {
  const QLocale locale = NumberLocale();
  QString text;
  if (decimals == 0) {
    // Ties to even, as every rounding of the program.
    const double rounded = std::nearbyint(value);
    // Casting a double beyond the range of a 64-bit integer is undefined, and that range ends near
    // 9.22e18, so larger values are formatted as doubles. The integer path also turns -0.4 into
    // "0" and not "-0".
    text = std::fabs(rounded) < 9.0e18 ? locale.toString(static_cast<qlonglong>(rounded))
                                       : locale.toString(rounded, 'f', 0);
  } else {
    text = locale.toString(value, 'f', decimals);
  }
  return text.rightJustified(width, QLatin1Char(' '));
}

// A size too small for its unit is shown as a bound, not as a number: "<0.01", or "-<0.01" for a
// negative one, with the locale's decimal point. The padding is applied after the sign is joined
// on, hence the inner width of 0; at width 15 "<0.01" gets ten blanks in front.
QString FormatWindowSizeText(double bytes, TSizeUnit unit, int width) {
  const TWindowSize shown = WindowSize(bytes, unit);
  if (!shown.BelowSmallest) return FormatLocaleNumber(shown.Value, width, shown.Decimals);
  return ((shown.Value < 0 ? QStringLiteral("-<") : QStringLiteral("<")) + FormatLocaleNumber(0.01, 0, 2))
      .rightJustified(width, QLatin1Char(' '));
}

// Gives an empty text for kNoDate and for a value whose decoded parts make no calendar date, so
// the cell stays blank.
QString FormatShortDateTime(TDateTime value) {
  if (value == kNoDate) return {};
  const TDateTimeParts p = DecodeDateTime(value);
  if (!QDate(p.Year, p.Month, p.Day).isValid()) return {};
  // The same formatter as the run's progress texts: one date-time format in the whole window.
  return QString::fromStdString(ShortDateTimeText(value));
}

// TColor keeps red in the lowest byte, the reverse of the usual RRGGBB order: 0xFF8000 becomes red
// 0, green 128, blue 255. Bits above the third byte are ignored.
QColor ToQColor(TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// The inverse of ToQColor for the three colour bytes; the alpha of the QColor is lost. Red 0,
// green 128, blue 255 packs back to 0xFF8000.
TColor FromQColor(const QColor& color) {
  return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8) |
         (static_cast<TColor>(color.blue()) << 16);
}

// The percentage, the owner and the activity columns have a single form and ignore
// ShowAccumulated. The padding widths matter only to readers of CellTextRole, as DisplayRole is
// trimmed.
QString TreeCellText(const TSizingNode& node, TTreeColumn column, const TCellContext& c) {
  const TDirInfo& d = node.Data();
  const bool acc = c.Input.ShowAccumulated;
  switch (column) {
    case TTreeColumn::DirName: {
      std::string name = DirNameCellText(node, c.Input);
      // The blank the cell puts for the separator is the cell's own, not the name's.
      const std::string full = node.Name();
      // True when the full name ends in a slash and the cell's text ends in a blank instead. For
      // "src/" shown as "src ", the blank is taken off so that VisibleText handles only "src",
      // then put back.
      const bool separatorBlank = !d.IsRoot() && !c.Input.ShowFullDirName && !full.empty() && full.back() == '/' &&
                                  !name.empty() && name.back() == ' ';
      if (separatorBlank) name.pop_back();
      QString text = QString::fromStdString(VisibleText(name)) + (separatorBlank ? QStringLiteral(" ") : QString());
      // Its figures are short by what could not be read: say so where the user looks.
      if (node.Data().Unreadable) {
        // Without this the separator's blank would add to the two before the mark: "src " becomes
        // "src  [unreadable]" with two blanks, not three.
        if (text.endsWith(QLatin1Char(' '))) text.chop(1);  // the blank that stands for the separator
        text += QStringLiteral("  [unreadable]");
      }
      return text;
    }
    case TTreeColumn::DirSize: return SizeCell(acc ? d.DirSize : d.CurrDirSize, c);
    case TTreeColumn::DirFiles: return CountCell(acc ? d.DirFiles : d.CurrDirFiles, 10);
    case TTreeColumn::DirDirectories: return CountCell(acc ? d.DirCount : d.CurrDirCount, c.RunWriting ? 8 : 15);
    case TTreeColumn::DirWastedSpace: {
      // In whole units both sizes are converted first, so the cell is the difference of two
      // shown figures; with decimals the difference of the bytes.
      const double act = acc ? d.ActDirSize : d.CurrActDirSize;
      const double size = acc ? d.DirSize : d.CurrDirSize;
      const TSizeUnit unit = c.Input.ShowSizeIn;
      // The difference is tested as well as both sizes, because it can be far smaller than either
      // and need decimals when they do not. If all three are whole and the sizes convert to 12 and
      // 9, the cell reads 3.
      if (WindowSize(act, unit).Decimals == 0 && WindowSize(size, unit).Decimals == 0 &&
          WindowSize(act - size, unit).Decimals == 0)
        return FormatLocaleNumber(ToDisplayUnit(act, unit) - ToDisplayUnit(size, unit), 15) + QStringLiteral("  ") +
               c.UnitText;
      return SizeCell(act - size, c);
    }
    // Two decimals already make at least four characters, as in "0.00", so a width of 3 adds no
    // padding.
    case TTreeColumn::DirPercentofParent: return FormatLocaleNumber(d.PercentOfParent, 3, 2);
    case TTreeColumn::DirActSize: return SizeCell(acc ? d.ActDirSize : d.CurrActDirSize, c);
    case TTreeColumn::DirOwner: return QString::fromStdString(d.Owner);
    case TTreeColumn::DirCompSize: return SizeCell(acc ? d.CompDirSize : d.CurrCompDirSize, c);
    case TTreeColumn::DirLastCrtDate: return FormatShortDateTime(acc ? d.LastCrtDate : d.CurrLastCrtDate);
    case TTreeColumn::DirLastModDate: return FormatShortDateTime(acc ? d.LastModDate : d.CurrLastModDate);
    case TTreeColumn::DirLastAccDate: return FormatShortDateTime(acc ? d.LastAccDate : d.CurrLastAccDate);
    case TTreeColumn::DirLastCrtSize: return SizeCell(d.DirCrtActSize, c);
    case TTreeColumn::DirLastCrtFiles: return CountCell(d.DirCrtActFiles, 10);
    case TTreeColumn::DirLastModSize: return SizeCell(d.DirModActSize, c);
    case TTreeColumn::DirLastModFiles: return CountCell(d.DirModActFiles, 10);
    case TTreeColumn::DirLastAccSize: return SizeCell(d.DirAccActSize, c);
    case TTreeColumn::DirLastAccFiles: return CountCell(d.DirAccActFiles, 10);
  }
  return {};
}

// Figures come back as the node stores them, with sizes in bytes and not in the unit on display.
// Wasted space is therefore the plain byte difference, without the per-unit conversion the cell
// may use. A name that matches none of the texts gives 0.
double HighlightValue(const TDirInfo& d, const TInputObject& input) {
  const bool acc = input.ShowAccumulated;
  const std::string& name = input.TreeHighlightList;
  if (name == "Directory Size") return acc ? d.DirSize : d.CurrDirSize;
  if (name == "Number of Files") return acc ? d.DirFiles : d.CurrDirFiles;
  if (name == "Actual Size") return acc ? d.ActDirSize : d.CurrActDirSize;
  if (name == "Wasted Space") return acc ? d.ActDirSize - d.DirSize : d.CurrActDirSize - d.CurrDirSize;
  if (name == "Directory Count") return acc ? d.DirCount : d.CurrDirCount;
  if (name == "Compressed Size") return acc ? d.CompDirSize : d.CurrCompDirSize;
  return 0;
}

// An empty list name turns highlighting off, and so does an operator outside the five. An unknown
// list name does not, as its 0 is still compared with the reference value.
bool IsHighlighted(const TDirInfo& d, const TInputObject& input) {
  if (input.TreeHighlightList.empty()) return false;
  const double value = HighlightValue(d, input);
  const double reference = input.TreeHighlightValue;
  const std::string& op = input.TreeHighlightCompare;
  if (op == "=") return value == reference;
  if (op == ">") return value > reference;
  if (op == ">=") return value >= reference;
  if (op == "<=") return value <= reference;
  if (op == "<") return value < reference;
  return false;
}

// Tests a single bit and ignores the others: 0x810 counts as compressed, 0x010 does not.
bool IsCompressedDirectory(const TDirInfo& d) { return (d.DirAttr & 0x800u) != 0; }

// The highlight takes precedence, and the compressed state then only changes its shade: magenta
// instead of red, as blue replaces black without a highlight.
QColor TreeCellForeground(const TDirInfo& d, const TInputObject& input) {
  const bool compressed = IsCompressedDirectory(d);
  if (IsHighlighted(d, input)) return compressed ? QColor(Qt::magenta) : QColor(Qt::red);
  return compressed ? QColor(Qt::blue) : QColor(Qt::black);
}

// Highlighted cells keep the colours of TreeCellForeground. Only the plain ones change, since
// black or blue text would be hard to read on the black selection.
QColor SelectedCellForeground(const TDirInfo& d, const TInputObject& input) {
  const bool compressed = IsCompressedDirectory(d);
  if (IsHighlighted(d, input)) return compressed ? QColor(Qt::magenta) : QColor(Qt::red);
  return compressed ? QColor(Qt::cyan) : QColor(Qt::white);
}

// Columns without a colour of their own in the input specs, such as the dates and the activity
// figures, fall through to white.
QColor TreeCellBackground(TTreeColumn column, const TInputObject& in) {
  switch (column) {
    case TTreeColumn::DirName: return ToQColor(in.ColorDirName);
    case TTreeColumn::DirFiles: return ToQColor(in.ColorDirFiles);
    case TTreeColumn::DirSize: return ToQColor(in.ColorDirSize);
    case TTreeColumn::DirDirectories: return ToQColor(in.ColorDirDirectories);
    case TTreeColumn::DirActSize: return ToQColor(in.ColorDirActSize);
    case TTreeColumn::DirWastedSpace: return ToQColor(in.ColorDirWastedSpace);
    case TTreeColumn::DirPercentofParent: return ToQColor(in.ColorDirPercentofParent);
    case TTreeColumn::DirOwner: return ToQColor(in.ColorDirOwner);
    default: return QColor(Qt::white);
  }
}

}  // namespace orvalis
