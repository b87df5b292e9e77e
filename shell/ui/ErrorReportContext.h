// Keeps the error report's view of the window program current: the screen's size and the
// titles of the program's own visible windows (never another program's), which a crash report's
// helper process is handed.
#pragma once

#include <QObject>

namespace orvalis {

class TKzExceptionHanlder;

class TErrorReportContext final : public QObject {
  Q_OBJECT

 public:
  TErrorReportContext(TKzExceptionHanlder& handler, QObject* parent = nullptr);

  // The program's visible top-level windows, by title.
  static std::vector<std::string> VisibleWindowTitles();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Update();

  TKzExceptionHanlder& Handler;
  bool Pending = false;
};

}  // namespace orvalis
