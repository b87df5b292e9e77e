/*
 * Joins several PDFs into one by copying their objects, without drawing anything again. Each part
 * is indexed through its own cross-reference table; the first keeps its object numbers and page
 * tree, while later ones give only what their pages refer to, under new numbers. The objects are
 * then written in turn with their offsets noted, and a new table and the first part's adapted
 * trailer close the file. The parts are held as views, so the caller's byte arrays must stay
 * unchanged during the join. Input of another shape than expected ends in a std::runtime_error.
 */
#include "reports/PdfParts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace orvalis {
namespace {

[[noreturn]] void Unreadable(const std::string& why) {
  throw std::runtime_error("A PDF part cannot be joined: " + why);
}

// strchr also finds the terminating zero, so a NUL byte counts as a delimiter, as it does in PDF.
bool IsDelimiter(char c) { return std::isspace(static_cast<unsigned char>(c)) || std::strchr("()<>[]{}/%", c); }

// A number at text[at], or -1.
long ReadNumber(std::string_view text, size_t& at) {
  size_t end = at;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  // Without a digit, at stays where it was; otherwise it ends up just past the last digit. A
  // number too large for long comes back as 0, because from_chars then leaves value alone.
  if (end == at) return -1;
  long value = 0;
  std::from_chars(text.data() + at, text.data() + end, value);
  at = end;
  return value;
}

void SkipSpace(std::string_view text, size_t& at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
}

// Calls found(begin, end, number) for each "n g R" of a dictionary or array text, outside its
// strings.
template <typename F>
void ForEachReference(std::string_view text, F found) {
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '(') {  // a literal string, with nesting and escapes
      // The opening bracket itself raises the depth to 1, so (a (b) c) is skipped as a whole. A
      // backslash takes the next character with it, so an escaped bracket does not count.
      int depth = 0;
      for (; i < text.size(); ++i) {
        if (text[i] == '\\') {
          ++i;
        } else if (text[i] == '(') {
          ++depth;
        } else if (text[i] == ')' && --depth == 0) {
          ++i;
          break;
        }
      }
      continue;
    }
    if (c == '<' && i + 1 < text.size() && text[i + 1] == '<') {  // a dictionary opens
      // Both brackets are passed at once; the second one alone would be taken for the start of a
      // hexadecimal string.
      i += 2;
      continue;
    }
    if (c == '<') {  // a hexadecimal string
      const size_t close = text.find('>', i);
      i = close == std::string_view::npos ? text.size() : close + 1;
      continue;
    }
    // A digit after any other character belongs to a name or a number, as in /F12 or after the
    // point of 1.5, and cannot open a reference.
    const bool starts = std::isdigit(static_cast<unsigned char>(c)) && (i == 0 || IsDelimiter(text[i - 1]));
    if (!starts) {
      ++i;
      continue;
    }
    size_t at = i;
    const long number = ReadNumber(text, at);
    size_t after = at;
    SkipSpace(text, after);
    const bool spaced = after > at;
    at = after;
    const long generation = spaced ? ReadNumber(text, at) : -1;
    after = at;
    SkipSpace(text, after);
    // The R must stand alone: "1 0 RG" is not a reference.
    if (generation >= 0 && after > at && after < text.size() && text[after] == 'R' &&
        (after + 1 == text.size() || IsDelimiter(text[after + 1]))) {
      found(i, after + 1, static_cast<int>(number));
      i = after + 1;
    } else {
      // Past this number only: the next one may start a reference ("0 0 842" then "7 0 R").
      size_t past = i;
      ReadNumber(text, past);
      i = past;
    }
  }
}

// The reference "key n g R" in a dictionary, or 0.
int ReferenceAfter(std::string_view dictionary, std::string_view key) {
  const size_t at = dictionary.find(key);
  if (at == std::string_view::npos) return 0;
  int number = 0;
  bool done = false;
  // Only the first reference after the key is looked at, and it counts only if nothing but blanks
  // lies between. "/Root 5 0 R" gives 5 for /Root, while "/Info null /Root 5 0 R" gives 0 for
  // /Info.
  ForEachReference(dictionary.substr(at + key.size()), [&](size_t begin, size_t, int n) {
    if (!done && dictionary.substr(at + key.size(), begin).find_first_not_of(" \r\n\t") == std::string_view::npos)
      number = n;
    done = true;
  });
  return number;
}

