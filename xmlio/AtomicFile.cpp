#include "xmlio/AtomicFile.h"

#include <fcntl.h>

#include "platform/PhaseClock.h"
#include "xmlio/XmlErrors.h"

namespace orvalis {

TAtomicFileWriter::TAtomicFileWriter(std::string target) : TByteSink(kFlushSize), TargetPath(std::move(target)) {
  try {
    File.emplace(TargetPath);
  } catch (const ESafeTargetError& error) {
    throw TXmlFileError(error.what());
  }
  Reserve(kFlushSize + 4096);
}

TAtomicFileWriter::~TAtomicFileWriter() = default;

void TAtomicFileWriter::Flush() {
  WriteOut(Bytes());
  Clear();
}

void TAtomicFileWriter::WriteOut(std::string_view bytes) {
  try {
    File->Write(bytes);
  } catch (const ESafeTargetError& error) {
    throw TXmlFileError(error.what());
  }
  Written += bytes.size();
  if (Written - WritebackStarted >= kWritebackStep) {
    // Writeback starts now for what is written, without waiting: the sync at the end then waits
    // for the last stretch only, not for the whole file.
    ::sync_file_range(File->Fd(), static_cast<off_t>(WritebackStarted), static_cast<off_t>(Written - WritebackStarted),
                      SYNC_FILE_RANGE_WRITE);
    WritebackStarted = Written;
  }
}

void TAtomicFileWriter::Commit() {
  Flush();
  MarkPhase("results-write");
  try {
    File->Commit();
  } catch (const ESafeTargetError& error) {
    throw TXmlFileError(error.what());
  }
}

}  // namespace orvalis
