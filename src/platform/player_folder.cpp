#include "platform/player_folder.h"

#include <utility>

PlayerFolder::PlayerFolder(QString path) : m_path(path), m_familyPath(std::move(path)) {}

PlayerFolder::PlayerFolder(QString path, QString familyFolder)
    : m_path(std::move(path)), m_familyPath(std::move(familyFolder)) {}

PlayerFolder PlayerFolder::inDocuments(const QString& documents) {
    return PlayerFolder(documents + QStringLiteral("/夜長ラボ/ひらり文字玉2Data"));
}