// Only Head is searched for references and renumbered, since the bytes of a stream could look like
// a reference by chance.
struct TObjectText {
  std::string_view Head;  // the dictionary or value, up to any stream
  std::string_view Tail;  // "stream ... endstream" and what follows up to "endobj", kept as it is
};

// Reads a part from its end: startxref leads to the table, the table to the objects, the trailer
// to the catalogue, and that to the page list. The constructor fills all the fields, and the join
// only reads them.
class TPart {
 public:
  explicit TPart(std::string_view data) : Data(data) {
    const size_t mark = data.rfind("startxref");
    if (mark == std::string_view::npos) Unreadable("no startxref");
    size_t at = mark + 9;
    SkipSpace(data, at);
    const long xref = ReadNumber(data, at);
    // Only the classic table is read; a file whose startxref leads to anything but the word xref
    // is refused.
    if (xref <= 0 || static_cast<size_t>(xref) >= data.size() || data.substr(xref, 4) != "xref")
      Unreadable("no cross-reference table");
    XrefAt = static_cast<size_t>(xref);
    at = XrefAt + 4;
    std::vector<std::pair<size_t, int>> starts;  // offset, number
    for (;;) {
      SkipSpace(data, at);
      if (data.substr(at, 7) == "trailer") break;
      // A section starts with its first object number and its count, followed by one entry of
      // offset, generation and letter for each object.
      const long first = ReadNumber(data, at);
      SkipSpace(data, at);
      const long count = ReadNumber(data, at);
      if (first < 0 || count < 0) Unreadable("a damaged cross-reference table");
      for (long n = first; n < first + count; ++n) {
        SkipSpace(data, at);
        const long offset = ReadNumber(data, at);
        SkipSpace(data, at);
        ReadNumber(data, at);
        SkipSpace(data, at);
        if (offset < 0 || at >= data.size()) Unreadable("a damaged cross-reference entry");
        // Entries marked f are free numbers without an object, so they are passed over.
        if (data[at] == 'n') starts.emplace_back(static_cast<size_t>(offset), static_cast<int>(n));
        ++at;
      }
    }
    const size_t trailerEnd = data.find("startxref", at);
    Trailer = data.substr(at + 7, trailerEnd - at - 7);
    Root = ReferenceAfter(Trailer, "/Root");
    Info = ReferenceAfter(Trailer, "/Info");
    // The table gives starts but no lengths, so an object is taken to run to the next start, and
    // the last one to the table. Starts 15 and 90 with the table at 200 give 15 to 90 and 90 to
    // 200.
    std::sort(starts.begin(), starts.end());
    for (size_t i = 0; i < starts.size(); ++i) {
      const size_t begin = starts[i].first;
      const size_t end = i + 1 < starts.size() ? starts[i + 1].first : XrefAt;
      if (end <= begin || end > XrefAt) Unreadable("objects out of place");
      Order.push_back(starts[i].second);
      Objects[starts[i].second] = Split(starts[i].second, data.substr(begin, end - begin));
    }
    Pages = ReferenceAfter(Object(Root).Head, "/Pages");
    const std::string_view pages = Object(Pages).Head;
    const size_t kids = pages.find("/Kids");
    const size_t open = pages.find('[', kids);
    const size_t close = pages.find(']', open);
    if (kids == std::string_view::npos || open == std::string_view::npos || close == std::string_view::npos)
      Unreadable("no page list");
    // The page list is taken as flat: the join counts each entry as one page.
    ForEachReference(pages.substr(open + 1, close - open - 1), [&](size_t, size_t, int n) { Kids.push_back(n); });
  }

  const TObjectText& Object(int number) const {
    const auto found = Objects.find(number);
    if (found == Objects.end()) Unreadable("object " + std::to_string(number) + " is missing");
    return found->second;
  }
  // What comes before this position is the file's opening lines. Without a line break before the
  // first object, npos + 1 wraps round to 0.
  size_t FirstObjectAt() const {
    const size_t at = Data.find(" obj");
    return Data.rfind('\n', at) + 1;
  }

