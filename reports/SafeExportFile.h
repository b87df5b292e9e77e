// A user-named export file for Qt writers, through the safe-target routine: a QIODevice on the
// temporary file, renamed over the target on Commit. Failures throw EReportExportError with the
// system's reason.
#pragma once

#include <QFile>
#include <QString>
#include <optional>

#include "platform/SafeTarget.h"

namespace orvalis {

class TSafeExportFile {
 public:
  explicit TSafeExportFile(const QString& fileName);
  QIODevice& Device() { return Out; }
  const QString& FileName() const { return Name; }
  void Commit();

 private:
  QString Name;
  std::optional<TSafeTargetFile> Target;
  QFile Out;
};

}  // namespace orvalis
