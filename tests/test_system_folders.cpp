// Where the game finds the player's documents folder, run as its start runs it (a child process
// under each environment, so that HOME and user-dirs.dirs are read fresh).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {
enum class Home { Unset, Empty, Relative, Temporary };
// Where user-dirs.dirs is written: nowhere, in ~/.config, or in a folder XDG_CONFIG_HOME names
// (which keeps the account's own ~/.config out of the rows whose home is the account's).
enum class UserDirs { None, InHome, InConfigHome };

struct Case {
    const char* name;
    Home home;
    UserDirs where;
    const char* userDirs; // the file's text
    const char* expected; // "~" is the temporary home, "@" the account's home from the password database
};

const Case cases[] = {
    {"HOME unset", Home::Unset, UserDirs::InConfigHome, "", "@/Documents"},
    {"HOME empty, with user-dirs.dirs", Home::Empty, UserDirs::InConfigHome,
     "XDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n", "@/ドキュメント"},
    {"HOME relative", Home::Relative, UserDirs::InConfigHome, "", "@/Documents"},
    {"no user-dirs.dirs, no Documents folder", Home::Temporary, UserDirs::None, "", "~/Documents"},
    {"a Japanese desktop's user-dirs.dirs", Home::Temporary, UserDirs::InHome,
     "# This file is written by xdg-user-dirs-update\n"
     "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n"
     "XDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n"
     "XDG_MUSIC_DIR=\"$HOME/音楽\"\n",
     "~/ドキュメント"},
    {"a folder outside the home", Home::Temporary, UserDirs::InHome, "XDG_DOCUMENTS_DIR=\"/srv/書類/\"\n",
     "/srv/書類"},
    {"turned off: the home itself", Home::Temporary, UserDirs::InHome, "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "~"},
    {"named by nothing", Home::Temporary, UserDirs::InHome, "XDG_DOCUMENTS_DIR=\"\"\n", "~"},
    {"named by a relative path", Home::Temporary, UserDirs::InHome, "XDG_DOCUMENTS_DIR=\"書類\"\n", "~"},
};

QString accountHome() {
    const passwd* account = getpwuid(getuid());
    return account ? QDir::cleanPath(QString::fromUtf8(account->pw_dir)) : QString();
}

void write(const QString& path, const char* text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}
} // namespace

TEST(SystemFolders, FindsTheDocumentsFolderUnderEachEnvironment) {
    ASSERT_FALSE(accountHome().isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString home = dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        switch (c.home) {
        case Home::Unset:
            break;
        case Home::Empty:
            env.insert(QStringLiteral("HOME"), QString());
            break;
        case Home::Relative:
            env.insert(QStringLiteral("HOME"), QStringLiteral("player"));
            break;
        case Home::Temporary:
            env.insert(QStringLiteral("HOME"), home);
            break;
        }
        if (c.where == UserDirs::InHome) {
            write(home + QStringLiteral("/.config/user-dirs.dirs"), c.userDirs);
        } else if (c.where == UserDirs::InConfigHome) {
            const QString config = dir.filePath(QStringLiteral("config"));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
            write(config + QStringLiteral("/user-dirs.dirs"), c.userDirs);
        }

        QProcess helper;
        helper.setProcessEnvironment(env);
        // A relative HOME or documents folder would be taken from here.
        helper.setWorkingDirectory(dir.path());
        helper.start(QStringLiteral(HIRARI_FOLDERS_HELPER), QStringList());
        ASSERT_TRUE(helper.waitForFinished(60'000));
        ASSERT_EQ(helper.exitCode(), 0);

        QString expected = QString::fromUtf8(c.expected);
        if (expected.startsWith(u'~')) expected.replace(0, 1, home);
        if (expected.startsWith(u'@')) expected.replace(0, 1, accountHome());
        EXPECT_EQ(QString::fromUtf8(helper.readAllStandardOutput()).toStdString(), expected.toStdString());
    }
}
