#pragma once
#include "collection/proverb_collection.h"
#include "platform/question_speech.h"

#include <QWidget>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class CollectionFilterModel;
class CollectionModel;
class DailyChart;
class HistoryStore;
class KnowledgeBoard;
class FuriganaLine;
class QuestionCatalogue;
class QuestionFurigana;
struct Services;

// The proverb collection: every proverb with the player's record of it, filters and a search,
// speech on request, a board of how well the built-in ones are known and a chart of the last 30
// days. It reads the history once each time it is opened.
class CollectionWindow : public QWidget {
    Q_OBJECT
public:
    // `soundSwitch` is the game's sound box: without sound nothing is spoken here either. The
    // catalogue is read at each opening: a resumed game may have added a question of the player.
    CollectionWindow(HistoryStore& history, const QuestionCatalogue& catalogue, Services& services,
                     QAbstractButton* soundSwitch, QWidget* parent = nullptr);
    ~CollectionWindow() override;

    // Reads the history afresh (the answers of game `gameId` for the "this game" filter), sets
    // the filter and shows the window in front of the game.
    void open(qint64 gameId, CollectionFilter filter = CollectionFilter::All, bool missedOnly = false);
    void refresh(qint64 gameId);
    void setFilter(CollectionFilter filter, bool missedOnly = false);
    // Selects the proverb's row, first clearing a filter or search that hides it.
    void selectProverb(int number);
    int selectedNumber() const; // 0 for none
    // Speaks the selected proverb as the game does, and then its meaning when asked to.
    void speakSelected(bool withMeaning);
    // 復習する（N 問）, shown when a review round would pose N > 0 proverbs.
    void setReviewOffer(int questions);
    // Whose progress a saved report tells.
    void setPlayerName(const QString& name) { m_playerName = name; }
    QString playerName() const { return m_playerName; }
    // きろくを 保存: asks where, writes the progress report there and shows it in the desktop's
    // viewer; a failure is told in a line of the window.
    void saveReport();
    // The ふりがな box: readings over the kanji here and in the game.
    void setFuriganaShown(bool on);
    bool furiganaShown() const;
    QLabel* detailLabel() const { return m_detail; }
    FuriganaLine* writtenLine() const { return m_writtenLine; }
    QCheckBox* furiganaBox() const { return m_furigana; }

    CollectionModel* model() const { return m_model; }
    CollectionFilterModel* filterModel() const { return m_filter; }
    QTableView* table() const { return m_table; }
    KnowledgeBoard* board() const { return m_board; }
    DailyChart* chart() const { return m_chart; }
    QLabel* noticeLabel() const { return m_notice; }
    QLabel* knownLabel() const { return m_knownLabel; }
    // Whether review times follow the player's own answers yet, for the parent.
    QLabel* reviewBasisLabel() const { return m_reviewBasis; }
    QLineEdit* searchBox() const { return m_search; }
    QAbstractButton* filterButton(CollectionFilter filter) const;
    QCheckBox* missedOnlyBox() const { return m_missedOnly; }
    QPushButton* speakButton() const { return m_speak; }
    QPushButton* speakMeaningButton() const { return m_speakMeaning; }
    QPushButton* reviewButton() const { return m_review; }
    QPushButton* practiceButton() const { return m_practice; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* reportButton() const { return m_saveReport; }
    QLabel* reportNote() const { return m_reportNote; }

signals:
    void reviewRequested();
    // れんしゅうする: the question numbers of the list as it is shown, in its order.
    void practiceRequested(const QList<int>& questions);
    void furiganaToggled(bool on);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selectionChanged();
    void updateSpeakButtons();
    void updatePracticeButton();
    QByteArray proverbSpeech(const ProverbRow& row) const;
    const ProverbRow* selectedRow() const;
    QString detailHtml(const ProverbRow& row) const;
    int dateColumnWidth() const;

    HistoryStore& m_history;
    const QuestionCatalogue& m_catalogue;
    Services& m_services;
    QAbstractButton* m_soundSwitch;
    QuestionSpeech m_speech;
    bool m_placed = false;

    QLabel* m_notice;
    QButtonGroup* m_filterButtons;
    QCheckBox* m_missedOnly;
    QLineEdit* m_search;
    CollectionModel* m_model;
    CollectionFilterModel* m_filter;
    QTableView* m_table;
    FuriganaLine* m_writtenLine;
    QLabel* m_detail;
    QPushButton* m_speak;
    QPushButton* m_speakMeaning;
    QLabel* m_knownLabel;
    QLabel* m_reviewBasis;
    QPushButton* m_review;
    QPushButton* m_practice;
    QPushButton* m_close;
    QPushButton* m_saveReport;
    QLabel* m_reportNote;
    QString m_playerName = QStringLiteral("プレイヤー1");
    QCheckBox* m_furigana;
    std::unique_ptr<QuestionFurigana> m_questionFurigana;
    KnowledgeBoard* m_board;
    DailyChart* m_chart;
};
