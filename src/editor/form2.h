#pragma once
#include "editor/reading_lookup.h"

#include <QDialog>
#include <QString>
#include <optional>

class Dialogs;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Where the editor reads and writes the player's questions.
struct QuestionFiles {
    QString playerFile;   // written by OK
    QString templateFile; // shipped with the program; opened while the player has no file yet
};

// The editor of the player's questions. Created hidden, shown modally over its parent.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    TForm2(Dialogs& dialogs, QuestionFiles files, ReadingLookup lookup, QWidget* parent = nullptr);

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

    // A line under the memo that says why a button did nothing; empty otherwise.
    QLabel* notice() const { return m_notice; }

protected:
    // Escape and the title bar's close button ask first when the memo holds unsaved edits.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The reading of a whole line, as far as the converter may be handed it.
    std::optional<QString> Yomi(const QString& line) const;
    // Shows the reading just inserted on line `block` without moving the caret.
    void scrollIntoView(int block);

    Dialogs& m_dialogs;
    QuestionFiles m_files;
    ReadingLookup m_lookup;
    QString m_loaded;       // the memo's text as opened, to tell whether it was edited
    QStringList m_template; // whose header lines never belong among the questions
    QLabel* m_notice = nullptr;
    bool m_composing = false; // the input method holds text not yet committed
};
