// The windows that dock into the main window's two areas. Input editors live only in the
// input area and output views only in the output area; each area's dock host enforces that.
#pragma once

#include <QDockWidget>
#include <QRect>

namespace orvalis {

enum class TDockKind { Input, Output };

class TForm_BaseDockingForm : public QDockWidget {
  Q_OBJECT

 public:
  TForm_BaseDockingForm(const QString& title, TDockKind kind, QWidget* parent = nullptr);

  TDockKind Kind() const { return DockKind; }
  // The key of the dock lists: the window's class name.
  QString ClassName() const { return QString::fromLatin1(metaObject()->className()); }

  // Set by a dock list just before it closes the window, so the close is not reported back.
  bool ClosedByList = false;
  // Bounds while floating, remembered when the window starts floating.
  QRect FloatBounds;
  // Temporary views are freed when closed; the others are only hidden.
  bool IsTemporary() const { return testAttribute(Qt::WA_DeleteOnClose); }

 signals:
  void Closed(orvalis::TForm_BaseDockingForm* form);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TDockKind DockKind;
};

class TForm_BaseInputDock : public TForm_BaseDockingForm {
  Q_OBJECT

 public:
  explicit TForm_BaseInputDock(const QString& title, QWidget* parent = nullptr)
      : TForm_BaseDockingForm(title, TDockKind::Input, parent) {}
};

class TForm_BaseOutputDock : public TForm_BaseDockingForm {
  Q_OBJECT

 public:
  explicit TForm_BaseOutputDock(const QString& title, QWidget* parent = nullptr)
      : TForm_BaseDockingForm(title, TDockKind::Output, parent) {}
};

// An output view that is freed when it closes.
class TForm_BaseOutputTempDock : public TForm_BaseOutputDock {
  Q_OBJECT

 public:
  explicit TForm_BaseOutputTempDock(const QString& title, QWidget* parent = nullptr);
};

}  // namespace orvalis
