// While a window waits on a server with its events running: Esc pressed anywhere in the program
// calls onEscape, and the other keys and clicks are dropped, so that nothing else starts before
// the answer is in. A dialog that opens meanwhile (a message of the wait) gets its input as
// usual.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace orvalis {

class TEscapeWhileWaiting final : public QObject {
 public:
  explicit TEscapeWhileWaiting(std::function<void()> onEscape);
  ~TEscapeWhileWaiting() override;
  TEscapeWhileWaiting(const TEscapeWhileWaiting&) = delete;
  TEscapeWhileWaiting& operator=(const TEscapeWhileWaiting&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> OnEscape;
  QWidget* ModalAtStart;
};

}  // namespace orvalis
