#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace bempo {

// The game's texts are 8-bit Latin-1 both ways; they change form here and only here.
inline QString Text(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace bempo
