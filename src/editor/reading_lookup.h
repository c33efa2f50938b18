#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

class ReadingConverter;

// The reading the editor puts under a line. The converter misreads some idioms, so a line that is
// a known question takes its stored reading: a built-in question's first, then one of the player's,
// and only then the converter's.
class ReadingLookup {
public:
    // Written forms and their readings, in step. The lists stay the catalogue's own and are read at
    // every lookup, since the player's questions can grow during play (a resumed game may add one).
    ReadingLookup(std::span<const QString> builtinWritten, std::span<const QString> builtinReadings,
                  const QStringList& playerWritten, const QStringList& playerReadings,
                  ReadingConverter& converter);

    // An empty line is never matched against the catalogue; nothing when the converter fails.
    std::optional<QString> reading(const QString& line) const;

private:
    std::span<const QString> m_builtinWritten;
    std::span<const QString> m_builtinReadings;
    // Pointers rather than references keep the lookup assignable.
    const QStringList* m_playerWritten;
    const QStringList* m_playerReadings;
    ReadingConverter* m_converter;
};
