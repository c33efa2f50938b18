#include "collection/collection_window.h"

#include "catalogue/builtin_proverbs.h"
#include "catalogue/question_catalogue.h"
#include "collection/collection_model.h"
#include "collection/daily_chart.h"
#include "collection/knowledge_board.h"
#include "collection/progress_report.h"
#include "history/history_store.h"
#include "learning/furigana_line.h"
#include "learning/question_furigana.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/reading_converter.h"
#include "platform/services.h"
#include "platform/tick_box.h"
#include "platform/wall_clock.h"
#include "platform/window_centring.h"
#include "review/player_weights.h"
#include "text/u16_text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int ChartDays = 30;

// The game's dusk: deep indigo with gold for what is picked out.
QPalette duskPalette(QPalette p) {
    const QColor ink(0xF0, 0xF8, 0xFF);
    p.setColor(QPalette::Window, QColor(0x1C, 0x1A, 0x3A));
    p.setColor(QPalette::WindowText, ink);
    p.setColor(QPalette::Base, QColor(0x25, 0x22, 0x4A));
    p.setColor(QPalette::AlternateBase, QColor(0x2D, 0x2A, 0x56));
    p.setColor(QPalette::Text, ink);
    p.setColor(QPalette::Button, QColor(0x3A, 0x36, 0x6E));
    p.setColor(QPalette::ButtonText, ink);
    p.setColor(QPalette::Highlight, QColor(0xC9, 0xA2, 0x27));
    p.setColor(QPalette::HighlightedText, QColor(0x10, 0x0E, 0x22));
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xF8, 0xDC));
    p.setColor(QPalette::ToolTipText, QColor(0x10, 0x0E, 0x22));
    p.setColor(QPalette::PlaceholderText, QColor(0xB8, 0xB4, 0xD8));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8A, 0x86, 0xA8));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8A, 0x86, 0xA8));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8A, 0x86, 0xA8));
    return p;
}

} // namespace

