#pragma once
#include <QString>

// The folder that keeps one player's files: the saved game, the settings, the player's own
// questions, the answer history and the lock that keeps a second start out. It is worked out once
// at start and handed to every part of the game that keeps files, so that none of them finds it
// on its own and another folder (a test's, another player's) needs no other code.
class PlayerFolder {
public:
    explicit PlayerFolder(QString path);
    // The game's folder in a documents folder.
    static PlayerFolder inDocuments(const QString& documents);

    // Without a trailing separator.
    const QString& path() const { return m_path; }
    QString file(const QString& name) const { return m_path + u'/' + name; }

    // The player's own questions, written by the editor.
    static QString questionsName() { return QStringLiteral("NewTuikamondai.txt"); }
    // The answer history's name for the saved game, beside the record.
    static QString gameIdName() { return QStringLiteral("record1.history"); }

private:
    QString m_path;
};
