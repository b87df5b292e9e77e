// The start-up window: version, product name and the logos, closed by its timer or a click.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

namespace orvalis {

class TForm_KzSplashScreen final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCloseAfterMs = 10000;

  // logoFolder: where "BrandLogo.gif" and "ProductLogo.gif" are looked for.
  TForm_KzSplashScreen(const QString& productName, const QString& version, const QString& logoFolder);

  // Run when the timer fires instead of closing (start-up closes through the configuration).
  std::function<void()> TimerAction;
  QTimer CloseTimer;

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString LogoFolder;
  QLabel* BrandLogo = nullptr;
  QLabel* ProductLogo = nullptr;
};

}  // namespace orvalis
