// The About box: the product, its version, and the ways to reach support.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;

namespace orvalis {

struct TAboutBoxActions {
  std::function<void()> EmailSupport;
  std::function<void()> VisitWebSite;
  std::function<void()> ContactInfo;  // help topic "Contact"
};

class TForm_AboutBox final : public QDialog {
  Q_OBJECT

 public:
  // An empty support address or web site leaves its label disabled, saying where to set it.
  TForm_AboutBox(const QString& productName, const QString& version, const QString& supportAddress,
                 const QString& webSite, const QString& logoFile, TAboutBoxActions actions, QWidget* parent = nullptr);

  QLabel* Label_EmailSupport = nullptr;
  QLabel* Label_VisitWebSite = nullptr;
};

}  // namespace orvalis
