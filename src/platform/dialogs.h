#pragma once
#include <QString>

// Modal boxes with the game's fixed texts.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Which button Enter presses.
    enum class Default { Yes, No };

    virtual void message(const QString& text) = 0; // one OK button
    // Yes / No; true on Yes. A question whose Yes throws something away defaults to No.
    virtual bool confirm(const QString& text, Default defaultAnswer = Default::Yes) = 0;
    // Two buttons in the caller's words; true when the player takes `proceed`. Enter and Escape
    // take `goBack`, which must change nothing.
    virtual bool choose(const QString& text, const QString& proceed, const QString& goBack) = 0;
    // Where to save a file, starting from `proposedPath`; `filter` as Qt's file dialogs take it
    // ("PDF (*.pdf)"). Empty when the player cancels.
    virtual QString saveFileName(const QString& title, const QString& proposedPath,
                                 const QString& filter) = 0;
};
