#include "platform/picture_preloader.h"

#include <QDir>
#include <future>
#include <map>
#include <mutex>

namespace {

using Decoded = std::map<QString, QImage>;

struct Preloaded {
    std::mutex lock;
    std::map<QString, std::shared_future<Decoded>> byPath;
};

Preloaded& preloaded() {
    static Preloaded p;
    return p;
}

} // namespace

void PicturePreloader::start(const QString& folder) {
    QStringList paths;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        paths.append(folder + QLatin1Char('/') + name);
    // One thread beside the main one: the machines this runs on have two cores.
    const std::shared_future<Decoded> decoded = std::async(std::launch::async, [paths] {
                                                    Decoded d;
                                                    for (const QString& path : paths)
                                                        d[path] = QImage(path);
                                                    return d;
                                                }).share();
    Preloaded& p = preloaded();
    std::lock_guard guard(p.lock);
    for (const QString& path : paths)
        p.byPath[path] = decoded;
}

QImage PicturePreloader::take(const QString& path) {
    Preloaded& p = preloaded();
    std::shared_future<Decoded> decoded;
    {
        std::lock_guard guard(p.lock);
        const auto it = p.byPath.find(path);
        if (it == p.byPath.end()) return QImage(path);
        decoded = it->second;
        p.byPath.erase(it);
    }
    return decoded.get().at(path);
}
