/*
 * Builds the product's About dialog in its constructor: an optional logo, the name and version,
 * two labels that act as links, and a button row. The caller passes in what the links and the
 * Contact Info button do, so this code only decides whether a link is live and runs the matching
 * callback on a click. OK is the one button handled here, by accepting the dialog.
 */
#include "shell/ui/AboutBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvalis {
namespace {

// A label that works like a link: hand cursor, one click runs the action.
QLabel* ActionLabel(const QString& text, bool available, const QString& unavailableHint,
                    const std::function<void()>& action, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAlignment(Qt::AlignCenter);
  if (available) {
    // The label shows rich text, so the caption is escaped first. The "#" target is never
    // followed; it only makes the label emit linkActivated.
    label->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()));
    label->setCursor(Qt::PointingHandCursor);
    // The action is copied into the lambda because the reference ends with this call. An empty
    // std::function would throw when called, hence the test.
    QObject::connect(label, &QLabel::linkActivated, parent, [action] {
      if (action) action();
    });
  } else {
    label->setText(text);
    label->setEnabled(false);
    label->setToolTip(unavailableHint);
  }
  return label;
}

}  // namespace

TForm_AboutBox::TForm_AboutBox(const QString& productName, const QString& version, const QString& supportAddress,
                               const QString& webSite, const QString& logoFile, TAboutBoxActions actions,
                               QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("Form_AboutBox"));
  setWindowTitle(QStringLiteral("About ") + productName);
  setWindowModality(Qt::WindowModal);  // the manual opened from here stays usable
  setMinimumWidth(340);
  auto* layout = new QVBoxLayout(this);
  // A null pixmap means the file could not be loaded; the box then simply has no picture.
  if (QPixmap logo(logoFile); !logoFile.isEmpty() && !logo.isNull()) {
    auto* picture = new QLabel(this);
    // Wide logos shrink and narrow ones keep their size: 800 pixels become 360, 200 stay 200, with
    // the height in proportion.
    picture->setPixmap(logo.scaledToWidth(std::min(logo.width(), 360), Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
  }
  auto* name = new QLabel(productName, this);
  name->setObjectName(QStringLiteral("Label_ProductName"));
  QFont big = name->font();
  big.setPointSizeF(big.pointSizeF() * 2);
  big.setBold(true);
  name->setFont(big);
  name->setAlignment(Qt::AlignCenter);
  name->setMinimumWidth(320);
  layout->addWidget(name);
  auto* versionLabel = new QLabel(QStringLiteral("Version: ") + version, this);
  versionLabel->setObjectName(QStringLiteral("Label_Version"));
  versionLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(versionLabel);
  auto* purpose = new QLabel(QStringLiteral("Measures how disk space is used."), this);
  purpose->setAlignment(Qt::AlignCenter);
  layout->addWidget(purpose);
  layout->addSpacing(8);
  const QString hint = QStringLiteral("Set it in the [SUPPORT] section of Orvalis.ini");
  Label_EmailSupport = ActionLabel(QStringLiteral("Email Support"), !supportAddress.isEmpty(),
                                   QStringLiteral("No support address is set. ") + hint, actions.EmailSupport, this);
  Label_EmailSupport->setObjectName(QStringLiteral("Label_EmailSupport"));
  Label_VisitWebSite = ActionLabel(QStringLiteral("Visit Our WebSite"), !webSite.isEmpty(),
                                   QStringLiteral("No web site is set. ") + hint, actions.VisitWebSite, this);
  Label_VisitWebSite->setObjectName(QStringLiteral("Label_VisitWebSite"));
  layout->addWidget(Label_EmailSupport);
  layout->addWidget(Label_VisitWebSite);
  layout->addSpacing(8);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* contact = buttons->addButton(QStringLiteral("Contact Info."), QDialogButtonBox::HelpRole);
  contact->setObjectName(QStringLiteral("Button_ContactInfo"));
  // Copied out of the constructor's parameter, which is gone by the time the button is clicked.
  connect(contact, &QPushButton::clicked, this, [contactInfo = actions.ContactInfo] {
    if (contactInfo) contactInfo();
  });
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(buttons);
  // The dialog keeps the size its layout asks for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace orvalis