  std::string_view Data;
  std::string_view Trailer;
  size_t XrefAt = 0;
  int Root = 0, Info = 0, Pages = 0;
  std::vector<int> Kids;
  std::vector<int> Order;  // object numbers in file order
  std::unordered_map<int, TObjectText> Objects;

 private:
  // The object must open with the number the table gave it. The last endobj is the one taken, as a
  // stream's bytes might contain that word. Head begins right after obj and keeps the white space
  // there.
  static TObjectText Split(int number, std::string_view text) {
    size_t at = 0;
    if (ReadNumber(text, at) != number) Unreadable("object " + std::to_string(number) + " is not where it is listed");
    const size_t obj = text.find("obj", at);
    const size_t end = text.rfind("endobj");
    if (obj == std::string_view::npos || end == std::string_view::npos || end < obj) Unreadable("an unended object");
    const std::string_view body = text.substr(obj + 3, end - obj - 3);
    // The stream keyword follows the dictionary's end; a dictionary's strings are skipped.
    for (size_t from = 0;;) {
      const size_t stream = body.find("stream", from);
      if (stream == std::string_view::npos) return {body, {}};
      const size_t after = stream + 6;
      // The word is the keyword only with a blank, line end or > before it and a line end after
      // it, so a name such as /ObjStream does not cut the object.
      const bool keyword = stream > 0 && std::strchr("\r\n >", body[stream - 1]) && after < body.size() &&
                           (body[after] == '\n' || body[after] == '\r');
      if (keyword) return {body.substr(0, stream), body.substr(stream)};
      from = stream + 6;
    }
  }
};

// At counts the bytes passed to Write and starts from 0, so the offsets are right only if the
// device is at its beginning and nothing else writes to it.
class TJoinedPdf {
 public:
  explicit TJoinedPdf(QIODevice& out) : Out(out) {}

  void Write(std::string_view bytes) {
    if (Out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
      throw std::runtime_error("Cannot write the PDF: " + Out.errorString().toStdString());
    At += bytes.size();
  }
  void WriteObject(int number, std::string_view head, std::string_view tail) {
    // Noted before anything is written, because the table must point at the first digit of the
    // object's number.
    Offsets[number] = At;
    Write(std::to_string(number) + " 0 obj");
    Write(head);
    Write(tail);
    Write("endobj\n");
  }
  void WriteTable(std::string_view trailer, int size) {
    const size_t xref = At;
    // Each entry is exactly 20 bytes long, as the format demands, so that a reader can reach entry
    // n by arithmetic; the blank before the line end is part of that.
    std::string table = "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
    char line[24];
    for (int n = 1; n < size; ++n) {
      const auto found = Offsets.find(n);
      // Numbers that were not written get a free entry, which keeps the table one unbroken section
      // from 0 to size - 1.
      if (found == Offsets.end())
        table += "0000000000 00000 f \n";
      else
        table.append(line, static_cast<size_t>(std::snprintf(line, sizeof line, "%010zu 00000 n \n", found->second)));
    }
    Write(table);
    // The first part's trailer with the new size.
    std::string text(trailer);
    const size_t key = text.find("/Size");
    size_t at = key + 5;
    SkipSpace(text, at);
    size_t end = at;
    ReadNumber(text, end);
    text.replace(at, end - at, std::to_string(size));
    Write("trailer" + text + "startxref\n" + std::to_string(xref) + "\n%%EOF\n");
  }

 private:
  QIODevice& Out;
  size_t At = 0;
  std::map<int, size_t> Offsets;
};

// The text with each reference renumbered.
template <typename F>
std::string Renumbered(std::string_view text, F newNumber) {
  // Text between references is copied unchanged. With 7 becoming 42, "/Font 7 0 R /N 3" turns into
  // "/Font 42 0 R /N 3". The generation is written as 0, to match WriteObject.
  std::string out;
  size_t copied = 0;
  ForEachReference(text, [&](size_t begin, size_t end, int number) {
    out.append(text.substr(copied, begin - copied));
    out += std::to_string(newNumber(number)) + " 0 R";
    copied = end;
  });
  out.append(text.substr(copied));
  return out;
}

// Objects of a later part that its pages need (the page tree's root is the first part's).
std::vector<int> NeededObjects(const TPart& part) {
  std::unordered_set<int> needed;
  std::vector<int> pending(part.Kids.begin(), part.Kids.end());
  while (!pending.empty()) {
    const int number = pending.back();
    pending.pop_back();
    // A page refers back to its page tree, and following that would lead on to the tree's other
    // contents. The insert test ends cycles and handles shared objects once.
    if (number == part.Pages || !needed.insert(number).second) continue;
    ForEachReference(part.Object(number).Head, [&](size_t, size_t, int n) { pending.push_back(n); });
  }
  // The set has no order of its own; going by file order gives the same output for the same input.
  std::vector<int> inOrder;
  for (const int number : part.Order)
    if (needed.contains(number)) inOrder.push_back(number);
  return inOrder;
}

}  // namespace

