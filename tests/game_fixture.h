#pragma once
// A main window on fakes with a question laid out by hand, for the judging and clock tests.
#include "app/form1.h"
#include "fakes.h"
#include "platform/cp932.h"
#include "platform/text_control.h"

#include <memory>

// The free firefly that carries letter `pos` of the reading. Letters may repeat: then it is the
// one whose index is the position.
inline int FireflyFor(const TForm1& form, int pos) {
    const QString letter = form.Play->Round.ShutudaiBun.mid(pos, 1);
    int found = -1;
    for (int i = 0; i < form.Play->Round.ShutudaiMojiCount; ++i) {
        if (form.Hotarus[i].IsHotaruOnKaitoran || form.Hotarus[i].TextMoji->text() != letter) continue;
        if (found < 0 || i == pos) found = i;
    }
    return found;
}

struct GameFixture {
    FakeServices fs;
    std::unique_ptr<TForm1> form;

    GameFixture() {
        form = std::make_unique<TForm1>(fs.services, fs.playerFolder);
        form->Play->Title = false;
    }
    // Poses built-in question n with the given reading, written form and speech, as answering.
    void pose(int n, const QString& yomi, const QString& seikai, const QString& speech = {}) {
        TForm1& f = *form;
        f.Catalogue.Q[n] = yomi;
        f.Catalogue.Seikai[n] = seikai;
        if (f.Catalogue.SpeakMoji.size() < QuestionCatalogue::BuiltinSlots)
            f.Catalogue.SpeakMoji.resize(QuestionCatalogue::BuiltinSlots);
        f.Catalogue.SpeakMoji[n] = Cp932::encode(speech);
        f.Play->Round.MondaiNo = n;
        f.Play->Round.ShutudaiBun = yomi;
        f.Play->Round.ShutudaiMojiCount = static_cast<int32_t>(yomi.size());
        f.Play->Round.KaitoranText.clear();
        f.Play->Round.Kaitochu = true;
        f.Play->Game.GameOver = f.Play->Game.GameClear = false;
    }
    // Fills the row with `answer` and judges it.
    void answer(const QString& answer) {
        form->Play->Round.KaitoranText = answer;
        form->Play->Judge();
    }
};
