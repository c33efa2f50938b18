#pragma once
#include <QString>

// The folder that keeps one player's files: the saved game, the settings, the answer history and
// the lock that keeps a second start out. It is worked out once at start and handed to every part
// of the game that keeps files, so that none of them finds it on its own and another folder (a
// test's, another player's) needs no other code. The questions a family writes are one file for
// every player, in the first player's folder.
class PlayerFolder {
public:
    explicit PlayerFolder(QString path);
    // Another player's folder; the family's questions stay in `familyFolder`.
    PlayerFolder(QString path, QString familyFolder);
    // The game's folder in a documents folder.
    static PlayerFolder inDocuments(const QString& documents);

    // Without a trailing separator.
    const QString& path() const { return m_path; }
    QString file(const QString& name) const { return m_path + u'/' + name; }

    // The family's own questions, written by the editor.
    static QString questionsName() { return QStringLiteral("NewTuikamondai.txt"); }
    QString questionsFile() const { return m_familyPath + u'/' + questionsName(); }
    const QString& familyPath() const { return m_familyPath; }
    // The answer history's name for the saved game, beside the record.
    static QString gameIdName() { return QStringLiteral("record1.history"); }

private:
    QString m_path;
    QString m_familyPath;
};
