#include "app/form1.h"

QString TForm1::MondaiYomi(int32_t n) const {
    if (n >= 1 && n <= BuiltinProverbCount) return Q[n];
    const qsizetype k = n - FirstTuikaNo;
    return k >= 0 && k < TuikaYomi.size() ? TuikaYomi[k] : QString();
}

QString TForm1::MondaiSeikai(int32_t n) const {
    if (n >= 1 && n <= BuiltinProverbCount) return Seikai[n];
    const qsizetype k = n - FirstTuikaNo;
    return k >= 0 && k < TuikaJukugo.size() ? TuikaJukugo[k] : QString();
}
