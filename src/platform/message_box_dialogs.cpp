#include "platform/message_box_dialogs.h"

#include <QMessageBox>

void MessageBoxDialogs::message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, m_title, text, QMessageBox::Ok,
                    m_owner);
    box.exec();
}

bool MessageBoxDialogs::confirm(const QString& text, Default defaultAnswer) {
    QMessageBox box(QMessageBox::Question, m_title, text,
                    QMessageBox::Yes | QMessageBox::No, m_owner);
    box.setDefaultButton(defaultAnswer == Default::Yes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
