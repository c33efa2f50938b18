#pragma once
#include <QDialog>
#include <QString>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class TForm1;

// The editor of the player's questions. Created hidden with the main window, shown modally.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(TForm1& form1);

    TForm1& form1;

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHira = nullptr;

    // Loads the current question file into the memo with the caret at the start, ready for exec().
    // False, after telling the player, when there is nothing to open.
    bool Prepare();
    void BtnOKClick();
    void BtnCancelClick();
    void BtnHiraClick();

private:
    // The reading of a whole line: the stored one when the line is a known question, else the
    // converter's.
    std::optional<QString> Yomi(const QString& line);
};
