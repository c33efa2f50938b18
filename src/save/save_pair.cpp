#include "save/save_pair.h"

#include "platform/whole_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char MarkerHeader[] = "hirari-mojidama saved pair 1";
constexpr qint64 MarkerLimit = 4096;

QByteArray digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One line of the marker: which file, and what its new version holds.
struct Entry {
    QString name;
    qint64 size = 0;
    QByteArray digest;
};

QByteArray markerText(const QList<Entry>& entries) {
    QByteArray text = QByteArray(MarkerHeader) + '\n';
    for (const Entry& e : entries)
        text += QFile::encodeName(e.name) + ' ' + QByteArray::number(e.size) + ' ' + e.digest + '\n';
    return text;
}

// Anything but a marker this class wrote gives no entries.
QList<Entry> parseMarker(const QByteArray& text, const QStringList& names) {
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || lines.first() != MarkerHeader || !lines.last().isEmpty()) return {};
    QList<Entry> entries;
    QSet<QString> seen;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.size() != 3) return {};
        Entry e;
        e.name = QFile::decodeName(fields[0]);
        bool ok = false;
        e.size = fields[1].toLongLong(&ok);
        e.digest = fields[2];
        if (!names.contains(e.name) || seen.contains(e.name) || !ok || e.size < 0 || e.digest.size() != 64)
            return {};
        seen.insert(e.name);
        entries.append(e);
    }
    return entries;
}

bool isRegularFile(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void removeIfRegular(const QString& path) {
    if (isRegularFile(path)) ::unlink(QFile::encodeName(path).constData());
}

// The renames reach the disk before the marker goes, so that a power cut cannot undo one of them
// and not the other.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool renameOver(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

SavePair::SavePair(QString folder) : m_folder(std::move(folder)) {}

QString SavePair::path(const QString& name) const {
    return m_folder + u'/' + name;
}

SavePair::Written SavePair::save(const std::optional<QByteArray>& record,
                                 const std::optional<QByteArray>& settings) {
    struct File {
        QString name;
        const std::optional<QByteArray>* bytes;
        Step written, inPlace;
        QString target, pending;
        bool staged = false, done = false;
    };
    File files[] = {{recordName(), &record, Step::RecordWritten, Step::RecordInPlace, {}, {}},
                    {settingsName(), &settings, Step::SettingsWritten, Step::SettingsInPlace, {}, {}}};

    // A marker left behind vouches for nothing written now (its digests would not match anyway).
    removeIfRegular(path(markerName()));

    QList<Entry> entries;
    for (File& f : files) {
        if (!f.bytes->has_value()) continue;
        // A link stays a link: its target is what gets replaced, from beside the target.
        f.target = WholeFile::replaceTarget(path(f.name));
        if (f.target.isEmpty()) continue;
        f.pending = f.target + pendingSuffix();
        removeIfRegular(f.pending);
        f.staged = WholeFile::replace(f.pending, **f.bytes);
        if (!f.staged) continue;
        entries.append({f.name, (*f.bytes)->size(), digest(**f.bytes)});
        reached(f.written);
    }

    // Alone, a file needs no marker. Without one (say, no room left for it) the two renames
    // follow each other unguarded, as the files were saved before.
    const bool marked = entries.size() == 2 && WholeFile::replace(path(markerName()), markerText(entries));
    if (marked) reached(Step::Marked);

    QSet<QString> folders;
    for (File& f : files) {
        if (!f.staged) continue;
        f.done = renameOver(f.pending, f.target);
        if (!f.done) removeIfRegular(f.pending);
        folders.insert(QFileInfo(f.target).absolutePath());
        reached(f.inPlace);
    }
    if (marked) {
        for (const QString& folder : folders)
            syncFolder(folder);
        removeIfRegular(path(markerName()));
        reached(Step::Unmarked);
    }
    return {files[0].done, files[1].done};
}

void SavePair::finishInterrupted() const {
    const QStringList names{recordName(), settingsName()};
    QStringList targets, pendings;
    for (const QString& name : names) {
        const QString target = WholeFile::replaceTarget(path(name));
        targets << target;
        pendings << (target.isEmpty() ? path(name) : target) + pendingSuffix();
    }

    const QString marker = path(markerName());
    QByteArray text;
    QList<Entry> entries;
    if (isRegularFile(marker) && WholeFile::read(marker, text, MarkerLimit) == WholeFile::ReadResult::Read)
        entries = parseMarker(text, names);

    // The marker is only trusted when every new file still waiting is exactly what it names; a
    // file already renamed is no longer waiting.
    bool complete = !entries.isEmpty();
    QList<int> waiting;
    for (const Entry& e : entries) {
        const int k = static_cast<int>(names.indexOf(e.name));
        if (targets[k].isEmpty()) {
            complete = false;
            continue;
        }
        if (!QFileInfo::exists(pendings[k]) && !QFileInfo(pendings[k]).isSymLink()) continue;
        QByteArray bytes;
        if (!isRegularFile(pendings[k]) ||
            WholeFile::read(pendings[k], bytes, e.size) != WholeFile::ReadResult::Read ||
            bytes.size() != e.size || digest(bytes) != e.digest) {
            complete = false;
            continue;
        }
        waiting << k;
    }
    if (complete) {
        for (int k : waiting)
            renameOver(pendings[k], targets[k]);
        for (int k : waiting)
            syncFolder(QFileInfo(targets[k]).absolutePath());
    }
    // What is left is a save that died before both its files were complete: the old pair stands.
    for (const QString& p : pendings)
        removeIfRegular(p);
    removeIfRegular(marker);
}
