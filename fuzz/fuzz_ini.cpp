// Any bytes in Settei.ini parse without fault, and the written-back form is a fixed point.
#include "platform/cp932.h"
#include "platform/text_lines.h"
#include "save/ini_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniFile ini;
    ini.parse(TextLines::split(Cp932::decode(bytes)));
    (void)ini.readString(QStringLiteral("TuikaMondai"), QStringLiteral("Mondai"), QStringLiteral("x"));
    ini.writeString(QStringLiteral("KaitoranText"), QStringLiteral("Value"), QStringLiteral("あ"));
    const QStringList once = ini.lines();
    IniFile again;
    again.parse(once);
    if (again.lines() != once) std::abort();
    return 0;
}
