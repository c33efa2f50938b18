#pragma once
#include <QString>

class Folders {
public:
    virtual ~Folders() = default;
    // The user's documents folder, without a trailing separator.
    virtual QString documentsFolder() = 0;
    // The folder of the running program, with a trailing '/'.
    virtual QString programFolder() = 0;
};
