#include "players/player_roster.h"

#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

const QString Header = QStringLiteral("hirari-players\t1");
constexpr qint64 LongestFile = 1 << 20;
constexpr int LargestNumber = 99999;

// "p2", "p3", ...: the number, or 0 when `id` is not one of ours.
int numberOf(const QString& id) {
    if (id.size() < 2 || id.size() > 6 || id[0] != u'p' || id[1] == u'0') return 0;
    bool ok = false;
    const int n = id.mid(1).toInt(&ok);
    for (QChar c : id.mid(1))
        if (c < u'0' || c > u'9') return 0;
    return ok && n >= 2 && n <= LargestNumber ? n : 0;
}

QString idOf(int number) {
    return QStringLiteral("p%1").arg(number);
}

// Marks in turn, so that players listed without one (a hand-edited or damaged file) still differ.
PlayerMark markFor(int number) {
    const QList<PlayerMark> marks = PlayerMarks::all();
    return marks[(std::max(number, 1) - 1) % marks.size()];
}

int letterCount(const QString& text) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

// Names that a child would take for the same: full-width and half-width, upper and lower case.
QString comparable(const QString& name) {
    return name.trimmed().normalized(QString::NormalizationForm_KC).toCaseFolded();
}

bool fitsOnALine(const QString& text) {
    if (!QStringView(text).isValidUtf16()) return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        const QChar::Category cat = c.category();
        // U+FFFD is what broken bytes in the file read as: no name anybody gave.
        return cat == QChar::Other_Control || cat == QChar::Separator_Line ||
               cat == QChar::Separator_Paragraph || c == QChar::ReplacementCharacter;
    });
}

QString notWritten() {
    return QStringLiteral("あそぶ人の リストを ほぞん できませんでした");
}

QString gone() {
    return QStringLiteral("その人は もう いません");
}

// The desktop's record of where a trashed file came from, beside the trash's files folder.
QString trashInfoOf(const QString& inTrash) {
    const QFileInfo trashed(inTrash);
    return QFileInfo(trashed.path()).path() + QStringLiteral("/info/") + trashed.fileName() +
           QStringLiteral(".trashinfo");
}

// Takes `inTrash` back to `folder`, with the trash's note of it.
bool bringBack(const QString& inTrash, const QString& folder) {
    if (!QDir().rename(inTrash, folder)) return false;
    QFile::remove(trashInfoOf(inTrash));
    return true;
}

bool moveToTrash(const QString& folder, QString& inTrash) {
    if (!QFile::moveToTrash(folder, &inTrash)) return false;
    if (QFileInfo(inTrash).isAbsolute()) return true;
    // With no trash to be had (a file where it should be), Qt 6.4 moves the folder into "files"
    // under the working folder and says it worked. That is no trash: undo it at once.
    if (bringBack(inTrash, folder)) {
        const QString trashed = QFileInfo(inTrash).path();
        QDir().rmdir(QFileInfo(trashInfoOf(inTrash)).path());
        QDir().rmdir(trashed);
    }
    inTrash.clear();
    return false;
}

} // namespace

PlayerRoster::PlayerRoster(PlayerFolder family) : m_family(std::move(family)) {
    reload();
}

QString PlayerRoster::playersFolder() const {
    return QFileInfo(m_family.path()).path() + QStringLiteral("/ひらり文字玉2Players");
}

QString PlayerRoster::rosterPath() const {
    return playersFolder() + QStringLiteral("/players.txt");
}

const Player* PlayerRoster::find(const QString& id) const {
    for (const Player& p : m_players)
        if (p.id == id) return &p;
    return nullptr;
}

PlayerFolder PlayerRoster::folderOf(const Player& player) const {
    if (player.id == firstId()) return m_family;
    return PlayerFolder(playersFolder() + u'/' + player.id, m_family.path());
}

QString PlayerRoster::nameProblem(const QString& name, const QString& exceptId) const {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return QStringLiteral("なまえを いれてね");
    if (!fitsOnALine(trimmed)) return QStringLiteral("なまえに つかえない もじが あります");
    if (letterCount(trimmed) > MaxNameLength) return QStringLiteral("なまえは 10もじまでです");
    const QString mine = comparable(trimmed);
    for (const Player& p : m_players)
        if (p.id != exceptId && comparable(p.name) == mine)
            return QStringLiteral("おなじ なまえの 人が もう います");
    return QString();
}

QString PlayerRoster::freeName(int number) const {
    for (int n = number;; ++n) {
        const QString name = QStringLiteral("プレイヤー%1").arg(n);
        if (nameProblem(name).isEmpty()) return name;
    }
}

