#include "app/form1.h"

QString TForm1::MondaiYomi(int32_t n) const {
    if (n >= 1 && n <= 170) return Q[n];
    const qsizetype k = n - 171;
    return k >= 0 && k < TuikaYomi.size() ? TuikaYomi[k] : QString();
}

QString TForm1::MondaiSeikai(int32_t n) const {
    if (n >= 1 && n <= 170) return Seikai[n];
    const qsizetype k = n - 171;
    return k >= 0 && k < TuikaJukugo.size() ? TuikaJukugo[k] : QString();
}
