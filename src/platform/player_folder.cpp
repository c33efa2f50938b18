#include "platform/player_folder.h"

#include <utility>

PlayerFolder::PlayerFolder(QString path) : m_path(std::move(path)) {}

PlayerFolder PlayerFolder::inDocuments(const QString& documents) {
    return PlayerFolder(documents + QStringLiteral("/夜長ラボ/ひらり文字玉2Data"));
}