CollectionWindow::CollectionWindow(HistoryStore& history, const QuestionCatalogue& catalogue,
                                   Services& services, QAbstractButton* soundSwitch, QWidget* parent)
    : QWidget(parent, Qt::Window), m_history(history), m_catalogue(catalogue), m_services(services),
      m_soundSwitch(soundSwitch), m_speech(services.speech, soundSwitch, m_catalogue.SpeakMoji),
      m_questionFurigana(std::make_unique<QuestionFurigana>(services.reading)) {
    setWindowTitle(QStringLiteral("ことわざ図鑑"));
    // The game waits while the collection is open: nothing it shows can change under it.
    setWindowModality(Qt::ApplicationModal);
    setPalette(duskPalette(palette()));
    setAutoFillBackground(true);
    resize(950, 700);

    // On a small screen the list gives up its height first; what is still too tall then scrolls
    // with the page instead of reaching past the screen's edge.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Window);
    outer->addWidget(scroll);
    scroll->setAccessibleName(QStringLiteral("ことわざずかん"));
    auto* page = new QWidget(scroll);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);

    m_notice = new QLabel(this);
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: #FFB347;"));
    m_notice->setVisible(false);
    layout->addWidget(m_notice);
    // Apart from the history's notice, which each opening sets afresh.
    m_reportNote = new QLabel(this);
    m_reportNote->setWordWrap(true);
    m_reportNote->setStyleSheet(m_notice->styleSheet());
    m_reportNote->setVisible(false);
    layout->addWidget(m_reportNote);

    auto* filters = new QHBoxLayout;
    m_filterButtons = new QButtonGroup(this);
    const struct {
        CollectionFilter filter;
        const char16_t* text;
        const char16_t* tip;
        const char16_t* name; // what a screen reader says, in kana where the text's kanji are hard
    } filterDefs[] = {
        {CollectionFilter::All, u"すべて", u"すべてのことわざを見ます", u"すべて"},
        {CollectionFilter::Unanswered, u"まだ答えていない", u"一度も答えていないことわざだけを見ます",
         u"まだ答えていない"},
        {CollectionFilter::MissedEver, u"間違えたことがある",
         u"一度でも間違えたり時間切れになったりしたことわざです", u"まちがえたことがある"},
        {CollectionFilter::DueNow, u"復習が必要",
         u"そろそろ忘れそうなことわざです。今日もう一度答えると、よく覚えられます", u"ふくしゅうがひつよう"},
        {CollectionFilter::ThisGame, u"今回のゲーム",
         u"今のゲーム（終わったばかりのゲーム）で出たことわざです", u"今回のゲーム"},
    };
    for (const auto& d : filterDefs) {
        auto* b = new QPushButton(QString::fromUtf16(d.text), this);
        b->setAccessibleName(QString::fromUtf16(d.name));
        b->setCheckable(true);
        b->setToolTip(QString::fromUtf16(d.tip));
        // The chosen filter in the game's gold, plainly apart from the others.
        b->setStyleSheet(QStringLiteral(
            "QPushButton { color: #F0F8FF; background: #3A366E; border: 1px solid #6A64A8; border-radius: 5px;"
            " padding: 4px 10px; }"
            " QPushButton:hover { background: #4A4588; }"
            " QPushButton:checked { color: #100E22; background: #FFD700; border: 2px solid #FFF0A0; font-weight: bold; }"
            " QPushButton:focus { border: 2px solid #F0F8FF; }"));
        m_filterButtons->addButton(b, static_cast<int>(d.filter));
        filters->addWidget(b);
    }
    m_filterButtons->button(static_cast<int>(CollectionFilter::All))->setChecked(true);
    filters->addStretch();
    layout->addLayout(filters);
    // A row of its own: beside the filters it made the window wider than a small screen.
    auto* narrowing = new QHBoxLayout;
    m_missedOnly = new TickBox(QStringLiteral("間違えたものだけ"), this);
    m_missedOnly->setToolTip(
        QStringLiteral("今回のゲームで間違えたり時間切れになったりしたことわざだけを見ます"));
    m_missedOnly->setEnabled(false);
    m_missedOnly->setAccessibleName(QStringLiteral("まちがえたものだけ"));
    narrowing->addWidget(m_missedOnly);
    narrowing->addStretch();
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("ことわざや読みでさがす"));
    m_search->setToolTip(QStringLiteral("ひらがなでもカタカナでもさがせます"));
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(QStringLiteral("さがす"));
    m_search->setMinimumWidth(220);
    narrowing->addWidget(m_search);
    // Beside what narrows the list: it plays the list exactly as these leave it.
    m_practice = new QPushButton(QStringLiteral("れんしゅうする"), this);
    m_practice->setToolTip(QStringLiteral(
        "いま一覧に出ていることわざを、ほたるで練習します。点数はつかず、ゲームはそのまま待っています"));
    m_practice->setAccessibleName(QStringLiteral("れんしゅうする"));
    m_practice->setAccessibleDescription(
        QStringLiteral("いちらんに出ていることわざを、ほたるでれんしゅうします"));
    m_practice->setStyleSheet(QStringLiteral(
        "QPushButton { color: #100E22; background: #FFD700; border: 1px solid #C9A227; border-radius: 6px;"
        " padding: 4px 12px; font-weight: bold; } QPushButton:hover { background: #FFE44D; }"
        " QPushButton:disabled { color: #6A64A8; background: #2A2750; border-color: #3A366E; }"
        " QPushButton:focus { border: 2px solid #F0F8FF; }"));
    narrowing->addSpacing(8);
    narrowing->addWidget(m_practice);
    layout->addLayout(narrowing);

    m_model = new CollectionModel(this);
    m_filter = new CollectionFilterModel(m_model, this);
    m_table = new QTableView(this);
    m_table->setModel(m_filter);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys move between the rows; Tab leaves the list for the buttons, as a keyboard
    // player expects of a list that cannot be edited.
    m_table->setTabKeyNavigation(false);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(CollectionModel::Number, Qt::AscendingOrder);
    m_table->verticalHeader()->hide();
    // Fixed heights and widths: measuring every row would cost more than the rest of the opening.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = m_table->horizontalHeader();
    header->setStretchLastSection(true);
    const int widths[] = {50, 46, 170, 190, 44, 54, 0 /* the date's, below */, 70};
    for (int c = 0; c < static_cast<int>(std::size(widths)); ++c)
        m_table->setColumnWidth(c, widths[c]);
    m_table->setColumnWidth(CollectionModel::LastAnswered, dateColumnWidth());
    // The header and three rows at least, before the page scrolls; the columns are wider than a
    // small screen, so the scroll bar under them counts too.
    m_table->setMinimumHeight(
        header->sizeHint().height() + 3 * m_table->verticalHeader()->defaultSectionSize() +
        m_table->horizontalScrollBar()->sizeHint().height() + 2 * m_table->frameWidth());
    m_table->setAccessibleName(QStringLiteral("ことわざのいちらん"));
    layout->addWidget(m_table, 2);

    // What a child sees of the chosen proverb: furigana, reading, meaning, a sentence using it,
    // the sayings related to it and how it went so far.
    m_detail = new QLabel(this);
    // Rich text has no furigana of its own: the written form is a line of its own above the rest.
    auto* entry = new QVBoxLayout;
    entry->setSpacing(0);
    m_writtenLine = new FuriganaLine(this);
    m_writtenLine->setReadingColor(QColor(0xFF, 0xD7, 0x00));
    entry->addWidget(m_writtenLine);
    m_detail->setWordWrap(true);
    m_detail->setTextFormat(Qt::RichText);
    m_detail->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A long detail scrolls in its own box: the page would take the height the wrapped text asks
    // for and scroll as a whole, list and all.
    auto* detailBox = new QScrollArea(this);
    detailBox->setFrameShape(QFrame::NoFrame);
    detailBox->setWidgetResizable(true);
    detailBox->setBackgroundRole(QPalette::Window);
    detailBox->setWidget(m_detail);
    detailBox->setAccessibleName(QStringLiteral("えらんだことわざのせつめい"));
    detailBox->setMinimumHeight(5 * fontMetrics().height());
    entry->addWidget(detailBox, 1);
    // The buttons for the chosen proverb beside what is shown of it, and 閉じる at the top right:
    // in one column the page was taller than a small screen.
    auto* detailRow = new QHBoxLayout;
    detailRow->addLayout(entry, 1);
    auto* speakColumn = new QVBoxLayout;
    m_furigana = new TickBox(QStringLiteral("ふりがな"), this);
    m_furigana->setToolTip(QStringLiteral("漢字の上に読みがなを小さく出します。ゲーム画面にも出ます"));
    m_furigana->setChecked(true);
    speakColumn->addWidget(m_furigana);
    m_speak = new QPushButton(QStringLiteral("読み上げる"), this);
    m_speakMeaning = new QPushButton(QStringLiteral("意味と例も読み上げる"), this);
    speakColumn->addWidget(m_speak);
    speakColumn->addWidget(m_speakMeaning);
    speakColumn->addStretch();
    detailRow->addLayout(speakColumn);
    layout->addLayout(detailRow, 1);
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setToolTip(QStringLiteral("図鑑を閉じて、ゲームにもどります（Esc キー）"));
    narrowing->addSpacing(12);
    narrowing->addWidget(m_close);
    m_close->setAccessibleName(QStringLiteral("とじる"));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    auto* pictures = new QHBoxLayout;
    auto* boardColumn = new QVBoxLayout;
    m_knownLabel = new QLabel(this);
    QFont big = m_knownLabel->font();
    big.setPixelSize(16);
    big.setBold(true);
    m_knownLabel->setFont(big);
    m_knownLabel->setStyleSheet(QStringLiteral("color: #FFD700;"));
    // The review round is offered beside the count of what is known, not under the board: a row
    // of its own made the page taller than a small screen.
    auto* knownRow = new QHBoxLayout;
    knownRow->addWidget(m_knownLabel);
    boardColumn->addLayout(knownRow);
    m_board = new KnowledgeBoard(this);
    m_board->setToolTip(QString()); // cells give their own
    boardColumn->addWidget(m_board);
    boardColumn->addStretch();
    m_review = new QPushButton(this);
    m_review->setToolTip(
        QStringLiteral("そろそろ忘れそうなことわざを、ほたるでもう一度答えます。ゲームはそのまま待っています"));
    m_review->setStyleSheet(QStringLiteral(
        "QPushButton { color: #100E22; background: #FFD700; border: 1px solid #C9A227; border-radius: 6px;"
        " padding: 5px 12px; font-weight: bold; } QPushButton:hover { background: #FFE44D; }"
        " QPushButton:focus { border: 2px solid #F0F8FF; }"));
    m_review->setVisible(false);
    m_review->setAccessibleName(QStringLiteral("ふくしゅうする"));
    knownRow->addSpacing(12);
    knownRow->addWidget(m_review);
    m_saveReport = new QPushButton(QStringLiteral("きろくを 保存"), this);
    m_saveReport->setToolTip(QStringLiteral(
        "覚えぐあいの表、グラフ、覚えたことわざなどを PDF のファイルにして保存します。印刷もできます"));
    m_saveReport->setAccessibleName(QStringLiteral("きろくを ほぞん"));
    knownRow->addSpacing(8);
    knownRow->addWidget(m_saveReport);
    knownRow->addStretch();
    pictures->addLayout(boardColumn);
    pictures->addSpacing(16);
    m_chart = new DailyChart(this);
    // Under the chart, which is shorter than the board beside it: the page grows no taller.
    auto* chartColumn = new QVBoxLayout;
    chartColumn->addWidget(m_chart, 1);
    m_reviewBasis = new QLabel(this);
    m_reviewBasis->setWordWrap(true);
    chartColumn->addWidget(m_reviewBasis);
    pictures->addLayout(chartColumn, 1);
    layout->addLayout(pictures);
    scroll->setWidget(page);
    // Where the screen has room, the whole page without scrolling.
    resize(size().expandedTo(page->sizeHint()));

    connect(m_filterButtons, &QButtonGroup::idClicked, this,
            [this](int id) { setFilter(static_cast<CollectionFilter>(id), m_missedOnly->isChecked()); });
    connect(m_missedOnly, &QCheckBox::toggled, this, [this](bool on) { setFilter(m_filter->filter(), on); });
    connect(m_search, &QLineEdit::textChanged, m_filter, &CollectionFilterModel::setSearch);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CollectionWindow::selectionChanged);
    connect(m_filter, &QAbstractItemModel::modelReset, this, &CollectionWindow::selectionChanged);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, &CollectionWindow::selectionChanged);
    connect(m_filter, &QAbstractItemModel::rowsRemoved, this, &CollectionWindow::selectionChanged);
    connect(m_board, &KnowledgeBoard::proverbClicked, this, &CollectionWindow::selectProverb);
    connect(m_speak, &QPushButton::clicked, this, [this] { speakSelected(false); });
    connect(m_review, &QPushButton::clicked, this, &CollectionWindow::reviewRequested);
    connect(m_saveReport, &QPushButton::clicked, this, &CollectionWindow::saveReport);
    connect(m_practice, &QPushButton::clicked, this, [this] {
        const QList<int> shown = m_filter->numbers();
        if (!shown.isEmpty()) emit practiceRequested(shown);
    });
    connect(m_filter, &QAbstractItemModel::modelReset, this, &CollectionWindow::updatePracticeButton);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, &CollectionWindow::updatePracticeButton);
    connect(m_filter, &QAbstractItemModel::rowsInserted, this, &CollectionWindow::updatePracticeButton);
    connect(m_filter, &QAbstractItemModel::rowsRemoved, this, &CollectionWindow::updatePracticeButton);
    connect(m_furigana, &QCheckBox::toggled, this, [this](bool on) {
        selectionChanged();
        emit furiganaToggled(on);
    });
    connect(m_detail, &QLabel::linkActivated, this, [this](const QString& link) {
        if (link.startsWith(QLatin1String("proverb:"))) selectProverb(link.mid(8).toInt());
    });
    connect(m_speakMeaning, &QPushButton::clicked, this, [this] { speakSelected(true); });
    if (m_soundSwitch)
        connect(m_soundSwitch, &QAbstractButton::toggled, this, &CollectionWindow::updateSpeakButtons);
    selectionChanged();
    updatePracticeButton();
}

