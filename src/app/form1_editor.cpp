/*
 * Opens the question editor modally, provided its Prepare() succeeds first.
 */
#include "app/form1.h"

#include "editor/form2.h"

void TForm1::BtnTuikaMondaiClick() {
    if (Form2->Prepare()) Form2->exec();
}
