#pragma once
#include <QString>

// Modal boxes with the game's fixed texts.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void message(const QString& text) = 0; // one OK button
    virtual bool confirm(const QString& text) = 0; // Yes / No; true on Yes
};
