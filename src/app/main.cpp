#include "app/form1.h"
#include "app/real_services.h"
#include "platform/font_warm_up.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
    FontWarmUp fonts;
    QApplication app(argc, argv);
    RealServices::setUpApplication();
    RealServices real;

    TForm1 form(real.services);
    real.dialogs.setOwner(&form);
    if (QScreen* screen = form.screen()) {
        form.move(screen->availableGeometry().center() - form.rect().center());
    }
    form.show();
    real.animations.startTimer();
    return QApplication::exec();
}
