#pragma once
#include "players/player_mark.h"

#include <QDialog>
#include <QList>
#include <QString>

class PlayerRoster;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QToolButton;

// "Who is playing?": every player with their mark, to choose from and to look after. It changes
// the roster itself and says so; who plays next is the caller's to decide from chosen(). Asking
// before a removal happens inside the window, so that no box stands over a child's list.
class PlayerListWindow : public QDialog {
    Q_OBJECT
public:
    // `currentId` is the player playing now (marked, and never removed), or empty at a start.
    PlayerListWindow(PlayerRoster& roster, QString currentId, QWidget* parent = nullptr);

    // The roster as it is now, the row of `id` (or of the current player) highlighted.
    void showRoster(const QString& id = QString());

    QListWidget* list() const { return m_list; }
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* closeButton() const { return m_close; }
    QLabel* whyNotRemovedLine() const { return m_whyNot; }
    QLabel* listProblemLine() const { return m_listProblem; }
    // The page that adds or renames.
    QLineEdit* nameField() const { return m_name; }
    QAbstractButton* markButton(PlayerMark mark) const;
    QPushButton* keepButton() const { return m_keep; }
    QPushButton* editBackButton() const { return m_editBack; }
    QLabel* nameProblemLine() const { return m_nameProblem; }
    // The two questions before a removal.
    QLabel* questionLine() const { return m_question; }
    QPushButton* proceedButton() const { return m_proceed; }
    QPushButton* questionBackButton() const { return m_questionBack; }
    bool showsList() const;

signals:
    void chosen(const QString& id);
    void rosterChanged();

public slots:
    // Escape goes back a page; on the list it closes and the current player plays on.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Editing { Adding, Renaming };
    enum class Asking { First, Second };

    QWidget* makeListPage();
    QWidget* makeEditPage();
    QWidget* makeQuestionPage();
    void showPage(QWidget* page, QPushButton* defaultButton, QWidget* focus);
    QString highlightedId() const;
    void followHighlight();
    void choose(QListWidgetItem* item);
    void startEditing(Editing editing);
    void checkMark(PlayerMark mark);
    void keepEdit();
    void ask(Asking step);
    void proceed();
    void backToList(const QString& problem = QString());

    PlayerRoster& m_roster;
    QString m_currentId;
    bool m_done = false; // a double-click chooses only once
    Editing m_editing = Editing::Adding;
    Asking m_asking = Asking::First;
    QString m_subjectId; // the player being renamed or removed

    QStackedWidget* m_pages = nullptr;
    QWidget* m_listPage = nullptr;
    QWidget* m_editPage = nullptr;
    QWidget* m_questionPage = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_whyNot = nullptr;
    QLabel* m_listProblem = nullptr;
    QLabel* m_editHeading = nullptr;
    QLineEdit* m_name = nullptr;
    QList<QToolButton*> m_markButtons; // in the order of PlayerMarks::all()
    QLabel* m_nameProblem = nullptr;
    QPushButton* m_keep = nullptr;
    QPushButton* m_editBack = nullptr;
    QLabel* m_question = nullptr;
    QPushButton* m_proceed = nullptr;
    QPushButton* m_questionBack = nullptr;
};
