#include "app/form1.h"
#include "catalogue/builtin_proverbs.h"
#include "platform/cp932.h"
#include "text/u16_text.h"

void TForm1::FillCatalogue() {
    // Entry 0 stands for "no question"; the player's questions are appended after the built-in ones.
    SpeakMoji.clear();
    SpeakMoji.resize(BuiltinSlots);
    for (const BuiltinProverb& p : BuiltinProverbs) {
        Q[p.number] = toQString(p.reading);
        Seikai[p.number] = toQString(p.written);
        if (!p.speech.empty()) SpeakMoji[p.number] = Cp932::encode(toQString(p.speech));
    }
}
