#include "platform/message_box_dialogs.h"

#include "platform/window_centring.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

namespace {

// A box placed as the game's other windows are: over the middle of the game, on its screen.
class PlacedBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        // The box takes its size only here, so it is placed only after that.
        QMessageBox::showEvent(event);
        if (!event->spontaneous() && parentWidget())
            WindowCentring::centreOver(this, parentWidget()->window());
    }
};

// Qt's own texts for these buttons are Japanese only when its translation is installed; a
// screen reader says Japanese either way.
void nameButtons(QMessageBox& box) {
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setAccessibleName(QStringLiteral("OK（とじる）"));
    if (QAbstractButton* yes = box.button(QMessageBox::Yes)) yes->setAccessibleName(QStringLiteral("はい"));
    if (QAbstractButton* no = box.button(QMessageBox::No)) no->setAccessibleName(QStringLiteral("いいえ"));
}

} // namespace

void MessageBoxDialogs::message(const QString& text) {
    PlacedBox box(QMessageBox::NoIcon, m_title, text, QMessageBox::Ok, m_owner);
    nameButtons(box);
    box.exec();
}

bool MessageBoxDialogs::confirm(const QString& text, Default defaultAnswer) {
    PlacedBox box(QMessageBox::Question, m_title, text, QMessageBox::Yes | QMessageBox::No, m_owner);
    box.setDefaultButton(defaultAnswer == Default::Yes ? QMessageBox::Yes : QMessageBox::No);
    nameButtons(box);
    return box.exec() == QMessageBox::Yes;
}

bool MessageBoxDialogs::choose(const QString& text, const QString& proceed, const QString& goBack) {
    PlacedBox box(QMessageBox::Warning, m_title, text, QMessageBox::NoButton, m_owner);
    QPushButton* yes = box.addButton(proceed, QMessageBox::AcceptRole);
    QPushButton* back = box.addButton(goBack, QMessageBox::RejectRole);
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    return box.clickedButton() == yes;
}

QString MessageBoxDialogs::saveFileName(const QString& title, const QString& proposedPath,
                                        const QString& filter) {
    return QFileDialog::getSaveFileName(m_owner, title, proposedPath, filter);
}
