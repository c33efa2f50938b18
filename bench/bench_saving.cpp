// Saving the game on close: the record and the settings file replaced as one pair, beside the
// two replacements one after the other that it took before (each file still synced to disk).
#include "platform/whole_file.h"
#include "save/save_pair.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QByteArray Record(2032, '\x01');
const QByteArray Settings(
    "[TuikaMondai]\r\nMondai=ねこにこばん\r\nSeikai=猫に小判\r\n\r\n[KaitoranText]\r\nValue=ねこ\r\n\r\n");

// In the build folder, on the disk the game's data folder is on, not in a memory file system.
QString folderOnDisk() {
    return QStringLiteral(HIRARI_BUILD_DIR "/bench-saving-XXXXXX");
}

void BM_SaveThePair(benchmark::State& state) {
    QTemporaryDir dir(folderOnDisk());
    SavePair pair(dir.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(pair.save(Record, Settings));
}
BENCHMARK(BM_SaveThePair)->Unit(benchmark::kMillisecond);

void BM_SaveTwoFilesOneAfterTheOther(benchmark::State& state) {
    QTemporaryDir dir(folderOnDisk());
    for (auto _ : state) {
        benchmark::DoNotOptimize(WholeFile::replace(dir.filePath(SavePair::recordName()), Record));
        benchmark::DoNotOptimize(WholeFile::replace(dir.filePath(SavePair::settingsName()), Settings));
    }
}
BENCHMARK(BM_SaveTwoFilesOneAfterTheOther)->Unit(benchmark::kMillisecond);

} // namespace
