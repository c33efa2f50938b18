#pragma once
#include "platform/folders.h"

class SystemFolders final : public Folders {
public:
    // Gives the process the account's home folder (from the password database) when HOME is
    // unset, empty or not an absolute path, so that every folder built on it is the player's own
    // and never the root of the file system. Call it first in main, before any thread starts.
    static void settleHome();

    QString documentsFolder() override;
    QString programFolder() override;
};