CollectionWindow::~CollectionWindow() = default;

void CollectionWindow::updatePracticeButton() {
    m_practice->setEnabled(m_filter->rowCount() > 0);
}

int CollectionWindow::dateColumnWidth() const {
    // The widest digits, so that no date is cut short, measured as the cells draw them: with the
    // style's margin on each side.
    const QFontMetrics fm = m_table->fontMetrics();
    const int text = fm.horizontalAdvance(QStringLiteral("8888/88/88 88:88"));
    const int margin = m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1;
    // The header's title and its sort arrow need their room too.
    return std::max(text + 2 * margin + 8,
                    m_table->horizontalHeader()->sectionSizeHint(CollectionModel::LastAnswered));
}

QAbstractButton* CollectionWindow::filterButton(CollectionFilter filter) const {
    return m_filterButtons->button(static_cast<int>(filter));
}

void CollectionWindow::open(qint64 gameId, CollectionFilter filter, bool missedOnly) {
    refresh(gameId);
    m_search->clear();
    setFilter(filter, missedOnly);
    if (filter == CollectionFilter::ThisGame && m_filter->rowCount() > 0) m_table->selectRow(0);
    if (!m_placed && parentWidget()) {
        // Over the middle of the game, kept on its screen.
        m_placed = true;
        WindowCentring::centreOver(this, parentWidget());
    }
    show();
    raise();
    activateWindow();
    // Arrow keys move through the list at once.
    m_table->setFocus();
}

