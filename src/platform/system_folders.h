#pragma once
#include "platform/folders.h"

class SystemFolders final : public Folders {
public:
    QString documentsFolder() override;
    QString programFolder() override;
};
