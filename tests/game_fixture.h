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
    const QString letter = form.Round.ShutudaiBun.mid(pos, 1);
    int found = -1;
    for (int i = 0; i < form.Round.ShutudaiMojiCount; ++i) {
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
        form->Title = false;
    }
    // Poses built-in question n with the given reading, written form and speech, as answering.
    void pose(int n, const QString& yomi, const QString& seikai, const QString& speech = {}) {
        TForm1& f = *form;
        f.Catalogue.Q[n] = yomi;
        f.Catalogue.Seikai[n] = seikai;
        if (f.Catalogue.SpeakMoji.size() < QuestionCatalogue::BuiltinSlots)
            f.Catalogue.SpeakMoji.resize(QuestionCatalogue::BuiltinSlots);
        f.Catalogue.SpeakMoji[n] = Cp932::encode(speech);
        f.Round.MondaiNo = n;
        f.Round.ShutudaiBun = yomi;
        f.Round.ShutudaiMojiCount = static_cast<int32_t>(yomi.size());
        f.Round.KaitoranText.clear();
        f.Round.Kaitochu = true;
        f.Game.GameOver = f.Game.GameClear = false;
    }
    // Fills the row with `answer` and judges it.
    void answer(const QString& answer) {
        form->Round.KaitoranText = answer;
        form->Judge();
    }
};