void CollectionWindow::keyPressEvent(QKeyEvent* event) {
    // As a dialog does: Escape closes it, wherever the focus is (the list and the search box
    // pass it on).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CollectionWindow::refresh(qint64 gameId) {
    // Shown here once, never over the game.
    const QString notice = m_history.takeUnavailableNotice();
    m_notice->setText(notice);
    m_notice->setVisible(!notice.isEmpty());

    const int selected = selectedNumber();
    const QDateTime now = m_services.wallClock.localNow();
    const PlayerWeights weights = PlayerWeights::read(m_history);
    QList<ProverbRow> rows = ProverbCollection::read(m_history, gameId, m_catalogue, now.toMSecsSinceEpoch(),
                                                     now.offsetFromUtc(), weights.weights);
    m_reviewBasis->setText(
        weights.fitted
            ? QStringLiteral("復習する日は、これまでの %1 回の答えから、この子に合わせて決めています。")
                  .arg(weights.itemCount)
            : QStringLiteral(
                  "復習する日は、まだみんなと同じ決め方です。答えがふえると、この子に合わせて決めます。"));
    m_board->setRows(rows);
    m_knownLabel->setText(
        QStringLiteral("覚えた %1 / %2").arg(m_board->knownCount()).arg(BuiltinProverbCount));
    m_model->setRows(std::move(rows));
    m_chart->setDays(m_history.answersPerDay(now.date(), ChartDays, now.offsetFromUtc()));
    if (selected > 0) {
        const int row = m_model->rowOfNumber(selected);
        const QModelIndex at = row < 0 ? QModelIndex() : m_filter->mapFromSource(m_model->index(row, 0));
        if (at.isValid()) m_table->selectRow(at.row());
    }
}

