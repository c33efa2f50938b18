// Switching player in the real window on fakes: the window of the one playing closes as its close
// button closes it, and the other's opens on their own folder.
#include "app/game_windows.h"
#include "collection/collection_launcher.h"
#include "collection/collection_window.h"
#include "history/history_store.h"
#include "platform/face_button.h"
#include "players/player_button.h"
#include "players/player_roster.h"
#include "review/review_session.h"
#include "save/save_pair.h"
#include "save_helpers.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace SaveHelpers;

namespace {

// Drives the game windows through GameWindows and checks what each player's folder holds once
// another player's folder has been opened. TwoPlayers puts two folders on the same fake services;
// a test plays in one window, opens the other folder, then reads the record and the history back
// from disk. That second open is the step under test, since it must save the first game without
// the test closing anything. The last test gets its folder from a PlayerRoster instead and follows
// the player's name to the button and the collection.
constexpr qint64 Day = 86'400'000;

// Members are built in the order written: first copies the folder out of fs, and second needs the
// path of other. The second folder is also handed the first one's path, where the shared questions
// file is looked for. At the end windows is destroyed before the services and the temporary folder
// it works on.
struct TwoPlayers {
    FakeServices fs;
    QTemporaryDir other;
    PlayerFolder first = fs.playerFolder;
    PlayerFolder second{other.path() + QStringLiteral("/p2"), fs.playerFolder.path()};
    GameWindows windows{fs.services, nullptr};

    TwoPlayers() {
        fs.folders.copyBuiltData();
        QDir().mkpath(first.path());
        useRealRandom(fs, 11);
    }
    // Goes past the title so that a test can pose questions at once. Another open makes another
    // window current, so use the reference that call returns.
    TForm1& open(const PlayerFolder& folder) {
        windows.open(folder);
        windows.current()->show();
        endTitle(fs, *windows.current());
        return *windows.current();
    }
    static QList<AnswerEntry> answersIn(const PlayerFolder& folder) {
        return HistoryStore(folder.file(HistoryStore::fileName())).allAnswers();
    }
};

} // namespace

TEST(PlayerSwitch, TheGameOnShowIsSavedAsOnCloseAndTheOtherPlayerStartsFromTheirOwnFolder) {
    TwoPlayers p;
    // The family's own question, which every player gets.
    writeBytes(p.first.questionsFile(), tuikaBytes({{QStringLiteral("鬼に金棒"), QStringLiteral("おにに")}}));
    TForm1& a = p.open(p.first);
    ASSERT_EQ(a.Catalogue.TuikaJukugos, 1);
    pose(p.fs, a, 5);
    a.BtnShutudaiClick(); // skips 5: one settled answer
    // Noted before the switch, because the record must name this same question and still have it
    // as being answered.
    const int32_t onShow = a.Play->Round.MondaiNo;
    ASSERT_TRUE(a.Play->Round.Kaitochu);

    TForm1& b = p.open(p.second);
    const TDataRec saved = DataRecCodec::decode(readBytes(p.first.file(SavePair::recordName())));
    EXPECT_EQ(saved.MondaiNo, onShow);
    EXPECT_TRUE(saved.Kaitochu);
    // Skipped question 5 counts as an answer; the one left on show goes into the record, not the
    // history.
    EXPECT_EQ(TwoPlayers::answersIn(p.first).size(), 1);

    // Their own folder, nothing of the first player's game, the family's question.
    EXPECT_EQ(b.playerFolder.path(), p.second.path());
    EXPECT_EQ(b.Catalogue.TuikaJukugos, 1);
    EXPECT_FALSE(b.Play->Round.Kaitochu);
    // Opening the window and passing its title writes no record, so a player who has not played
    // yet has none.
    EXPECT_FALSE(QFileInfo::exists(p.second.file(SavePair::recordName())));
    pose(p.fs, b, 7);
    b.BtnShutudaiClick();
    p.windows.open(p.first);
    const QList<AnswerEntry> second = TwoPlayers::answersIn(p.second);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].question.builtinNo, 7);
    ASSERT_EQ(TwoPlayers::answersIn(p.first).size(), 1);
    EXPECT_EQ(TwoPlayers::answersIn(p.first)[0].question.builtinNo, 5);
    // The family keeps one questions file.
    EXPECT_FALSE(QFileInfo::exists(p.second.file(PlayerFolder::questionsName())));
}

TEST(PlayerSwitch, SwitchingDuringAReviewRoundEndsItKeepsItsAnswersAndTheGameAsItWas) {
    TwoPlayers p;
    {
        // The block ends the store before the game window opens the same history file.
        HistoryStore store(p.first.file(HistoryStore::fileName()));
        qint64 at = p.fs.wallClock.now - 2 * Day;
        for (int n : {3, 4})
            ASSERT_TRUE(store.record(
                {at++, 1, {n, {}, {}}, AnswerResult::Wrong, 0, 20.0, 1, AnswerSource::Game, 30.0}));
    }
    TForm1& a = p.open(p.first);
    pose(p.fs, a, 20);
    // Finishes question 20 to its last letter, so that the record saved next has no question under
    // way.
    for (int i = 0; i < a.Play->Round.ShutudaiMojiCount; ++i)
        click(a, i);
    ASSERT_FALSE(a.Play->Round.Kaitochu);
    a.Play->SaveGame();
    const QByteArray record = readBytes(p.first.file(SavePair::recordName()));

    a.BtnZukan->click();
    CollectionWindow* w = a.Collection->window();
    ASSERT_TRUE(w && w->reviewButton()->isVisible());
    w->reviewButton()->click();
    ASSERT_TRUE(a.Review->running());
    const int32_t first = a.Play->Round.MondaiNo;
    a.BtnShutudai->click(); // skipped in the round
    ASSERT_TRUE(a.Review->running());
    const int32_t onShow = a.Play->Round.MondaiNo;

    p.open(p.second);
    EXPECT_EQ(readBytes(p.first.file(SavePair::recordName())), record);
    QList<int> review;
    for (const AnswerEntry& e : TwoPlayers::answersIn(p.first))
        if (e.source == AnswerSource::Review) review << e.question.builtinNo;
    // The question on show at the switch is in the history too, after the skipped one, unlike in
    // the ordinary game above.
    EXPECT_EQ(review, (QList<int>{first, onShow}));
}

TEST(PlayerSwitch, ThePlayersNameIsOnTheButtonAndInTheReportOfTheirCollection) {
    FakeServices fs;
    fs.folders.copyBuiltData();
    // Declared before windows, which is handed a pointer to it, and so destroyed after it.
    PlayerRoster roster(fs.playerFolder);
    const RosterResult added = roster.add(QStringLiteral("たろう"), PlayerMark::BlueCircle);
    ASSERT_TRUE(added) << added.error.toStdString();
    GameWindows windows(fs.services, nullptr, &roster);
    windows.openPlayer(added.id);
    TForm1& f = *windows.current();
    EXPECT_EQ(f.playerFolder.path(), roster.folderOf(*roster.find(added.id)).path());
    EXPECT_EQ(f.BtnPlayer->playerName(), QStringLiteral("たろう"));
    EXPECT_EQ(f.BtnPlayer->playerMark(), PlayerMark::BlueCircle);
    f.show();
    endTitle(fs, f);
    f.BtnZukan->click();
    ASSERT_NE(f.Collection->window(), nullptr);
    EXPECT_EQ(f.Collection->window()->playerName(), QStringLiteral("たろう"));
    // Played last, kept in the list for the next start.
    EXPECT_EQ(PlayerRoster(fs.playerFolder).last(), added.id);
}
