/*
 * Gives Qt writers a seekable device that gathers small writes in memory and sends them to the
 * descriptor with positioned writes. Data goes from writeData into one contiguous run, which is
 * flushed when it reaches the limit or when a seek breaks it. The first error is kept and makes
 * later writes fail. An export counts only once Commit has flushed the rest and committed the
 * target.
 */
#include "reports/SafeExportFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "reports/ExportWriters.h"

namespace orvalis {

namespace {
constexpr qsizetype kPendingLimit = 64 << 10;
}

qint64 TTargetDevice::size() const {
  struct stat status {};
  const qint64 written = ::fstat(Fd, &status) == 0 ? status.st_size : 0;
  // Buffered bytes count too: 100 bytes on file with 50 pending at 100 give 150, with 50 pending
  // at 20 still 100.
  return std::max(written, PendingAt + Pending.size());
}

bool TTargetDevice::Flush() {
  qint64 done = 0;
  while (FailedError == 0 && done < Pending.size()) {
    const ssize_t written = ::pwrite(Fd, Pending.constData() + done, static_cast<size_t>(Pending.size() - done),
                                     static_cast<off_t>(PendingAt + done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A return of zero sets no errno, so a reason is supplied for it.
      FailedError = written < 0 ? errno : ENOSPC;
      setErrorString(QString::fromLocal8Bit(std::strerror(FailedError)));
    } else {
      done += written;
    }
  }
  // Dropped after a failure as well; FailedError keeps the loss from passing for success.
  Pending.clear();
  return FailedError == 0;
}

qint64 TTargetDevice::writeData(const char* data, qint64 length) {
  if (FailedError != 0) return -1;
  // A seek ends the run of bytes the buffer holds.
  if (!Pending.isEmpty() && pos() != PendingAt + Pending.size() && !Flush()) return -1;
  if (Pending.isEmpty()) PendingAt = pos();
  Pending.append(data, static_cast<qsizetype>(length));
  if (Pending.size() >= kPendingLimit && !Flush()) return -1;
  return length;
}

TSafeExportFile::TSafeExportFile(const QString& fileName) : Name(fileName) {
  try {
    Target.emplace(QFile::encodeName(fileName).toStdString());
  } catch (const ESafeTargetError& error) {
    ThrowExportError(fileName, QString::fromStdString(error.Reason()));
  }
  Out.emplace(Target->Fd());
  if (!Out->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) ThrowExportError(fileName, Out->errorString());
}

void TSafeExportFile::Commit() {
  // Must come before close, which knows nothing of Pending.
  if (!Out->Flush()) ThrowExportError(Name, Out->errorString());
  Out->close();
  try {
    Target->Commit();
  } catch (const ESafeTargetError& error) {
    ThrowExportError(Name, QString::fromStdString(error.Reason()));
  }
}

}  // namespace orvalis
