#pragma once
#include "platform/dialogs.h"

#include <QString>

class QWidget;

class MessageBoxDialogs final : public Dialogs {
public:
    // Every box carries the game's name as its title.
    explicit MessageBoxDialogs(QString title) : m_title(std::move(title)) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    void message(const QString& text) override;
    bool confirm(const QString& text, Default defaultAnswer = Default::Yes) override;
    bool choose(const QString& text, const QString& proceed, const QString& goBack) override;
    QString saveFileName(const QString& title, const QString& proposedPath, const QString& filter) override;

private:
    QString m_title;
    QWidget* m_owner = nullptr;
};