void CollectionWindow::setFilter(CollectionFilter filter, bool missedOnly) {
    const bool thisGame = filter == CollectionFilter::ThisGame;
    if (QAbstractButton* b = filterButton(filter)) b->setChecked(true);
    {
        const QSignalBlocker quiet(m_missedOnly);
        m_missedOnly->setChecked(thisGame && missedOnly);
    }
    m_missedOnly->setEnabled(thisGame);
    m_filter->setFilter(filter, thisGame && missedOnly);
}

void CollectionWindow::selectProverb(int number) {
    const int row = m_model->rowOfNumber(number);
    if (row < 0) return;
    QModelIndex at = m_filter->mapFromSource(m_model->index(row, 0));
    if (!at.isValid()) {
        m_search->clear();
        setFilter(CollectionFilter::All);
        at = m_filter->mapFromSource(m_model->index(row, 0));
    }
    m_table->selectRow(at.row());
    m_table->scrollTo(at);
}

const ProverbRow* CollectionWindow::selectedRow() const {
    const QModelIndexList picked = m_table->selectionModel()->selectedRows();
    if (picked.isEmpty()) return nullptr;
    const QModelIndex source = m_filter->mapToSource(picked.first());
    return source.isValid() ? &m_model->row(source.row()) : nullptr;
}

