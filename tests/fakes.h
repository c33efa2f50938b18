#pragma once
// Fakes of the platform services, and a bundle that builds a Services from them.
#include "platform/animation_clock.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/event_pump.h"
#include "platform/folders.h"
#include "platform/player_folder.h"
#include "platform/random_source.h"
#include "platform/reading_converter.h"
#include "platform/services.h"
#include "platform/sound_effects.h"
#include "platform/speech.h"
#include "platform/wall_clock.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << l.join(QStringLiteral(", ")).toStdString();
}

class FakeClock final : public Clock {
public:
    uint32_t now = 1000;
    uint32_t milliseconds() override { return now; }
};

// A date the tests choose: 15 June 2026, 12:00 UTC, unless a test sets another.
class FakeWallClock final : public WallClock {
public:
    qint64 now = 1'781'524'800'000;
    qint64 msecsSinceEpoch() override { return now; }
};

// Answers from a script first; after that from `fallback` (0 by default).
class ScriptedRandom final : public RandomSource {
public:
    std::deque<int> script;
    std::function<int(int)> fallback = [](int) { return 0; };
    std::vector<int> asked; // every n asked for, in order
    void seed(uint32_t) override {}
    int Random(int n) override {
        asked.push_back(n);
        if (!script.empty()) {
            const int v = script.front();
            script.pop_front();
            return v;
        }
        return fallback(n);
    }
};

class RecordingDialogs final : public Dialogs {
public:
    QStringList messages;
    QStringList questions;
    QList<Default> defaults; // which button Enter would have pressed, question by question
    bool answer = false;
    std::function<void(const QString&)> onMessage;
    std::function<void(const QString&)> onConfirm; // runs while the box is "open"
    void message(const QString& text) override {
        messages << text;
        if (onMessage) onMessage(text);
    }
    bool confirm(const QString& text, Default defaultAnswer = Default::Yes) override {
        questions << text;
        defaults << defaultAnswer;
        if (onConfirm) onConfirm(text);
        return answer;
    }
    QStringList choices; // text, then the two buttons, per box
    bool proceed = false;
    bool choose(const QString& text, const QString& proceedText, const QString& goBack) override {
        choices << text << proceedText << goBack;
        return proceed;
    }
    QStringList proposedPaths; // one per save-file question
    QString savePath;          // what the player picks; empty: they cancel
    QString saveFileName(const QString&, const QString& proposedPath, const QString&) override {
        proposedPaths << proposedPath;
        return savePath;
    }
};

// A documents folder and a program folder in a temporary folder whose name is not ASCII.
class TempFolders final : public Folders {
public:
    QTemporaryDir root;
    QString documents;
    QString program;
    TempFolders() {
        documents = root.path() + QStringLiteral("/書類 docs");
        program = root.path() + QStringLiteral("/ゲーム prog/");
        QDir().mkpath(documents);
        QDir().mkpath(program + QStringLiteral("Data"));
    }
    QString documentsFolder() override { return documents; }
    QString programFolder() override { return program; }
    // The player's folder as the program finds it in the documents folder.
    QString dataFolder() const { return PlayerFolder::inDocuments(documents).path(); }
    // Copies the generated Data files of the build into the program folder.
    void copyBuiltData();
};

class CountingEventPump final : public EventPump {
public:
    int calls = 0;
    std::function<void()> onProcess;
    void processPendingEvents() override {
        ++calls;
        if (onProcess) onProcess();
    }
};

class RecordingSounds final : public SoundEffects {
public:
    QStringList played; // file names only, e.g. "click.wav"
    QStringList playedPaths;
    QStringList preloaded;
    void preload(const QStringList& paths) override { preloaded = paths; }
    void play(const QString& path) override {
        played << path.section(u'/', -1);
        playedPaths << path;
        playedVolumes.push_back(volume);
    }
    void setVolume(int v) override { volume = v; }
    int volume = 100;
    std::vector<int> playedVolumes; // the volume each effect was started at
};

class RecordingSpeech final : public Speech {
public:
    std::vector<QByteArray> spoken;
    std::function<void()> onSpeak;
    void speakSync(const QByteArray& text, int speed) override {
        spoken.push_back(text);
        lastSpeed = speed;
        spokenVolumes.push_back(volume);
        if (onSpeak) onSpeak();
    }
    void prepare() override { ++prepared; }
    void setVolume(int v) override { volume = v; }
    int volume = 100;
    std::vector<int> spokenVolumes; // the volume each speech was started at
    int lastSpeed = 0;
    int prepared = 0;
};

class FakeReading final : public ReadingConverter {
public:
    std::optional<QString> result;
    QStringList asked;
    std::optional<QString> phonetic(const QString& line) override {
        asked << line;
        return result;
    }
    std::optional<QList<Word>> wordsResult;
    std::optional<QList<Word>> words(const QString& line) override {
        asked << line;
        return wordsResult;
    }
};

struct FakeServices {
    FakeClock clock;
    ScriptedRandom random;
    RecordingDialogs dialogs;
    TempFolders folders;
    CountingEventPump events;
    AnimationClock animations;
    RecordingSounds sounds;
    RecordingSpeech speech;
    FakeReading reading;
    FakeWallClock wallClock;
    Services services{clock,      random, dialogs, folders, events,
                      animations, sounds, speech,  reading, wallClock};
    // Handed to a window as the program hands it: found once in the documents folder.
    PlayerFolder playerFolder = PlayerFolder::inDocuments(folders.documentsFolder());
};
