#include "editor/form2.h"

#include "app/form1.h"

TForm2::TForm2(TForm1& owner) : QDialog(&owner), form1(owner) {
    setWindowTitle(QStringLiteral("追加問題の編集"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);
    setModal(true);
}
