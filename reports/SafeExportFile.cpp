#include "reports/SafeExportFile.h"

#include "reports/ExportWriters.h"

namespace orvalis {

TSafeExportFile::TSafeExportFile(const QString& fileName) : Name(fileName) {
  try {
    Target.emplace(QFile::encodeName(fileName).toStdString());
  } catch (const ESafeTargetError& error) {
    ThrowExportError(fileName, QString::fromStdString(error.Reason()));
  }
  if (!Out.open(Target->Fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
    ThrowExportError(fileName, Out.errorString());
}

void TSafeExportFile::Commit() {
  if (!Out.flush() || Out.error() != QFileDevice::NoError) ThrowExportError(Name, Out.errorString());
  Out.close();
  try {
    Target->Commit();
  } catch (const ESafeTargetError& error) {
    ThrowExportError(Name, QString::fromStdString(error.Reason()));
  }
}

}  // namespace orvalis
