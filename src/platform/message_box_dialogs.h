#pragma once
#include "platform/dialogs.h"

class QWidget;

class MessageBoxDialogs final : public Dialogs {
public:
    void setOwner(QWidget* owner) { m_owner = owner; }
    void message(const QString& text) override;
    bool confirm(const QString& text) override;

private:
    QWidget* m_owner = nullptr;
};
