#include "play/play_controller.h"

#include "catalogue/question_catalogue.h"
#include "game/normal_game.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/services.h"
#include "platform/whole_file.h"
#include "save/save_pair.h"

#include <algorithm>
#include <utility>

namespace {
constexpr Counter AllCounters[] = {Counter::Seikai, Counter::RenzokuSeikai, Counter::Fuseikai,
                                   Counter::Score,  Counter::HighScore,     Counter::Hint,
                                   Counter::Time};
static_assert(std::size(AllCounters) == CounterCount);
} // namespace

PlayController::PlayController(StageScreen& screen, Services& services, QuestionCatalogue& catalogue,
                               PlayerFolder folder, QObject* parent)
    : QObject(parent), m_screen(screen), m_services(services), m_catalogue(catalogue),
      m_folder(std::move(folder)) {
    m_modes.push_back(std::make_unique<NormalGame>(Game, Round, [this] { return m_catalogue.TuikaJukugos; }));
    // The labels as the window makes them: what a game not yet begun shows.
    Game.HighScore = Game.Rules.firstHighScore;
    for (Counter c : AllCounters)
        m_look.counter(c) = mode().counterText(c);
}

PlayController::~PlayController() = default;

// ---- the stack ----

void PlayController::push(std::unique_ptr<PlayMode> next) {
    // What is set aside keeps no rest: it comes back going on.
    goOn();
    m_setAside.push_back({Round, Title, m_look, m_screen.fireflyPlaces()});
    m_modes.push_back(std::move(next));
    Round = QuestionRound{};
    // The round's own screen: no zone, no blinking; the banner of a bonus question is forgotten.
    setBlinking(false);
    showClickZone(false);
    ShowPauseButton();
    BonusTime = 0;
}

void PlayController::replaceTop(std::unique_ptr<PlayMode> next) {
    if (!pushed()) return;
    m_modes.back() = std::move(next);
    Round = QuestionRound{};
}

void PlayController::pop(Redraw redraw) {
    if (!pushed()) return;
    SkipQuestionOnShow();
    SetAside below = std::move(m_setAside.back());
    m_setAside.pop_back();
    m_modes.pop_back();
    Round = below.round;
    Title = below.title;
    const bool moving = redraw == Redraw::Moving;
    drawLook(below.look, moving);
    // For a close the fireflies only pulse, as they would without flight.
    const FireflyMotion motion = moving ? fireflyMotion() : std::min(fireflyMotion(), FireflyMotion::Pulsing);
    m_screen.placeFireflies(below.fireflies, Round.ShutudaiBun, Round.ShutudaiMojiCount, motion);
}

void PlayController::SkipQuestionOnShow() {
    if (!Round.Kaitochu) return;
    // The panel goes, and the time the question took counts without the rest.
    goOn();
    Round.Kaitochu = false;
    ShowPauseButton();
    emit answerSettled(Round.MondaiNo, AnswerResult::Skipped);
}

// ---- the look ----

void PlayController::setCounter(Counter c, const QString& text) {
    m_look.counter(c) = text;
    m_screen.setCounter(c, text);
}

void PlayController::showCounter(Counter c) {
    setCounter(c, mode().counterText(c));
}

void PlayController::setBlinking(bool on) {
    m_look.blinking = on;
    m_screen.setBlinking(on);
}

void PlayController::showClickZone(bool shown) {
    m_look.clickZone = shown;
    m_screen.showClickZone(shown);
}

void PlayController::enableButton(StageButton b, bool enabled) {
    m_look.button(b) = enabled;
    m_screen.enableButton(b, enabled);
}

void PlayController::showMessage(const QString& text) {
    m_look.message = text;
    m_screen.showMessage(text);
}

void PlayController::hideMessage() {
    m_look.message.reset();
    m_screen.hideMessage();
}

void PlayController::hidePicture() {
    m_look.pictureShown = false;
    m_screen.hidePicture();
}

void PlayController::clearStage() {
    m_look.written.reset();
    m_look.pictureShown = false;
    m_screen.clearStage();
}

void PlayController::drawLook(const StageLook& look, bool moving) {
    for (Counter c : AllCounters)
        m_screen.setCounter(c, look.counters[static_cast<size_t>(c)]);
    m_screen.setBlinking(look.blinking && moving);
    m_screen.showClickZone(look.clickZone);
    // The written form lies above the picture unless the picture was raised over it.
    const bool raised = look.picture && look.picture->raised;
    const auto drawPicture = [&] {
        if (look.picture)
            m_screen.showPicture(*look.picture);
        else
            m_screen.showTitlePicture();
        if (!look.pictureShown) m_screen.hidePicture();
    };
    if (!raised) drawPicture();
    // Hidden first: what rides on the written form follows it as it is shown anew.
    m_screen.hideWritten();
    if (look.written) m_screen.showWritten(*look.written);
    if (raised) drawPicture();
    m_screen.showCredit(look.titleShown);
    if (look.message)
        m_screen.showMessage(*look.message);
    else
        m_screen.hideMessage();
    for (int b = 0; b < StageButtonCount; ++b)
        m_screen.enableButton(static_cast<StageButton>(b), look.buttons[static_cast<size_t>(b)]);
    m_look = look;
    m_look.blinking = look.blinking && moving;
}

// ---- the player's choices ----

void PlayController::takeSettings() {
    Game.Rules.still = Settings.stillFireflies;
    m_screen.setStill(Game.Rules.still);
}

void PlayController::settingsChanged() {
    if (!Title) return;
    const bool wasStill = Game.Rules.still;
    takeSettings();
    if (Game.Rules.still == wasStill) return;
    // A stopped flight ends on its leg's target: the word is put back where it was seen.
    const FireflyPlaces places = m_screen.fireflyPlaces();
    m_screen.stopFireflies();
    const int count = std::min<int>(Round.ShutudaiMojiCount, QuestionRound::MaxLetters);
    m_screen.placeFireflies(places, Round.ShutudaiBun, count, fireflyMotion());
}

// ---- start-up ----

void PlayController::ReadRecord() {
    Game.HighScore = Game.Rules.firstHighScore;
    QByteArray record;
    if (WholeFile::readFront(m_folder.file(SavePair::recordName()), record, TDataRec::Size) !=
        WholeFile::ReadResult::Read)
        return;
    DataRec = DataRecCodec::decode(record);
    if (IsPlayableScore(DataRec.HighScore)) {
        Game.HighScore = DataRec.HighScore;
        ShowHighScore();
    }
    m_screen.setSoundOn(DataRec.IsSound);
}

void PlayController::TuikaLoaded() {
    Game.TuikaShutudaiSumi.fill(false, m_catalogue.TuikaJukugos);
    Game.TuikaShutudaiCount = 0;
}

void PlayController::StartTitle() {
    // Seeded once, just before the first draw: the title word's places.
    m_services.random.seed(m_services.clock.milliseconds());
    // The title's seconds count from here, not from before the loading.
    Title = true;
    takeSettings();
    TitleStartTime = m_services.clock.milliseconds();
    m_screen.raiseTitle();
    Round.pose(0, QStringLiteral("ひらりもじたま"));
    SetMondai();
}
