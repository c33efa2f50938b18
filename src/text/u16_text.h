#pragma once
#include <QString>
#include <string_view>

// The compiled-in tables keep their text as UTF-16 views; Qt wants a QString.
inline QString toQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
