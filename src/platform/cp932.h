#pragma once
#include <QByteArray>
#include <QString>

// Code page 932 (Windows-31J), the encoding of every text file and speech string on disk.
namespace Cp932 {
// Characters that CP932 cannot hold become '?'.
QByteArray encode(const QString& text);
// Bytes that are not valid CP932 become U+FFFD.
QString decode(const QByteArray& bytes);
} // namespace Cp932
