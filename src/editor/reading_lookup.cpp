#include "editor/reading_lookup.h"

#include "platform/reading_converter.h"

#include <algorithm>

ReadingLookup::ReadingLookup(std::span<const QString> builtinWritten,
                             std::span<const QString> builtinReadings, const QStringList& playerWritten,
                             const QStringList& playerReadings, ReadingConverter& converter)
    : m_builtinWritten(builtinWritten), m_builtinReadings(builtinReadings), m_playerWritten(&playerWritten),
      m_playerReadings(&playerReadings), m_converter(&converter) {}

std::optional<QString> ReadingLookup::reading(const QString& line) const {
    if (!line.isEmpty()) {
        const std::size_t builtins = std::min(m_builtinWritten.size(), m_builtinReadings.size());
        for (std::size_t i = 0; i < builtins; ++i) {
            if (m_builtinWritten[i] == line) return m_builtinReadings[i];
        }
        const qsizetype k = m_playerWritten->indexOf(line);
        if (k >= 0 && k < m_playerReadings->size()) return m_playerReadings->at(k);
    }
    return m_converter->phonetic(line);
}
