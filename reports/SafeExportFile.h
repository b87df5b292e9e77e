// A user-named export file for Qt writers, through the safe-target routine: a QIODevice on the
// temporary file, renamed over the target on Commit. Failures throw EReportExportError with the
// system's reason.
#pragma once

#include <QIODevice>
#include <QString>
#include <optional>

#include "platform/SafeTarget.h"

namespace orvalis {

// Writes to the target's descriptor through a buffer of its own. A failed write stays failed,
// with the system's reason: writers that pay no heed to what a write returns (text streams)
// cannot lose a piece unnoticed, and a disk that fills up half-way is not taken for a
// complete file.
class TTargetDevice : public QIODevice {
 public:
  explicit TTargetDevice(int fd) : Fd(fd) {}
  // False, with the reason in errorString(), when any byte did not reach the file.
  bool Flush();
  bool isSequential() const override { return false; }
  qint64 size() const override;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 length) override;

 private:
  int Fd;
  int FailedError = 0;
  QByteArray Pending;  // the bytes from PendingAt on, not written yet
  qint64 PendingAt = 0;
};

class TSafeExportFile {
 public:
  explicit TSafeExportFile(const QString& fileName);
  QIODevice& Device() { return *Out; }
  const QString& FileName() const { return Name; }
  void Commit();

 private:
  QString Name;
  std::optional<TSafeTargetFile> Target;
  std::optional<TTargetDevice> Out;
};

}  // namespace orvalis
