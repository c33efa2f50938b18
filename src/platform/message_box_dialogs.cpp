#include "platform/message_box_dialogs.h"

#include <QMessageBox>
#include <QPushButton>

void MessageBoxDialogs::message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, m_title, text, QMessageBox::Ok, m_owner);
    box.exec();
}

bool MessageBoxDialogs::confirm(const QString& text, Default defaultAnswer) {
    QMessageBox box(QMessageBox::Question, m_title, text, QMessageBox::Yes | QMessageBox::No, m_owner);
    box.setDefaultButton(defaultAnswer == Default::Yes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool MessageBoxDialogs::choose(const QString& text, const QString& proceed, const QString& goBack) {
    QMessageBox box(QMessageBox::Warning, m_title, text, QMessageBox::NoButton, m_owner);
    QPushButton* yes = box.addButton(proceed, QMessageBox::AcceptRole);
    QPushButton* back = box.addButton(goBack, QMessageBox::RejectRole);
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    return box.clickedButton() == yes;
}
