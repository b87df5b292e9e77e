// Writes the built-in layout of every report as its template file into a folder: the shipped
// templates under share/Reports are made with it, and a test holds them to the built-in ones.
//   orvalis_write_templates <folder>
#include <cstdio>

#include "reports/DefaultTemplates.h"
#include "reports/ReportKinds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  try {
    for (const orvalis::TReportKindInfo& info : orvalis::AllReportKinds()) {
      const QString file =
          QString::fromLocal8Bit(argv[1]) + "/" +
          QString::fromUtf8(info.TemplateFile.data(), static_cast<qsizetype>(info.TemplateFile.size()));
      orvalis::SaveReportTemplate(orvalis::DefaultTemplate(info.Kind), file);
      std::printf("%s\n", file.toLocal8Bit().constData());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
