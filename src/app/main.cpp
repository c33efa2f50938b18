#include "app/form1.h"
#include "app/real_services.h"
#include "platform/font_warm_up.h"
#include "platform/window_centring.h"

#include <QApplication>

int main(int argc, char** argv) {
    FontWarmUp fonts;
    QApplication app(argc, argv);
    RealServices::setUpApplication();
    RealServices real;

    TForm1 form(real.services);
    real.dialogs.setOwner(&form);
    WindowCentring::centre(&form);
    form.show();
    real.animations.startTimer();
    return QApplication::exec();
}
