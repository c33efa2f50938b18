#pragma once
#include <QString>

// Turns romaji typed key by key into kana, without an input method. Hepburn and kunrei spellings,
// "nn" or "n'" for ん (and "n" before any consonant but n and y), a doubled consonant for っ,
// "x" or "l" for the small letters, "-" for ー. A key that cannot continue what is pending drops
// the pending letters and starts afresh.
class RomajiConverter {
public:
    // The kana the key completes: empty while a spelling is still open, one or two letters
    // otherwise (ん or っ may come before the key's own spelling starts).
    QString feed(QChar key);

    // Letters typed and not yet a kana.
    const QString& pending() const { return m_pending; }
    // Drops the pending letters; false when there were none.
    bool dropPending();
    void clear() { m_pending.clear(); }

private:
    // A spelling starting afresh with this key.
    QString start(QChar key);

    QString m_pending;
};
