#pragma once
#include <QDialog>

class TForm1;

// The editor of the player's questions. Created hidden with the main window, shown modally.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(TForm1& form1);

    TForm1& form1;
};