void PlayerRoster::reload() {
    QByteArray bytes;
    const WholeFile::ReadResult read = WholeFile::read(rosterPath(), bytes, LongestFile);
    const bool fileThere = read != WholeFile::ReadResult::Missing;
    const QString keptLast = m_last;
    m_players.clear();
    m_players << Player{firstId(), firstName(), PlayerMark::RedStar};
    m_last.clear();
    int next = 2;

    // Every line stands on its own: a damaged line costs that line, never the others.
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    bool firstNamed = false;
    for (QString line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
        const QStringList f = line.split(u'\t');
        if (f.size() == 2 && f[0] == QLatin1String("next")) {
            next = std::max(next, std::min(f[1].toInt(), LargestNumber + 1));
        } else if (f.size() == 2 && f[0] == QLatin1String("last")) {
            m_last = f[1];
        } else if (f.size() >= 4 && f[0] == QLatin1String("player")) {
            const QString id = f[1];
            const bool first = id == firstId();
            const int number = first ? 1 : numberOf(id);
            if (number == 0 || (first ? firstNamed : find(id) != nullptr)) continue;
            Player p{id, QString(), markFor(number)};
            PlayerMarks::fromKey(f[2], p.mark);
            const QString name = line.section(u'\t', 3);
            const QString exceptId = first ? firstId() : QString();
            p.name = nameProblem(name, exceptId).isEmpty() ? name.trimmed() : QString();
            if (first) {
                firstNamed = true;
                m_players[0].mark = p.mark;
                if (!p.name.isEmpty()) m_players[0].name = p.name;
            } else {
                if (p.name.isEmpty()) p.name = freeName(number);
                m_players << p;
                next = std::max(next, number + 1);
            }
        }
    }

    // A player's folder that the list does not name (a damaged list, a folder brought back
    // from the trash, a change another game made at the same moment) is listed again, so that
    // no child's record is ever out of reach.
    QList<int> unlisted;
    const QFileInfoList folders = QDir(playersFolder()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        const int number = numberOf(folder.fileName());
        if (number > 0 && !folder.isSymLink() && !find(folder.fileName())) unlisted << number;
    }
    std::sort(unlisted.begin(), unlisted.end());
    for (int number : unlisted) {
        m_players << Player{idOf(number), freeName(number), markFor(number)};
        next = std::max(next, number + 1);
    }
    m_nextNumber = next;

    if (!fileThere && find(keptLast)) m_last = keptLast;
    if (!find(m_last)) m_last = firstId();
    m_fileThere = fileThere;
}

RosterResult PlayerRoster::write(const QList<Player>& players, const QString& last, int nextNumber) {
    QByteArray bytes = Header.toUtf8() + '\n';
    bytes += "next\t" + QByteArray::number(nextNumber) + '\n';
    bytes += "last\t" + last.toUtf8() + '\n';
    for (const Player& p : players)
        bytes += "player\t" + p.id.toUtf8() + '\t' + PlayerMarks::key(p.mark).toUtf8() + '\t' +
                 p.name.toUtf8() + '\n';
    if (!QDir().mkpath(playersFolder()) || !WholeFile::replace(rosterPath(), bytes))
        return {notWritten(), {}};
    m_players = players;
    m_last = last;
    m_nextNumber = nextNumber;
    m_fileThere = true;
    return {};
}

RosterResult PlayerRoster::add(const QString& name, PlayerMark mark) {
    reload();
    if (QString problem = nameProblem(name); !problem.isEmpty()) return {problem, {}};
    int number = m_nextNumber;
    // Whatever stands at a number, a link that leads nowhere too, keeps that number taken.
    const auto taken = [this](int n) {
        const QFileInfo there(playersFolder() + u'/' + idOf(n));
        return there.exists() || there.isSymLink();
    };
    while (number <= LargestNumber && taken(number))
        ++number;
    if (number > LargestNumber) return {QStringLiteral("これいじょう ふやせません"), {}};
    const Player player{idOf(number), name.trimmed(), mark};
    const QString folder = folderOf(player).path();
    if (!QDir().mkpath(playersFolder()) || !QDir().mkdir(folder))
        return {QStringLiteral("あたらしい 人の フォルダを つくれませんでした"), {}};
    RosterResult result = write(m_players + QList<Player>{player}, m_last, number + 1);
    if (!result) {
        QDir().rmdir(folder); // still empty: it was made just now
        return result;
    }
    result.id = player.id;
    return result;
}

RosterResult PlayerRoster::rename(const QString& id, const QString& name) {
    reload();
    if (!find(id)) return {gone(), id};
    if (QString problem = nameProblem(name, id); !problem.isEmpty()) return {problem, id};
    QList<Player> players = m_players;
    for (Player& p : players)
        if (p.id == id) p.name = name.trimmed();
    RosterResult result = write(players, m_last, m_nextNumber);
    result.id = id;
    return result;
}

RosterResult PlayerRoster::setMark(const QString& id, PlayerMark mark) {
    reload();
    if (!find(id)) return {gone(), id};
    QList<Player> players = m_players;
    for (Player& p : players)
        if (p.id == id) p.mark = mark;
    RosterResult result = write(players, m_last, m_nextNumber);
    result.id = id;
    return result;
}

RosterResult PlayerRoster::remove(const QString& id, const QString& playingId) {
    reload();
    if (id == firstId()) return {QStringLiteral("さいしょの 人は けせません"), id};
    if (id == playingId) return {QStringLiteral("いま あそんでいる 人は けせません"), id};
    const Player* player = find(id);
    if (!player) return {gone(), id};
    const QString folder = folderOf(*player).path();
    QString inTrash;
    const QFileInfo there(folder);
    if ((there.exists() || there.isSymLink()) && !moveToTrash(folder, inTrash))
        return {QStringLiteral("ゴミばこに うつせなかったので、けしませんでした"), id};

    QList<Player> players = m_players;
    players.removeIf([&id](const Player& p) { return p.id == id; });
    RosterResult result = write(players, m_last == id ? firstId() : m_last, m_nextNumber);
    if (!result && !inTrash.isEmpty()) {
        // Back from the trash: the player stays listed, so their folder must stay too.
        bringBack(inTrash, folder);
        result.error = QStringLiteral("あそぶ人の リストを ほぞん できなかったので、けしませんでした");
    }
    result.id = id;
    return result;
}

QString PlayerRoster::last() const {
    return m_last;
}

RosterResult PlayerRoster::setLast(const QString& id) {
    reload();
    if (!find(id)) return {gone(), id};
    if (!m_fileThere) {
        m_last = id;
        return {{}, id};
    }
    if (m_last == id) return {{}, id};
    RosterResult result = write(m_players, id, m_nextNumber);
    result.id = id;
    return result;
}