void JoinPdfParts(const std::vector<QByteArray>& parts, QIODevice& out) {
  if (parts.empty()) throw std::runtime_error("A PDF part cannot be joined: there is none");
  std::vector<TPart> read;
  read.reserve(parts.size());
  for (const QByteArray& part : parts) read.emplace_back(std::string_view(part.constData(), part.size()));
  const TPart& first = read.front();

  // New numbers: the first part keeps its own, the others follow in turn.
  int next = 1;
  for (const auto& [number, text] : first.Objects) next = std::max(next, number + 1);
  std::vector<std::unordered_map<int, int>> numbers(read.size());
  std::vector<std::vector<int>> kept(read.size());
  // If the first part's highest number is 40 and the second part keeps 5 objects, these become 41
  // to 45 and the third part goes on from 46.
  for (size_t p = 1; p < read.size(); ++p) {
    kept[p] = NeededObjects(read[p]);
    for (const int number : kept[p]) numbers[p][number] = next++;
    // The later page trees are not copied; their number maps to the first part's tree, so the
    // moved pages name that one as their parent.
    numbers[p][read[p].Pages] = first.Pages;
  }

  std::string kids;
  int pageCount = 0;
  // Going through the parts in order keeps the pages in the document's order.
  for (size_t p = 0; p < read.size(); ++p) {
    for (const int kid : read[p].Kids) {
      kids += std::to_string(p == 0 ? kid : numbers[p].at(kid)) + " 0 R\n";
      ++pageCount;
    }
  }

  TJoinedPdf joined(out);
  joined.Write(first.Data.substr(0, first.FirstObjectAt()));
  for (const int number : first.Order) {
    const TObjectText& object = first.Object(number);
    if (number != first.Pages) {
      joined.WriteObject(number, object.Head, object.Tail);
      continue;
    }
    std::string head(object.Head);
    const size_t open = head.find('[', head.find("/Kids"));
    // The first part's page tree takes over the pages of all parts. /Count is looked up only after
    // this, since the longer list may have moved it.
    head.replace(open + 1, head.find(']', open) - open - 1, "\n" + kids);
    const size_t count = head.find("/Count");
    if (count != std::string::npos) {
      size_t at = count + 6;
      SkipSpace(head, at);
      size_t end = at;
      ReadNumber(head, end);
      head.replace(at, end - at, std::to_string(pageCount));
    }
    joined.WriteObject(number, head, object.Tail);
  }
  for (size_t p = 1; p < read.size(); ++p) {
    for (const int number : kept[p]) {
      const TObjectText& object = read[p].Object(number);
      joined.WriteObject(numbers[p].at(number),
                         Renumbered(object.Head,
                                    [&](int n) {
                                      // NeededObjects followed the same references, so a number is
                                      // expected for each; the test keeps a mismatch between the
                                      // two from writing a broken reference.
                                      const auto found = numbers[p].find(n);
                                      if (found == numbers[p].end()) Unreadable("a reference to a missing object");
                                      return found->second;
                                    }),
                         object.Tail);
    }
  }
  // next is one above the highest number given out, which is the value /Size has to hold.
  joined.WriteTable(first.Trailer, next);
}

}  // namespace orvalis