int CollectionWindow::selectedNumber() const {
    const ProverbRow* r = selectedRow();
    return r ? r->number : 0;
}

void CollectionWindow::selectionChanged() {
    const ProverbRow* r = selectedRow();
    m_board->setCurrent(r && r->isBuiltin() ? r->number : 0);
    if (!r) {
        m_detail->setText(QStringLiteral("表か下のますでことわざを選ぶと、ここに意味が出ます。"));
        m_writtenLine->setAnnotated({});
    } else {
        m_detail->setText(detailHtml(*r));
        const QString annotated =
            m_furigana->isChecked() ? m_questionFurigana->of(r->number, r->written, r->reading) : QString();
        m_writtenLine->setAnnotated(annotated.isEmpty() ? r->written : annotated);
    }
    updateSpeakButtons();
}

QByteArray CollectionWindow::proverbSpeech(const ProverbRow& row) const {
    // The game's own speech strings: phonetic spellings for the built-in proverbs, the reading
    // for the player's questions.
    if (m_speech.hasText(row.number)) return m_speech.text(row.number);
    return row.isBuiltin() ? QByteArray() : Cp932::encode(row.reading);
}

void CollectionWindow::updateSpeakButtons() {
    const ProverbRow* r = selectedRow();
    const bool soundOn = m_speech.soundOn();
    const bool speakable = r && !proverbSpeech(*r).isEmpty();
    m_speak->setEnabled(soundOn && speakable);
    m_speakMeaning->setEnabled(soundOn && speakable && !r->meaning.isEmpty());
    if (!soundOn) {
        const QString why = QStringLiteral(
            "サウンドが切ってあるので読み上げません。ゲーム画面の「サウンド」にチェックを入れると使えます。");
        m_speak->setToolTip(why);
        m_speakMeaning->setToolTip(why);
    } else if (!r) {
        m_speak->setToolTip(QStringLiteral("ことわざを選ぶと読み上げられます"));
        m_speakMeaning->setToolTip(m_speak->toolTip());
    } else if (!speakable) {
        m_speak->setToolTip(QStringLiteral("このことわざは読み上げられません"));
        m_speakMeaning->setToolTip(m_speak->toolTip());
    } else {
        m_speak->setToolTip(QStringLiteral("選んだことわざを読み上げます"));
        m_speakMeaning->setToolTip(r->meaning.isEmpty()
                                       ? QStringLiteral("自分で追加した問題には意味がありません")
                                       : QStringLiteral("ことわざに続けて、その意味も読み上げます"));
    }
}

