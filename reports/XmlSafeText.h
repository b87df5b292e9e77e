// The XML-safe form of text (engine/XmlSafeText.h) for Qt strings and bytes.
#pragma once

#include <QByteArray>
#include <QString>

#include "engine/XmlSafeText.h"

namespace orvalis {

inline QByteArray XmlSafeUtf8(const QByteArray& utf8) {
  const std::string_view bytes(utf8.constData(), static_cast<size_t>(utf8.size()));
  if (IsXmlSafeUtf8(bytes)) return utf8;
  const std::string safe = XmlSafeUtf8(bytes);
  return QByteArray(safe.data(), static_cast<qsizetype>(safe.size()));
}

inline QString XmlSafeText(const QString& text) { return QString::fromUtf8(XmlSafeUtf8(text.toUtf8())); }

}  // namespace orvalis
