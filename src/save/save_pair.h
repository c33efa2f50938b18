#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The saved game's two files, record1.dat and Settei.ini, replaced as one: whatever moment the
// program dies, the next start finds both as they were or both as saved, never one of each.
//
// Each file is first written whole beside its old one, under the name of its own with ".saving"
// added. Once both are complete, a small marker says so (written whole under a temporary name and
// renamed, so it is there complete or not at all); then both are renamed into place and the
// marker is removed. At the next start finishInterrupted() completes the renames of a save whose
// marker is there and drops the half-written files of one that died before it.
// A file given alone, or left alone because the other could not be written, is simply renamed
// into place: one rename is already all or nothing.
class SavePair {
public:
    static QString recordName() { return QStringLiteral("record1.dat"); }
    static QString settingsName() { return QStringLiteral("Settei.ini"); }
    static QString markerName() { return QStringLiteral("saving.complete"); }
    static QString pendingSuffix() { return QStringLiteral(".saving"); }

    explicit SavePair(QString folder);

    struct Written {
        bool record = false;
        bool settings = false;
    };
    // Writes the files whose bytes are given; one left out stays as it is and counts as not
    // written. A file that cannot be written does not keep the other from being written.
    Written save(const std::optional<QByteArray>& record, const std::optional<QByteArray>& settings);

    // At start-up, with the folder held by this game alone: finishes or drops an interrupted save.
    void finishInterrupted() const;

    // The points between the steps of a save, for tests that stop or kill a saving process there.
    enum class Step { RecordWritten, SettingsWritten, Marked, RecordInPlace, SettingsInPlace, Unmarked };
    std::function<void(Step)> stepHook;

private:
    void reached(Step step) const {
        if (stepHook) stepHook(step);
    }
    QString path(const QString& name) const;

    QString m_folder;
};