void CollectionWindow::speakSelected(bool withMeaning) {
    const ProverbRow* r = selectedRow();
    if (!r || !m_speech.soundOn()) return;
    const QByteArray proverb = proverbSpeech(*r);
    if (proverb.isEmpty()) return;
    const QString meaning = r->meaning;
    m_speech.speak(proverb);
    if (!withMeaning || meaning.isEmpty()) return;
    // The speech engine reads kana only: the meaning goes through the reading converter first,
    // as it is spoken (は and へ as particles are わ and え).
    // The sentence that uses it follows, read the same way.
    for (const QString& text : {meaning, r->example}) {
        if (text.isEmpty()) continue;
        if (const std::optional<QString> kana = m_services.reading.spoken(text); kana && !kana->isEmpty())
            m_speech.speak(Cp932::encode(*kana));
    }
}

void CollectionWindow::setReviewOffer(int questions) {
    m_review->setText(QStringLiteral("復習する（%1 問）").arg(questions));
    m_review->setAccessibleName(QStringLiteral("ふくしゅうする（%1 問）").arg(questions));
    m_review->setVisible(questions > 0);
}

void CollectionWindow::saveReport() {
    const QDateTime now = m_services.wallClock.localNow();
    const QString proposed =
        m_services.folders.documentsFolder() + u'/' + ProgressReport::fileName(m_playerName, now.date());
    const QString path = m_services.dialogs.saveFileName(QStringLiteral("きろくを 保存"), proposed,
                                                         QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) return;
    const ProgressFacts facts =
        ProgressFacts::gather(m_model->rows(), m_chart->days(), m_history.allAnswers(),
                              now.toMSecsSinceEpoch(), now.offsetFromUtc());
    QString note = ProgressReport::write(path, m_playerName, facts, now);
    // Without a viewer the file is still there: say where, so it can be found.
    if (note.isEmpty() && m_services.openInViewer && !m_services.openInViewer(path))
        note = QStringLiteral("きろくを 保存しました：%1").arg(path);
    m_reportNote->setText(note);
    m_reportNote->setVisible(!note.isEmpty());
}

void CollectionWindow::setFuriganaShown(bool on) {
    m_furigana->setChecked(on);
}

bool CollectionWindow::furiganaShown() const {
    return m_furigana->isChecked();
}

QString CollectionWindow::detailHtml(const ProverbRow& r) const {
    const QString gold = QStringLiteral("#FFD700");
    QString html;
    html += QStringLiteral("<div>読み：%1</div>").arg(r.reading.toHtmlEscaped());
    html += QStringLiteral("<div>意味：%1</div>")
                .arg(r.meaning.isEmpty() ? QStringLiteral("（自分で追加した問題には意味がありません）")
                                         : r.meaning.toHtmlEscaped());
    if (!r.example.isEmpty()) html += QStringLiteral("<div>例：%1</div>").arg(r.example.toHtmlEscaped());
    QStringList similar, opposite;
    for (const BuiltinRelation& rel : RelatedTo(r.number)) {
        const int other = rel.first == r.number ? rel.second : rel.first;
        const QString link = QStringLiteral("<a href=\"proverb:%1\" style=\"color:%2;\">%3</a>")
                                 .arg(other)
                                 .arg(gold, toQString(BuiltinProverbs[size_t(other - 1)].written).toHtmlEscaped());
        (rel.kind == BuiltinRelation::Kind::Similar ? similar : opposite) << link;
    }
    QStringList related;
    if (!similar.isEmpty()) related << QStringLiteral("似た意味：") + similar.join(QStringLiteral("・"));
    if (!opposite.isEmpty()) related << QStringLiteral("反対の意味：") + opposite.join(QStringLiteral("・"));
    if (!related.isEmpty()) html += QStringLiteral("<div>%1</div>").arg(related.join(QStringLiteral("　")));
    QString record = r.answered() ? QStringLiteral("これまで：正解 %1 回・不正解 %2 回").arg(r.timesRight).arg(r.timesWrong)
                                  : QStringLiteral("これまで：まだ答えていません");
    if (!r.comesBack.isEmpty()) record += QStringLiteral("　次の復習：") + r.comesBack;
    html += QStringLiteral("<div style=\"color:#B8B4D8;\">%1</div>").arg(record.toHtmlEscaped());
    return html;
}
