/*
 * Runs a dialog of three stacked pages: the list of players, a form for adding or changing one,
 * and a question asked twice before a removal. Choosing a row emits chosen and accepts the dialog.
 * Changes go through the roster; when one succeeds, rosterChanged is emitted, the list is rebuilt
 * and the list page comes back. The form and the question act on m_subjectId, taken from the
 * highlight when they open, so they do not depend on list items that a rebuild deletes. Refusals
 * from the roster appear as a red line on the page then on show.
 */
#include "players/player_list_window.h"

#include "players/player_roster.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int MarkSide = 40;

// Drawn at twice the size, so that the marks stay sharp on a display of scale 2.
QIcon markIcon(PlayerMark mark, int side) {
    QPixmap pm(side * 2, side * 2);
    // A new pixmap holds undefined pixels, so it is cleared before the mark is painted. The inner
    // block then ends the painter before the pixmap is copied into the icon.
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        PlayerMarks::draw(p, QRectF(2, 2, side * 2 - 4, side * 2 - 4), mark);
    }
    // For side 40 the pixmap is 80 pixels wide; the ratio makes it count as 40 again when laid
    // out.
    pm.setDevicePixelRatio(2);
    // The same colours on a highlighted row: the style would tint them towards the highlight.
    QIcon icon(pm);
    icon.addPixmap(pm, QIcon::Selected);
    return icon;
}

// A hidden line for problems that keeps its room in the layout, so the page does not jump when a
// text appears. It is made without a parent; the layout it is added to gives it one.
QLabel* redLine() {
    auto* l = new QLabel;
    l->setStyleSheet(QStringLiteral("QLabel { color: #B00020; }"));
    QSizePolicy keep = l->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    l->setSizePolicy(keep);
    l->setVisible(false);
    return l;
}

// An empty text takes the line away, which is how old problems are cleared.
void say(QLabel* line, const QString& text) {
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

QPushButton* button(const QString& text, const QString& description = QString()) {
    auto* b = new QPushButton(text);
    b->setAccessibleName(text);
    if (!description.isEmpty()) b->setAccessibleDescription(description);
    b->setMinimumHeight(36);
    return b;
}

} // namespace

// The pages come first, since the tab order, showRoster and showPage all use widgets the make
// functions create.
PlayerListWindow::PlayerListWindow(PlayerRoster& roster, QString currentId, QWidget* parent)
    : QDialog(parent), m_roster(roster), m_currentId(std::move(currentId)) {
    setWindowTitle(QStringLiteral("だれが あそぶ？"));
    setAccessibleName(QStringLiteral("だれが あそぶ"));
    if (parent) setWindowModality(Qt::WindowModal);
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);

    m_pages = new QStackedWidget;
    m_listPage = makeListPage();
    m_editPage = makeEditPage();
    m_questionPage = makeQuestionPage();
    m_pages->addWidget(m_listPage);
    m_pages->addWidget(m_editPage);
    m_pages->addWidget(m_questionPage);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    // Each page in reading order; the question page starts on the safe way back.
    QList<QWidget*> order{m_list, m_choose, m_add, m_rename, m_remove, m_close, m_name};
    for (QToolButton* b : m_markButtons)
        order << b;
    order << m_keep << m_editBack << m_questionBack << m_proceed;
    // setTabOrder links two widgets of the same window, so the chain is made pair by pair, and
    // only after the pages are inside this dialog's layout.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    showRoster();
    showPage(m_listPage, m_choose, m_list);
}

QWidget* PlayerListWindow::makeListPage() {
    auto* page = new QWidget;
    auto* heading = new QLabel(QStringLiteral("だれが あそぶ？"));
    QFont hf = heading->font();
    hf.setPixelSize(24);
    hf.setBold(true);
    heading->setFont(hf);

    m_list = new QListWidget;
    m_list->setAccessibleName(QStringLiteral("あそぶ人の リスト"));
    m_list->setAccessibleDescription(QStringLiteral("えらんで Enter キーで あそべます"));
    m_list->setIconSize(QSize(MarkSide, MarkSide));
    QFont lf = m_list->font();
    lf.setPixelSize(24);
    m_list->setFont(lf);
    m_list->setSpacing(3);
    m_list->setMinimumSize(300, 280);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The highlight follows the mouse, so that the buttons beside the list act on the row
    // pointed at without a click on it, which would already choose.
    m_list->setMouseTracking(true);
    connect(m_list, &QListWidget::itemEntered, m_list,
            [this](QListWidgetItem* item) { m_list->setCurrentItem(item); });
    connect(m_list, &QListWidget::itemClicked, this, &PlayerListWindow::choose);
    // Activation covers the Enter key, but depending on the platform a click or double click can
    // raise it as well as itemClicked. Both lead to choose, where m_done lets just the first
    // through.
    connect(m_list, &QListWidget::itemActivated, this, &PlayerListWindow::choose);
    connect(m_list, &QListWidget::currentItemChanged, this, &PlayerListWindow::followHighlight);

    m_choose = button(QStringLiteral("このひとで あそぶ"), QStringLiteral("Enter キーでも おせます"));
    m_add = button(QStringLiteral("ふやす"), QStringLiteral("あそぶ人を ふやします"));
    m_rename = button(QStringLiteral("なまえを かえる"), QStringLiteral("なまえと マークを かえます"));
    m_remove = button(QStringLiteral("けす"), QStringLiteral("あそぶ人を けします"));
    m_close = button(QStringLiteral("とじる"),
                     QStringLiteral("いまの 人の まま あそびます。Esc キーでも おせます"));
    // With no row highlighted this passes null, which choose ignores.
    connect(m_choose, &QPushButton::clicked, this, [this] { choose(m_list->currentItem()); });
    connect(m_add, &QPushButton::clicked, this, [this] { startEditing(Editing::Adding); });
    connect(m_rename, &QPushButton::clicked, this, [this] { startEditing(Editing::Renaming); });
    connect(m_remove, &QPushButton::clicked, this, [this] { ask(Asking::First); });
    connect(m_close, &QPushButton::clicked, this, &PlayerListWindow::reject);

    m_whyNot = new QLabel;
    m_whyNot->setStyleSheet(QStringLiteral("QLabel { color: #4A4A4A; }"));
    // Holds its height while hidden: the reason comes and goes as the highlight moves, and the
    // list above would otherwise change size under the mouse.
    QSizePolicy keep = m_whyNot->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_whyNot->setSizePolicy(keep);
    m_listProblem = redLine();

    auto* side = new QVBoxLayout;
    side->addWidget(m_choose);
    side->addSpacing(16);
    side->addWidget(m_add);
    side->addWidget(m_rename);
    side->addWidget(m_remove);
    side->addStretch();
    side->addWidget(m_close);
    auto* row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addLayout(side);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading);
    layout->addLayout(row);
    layout->addWidget(m_whyNot);
    layout->addWidget(m_listProblem);
    return page;
}

// One form serves both adding and renaming: startEditing sets the heading, name and mark each time
// it opens, so nothing is filled in here.
QWidget* PlayerListWindow::makeEditPage() {
    auto* page = new QWidget;
    m_editHeading = new QLabel;
    QFont hf = m_editHeading->font();
    hf.setPixelSize(22);
    hf.setBold(true);
    m_editHeading->setFont(hf);

    auto* nameLabel = new QLabel(QStringLiteral("なまえ（10もじまで）"));
    m_name = new QLineEdit;
    m_name->setMaxLength(PlayerRoster::MaxNameLength);
    m_name->setAccessibleName(QStringLiteral("なまえ"));
    QFont nf = m_name->font();
    nf.setPixelSize(24);
    m_name->setFont(nf);
    nameLabel->setBuddy(m_name);
    // textEdited comes from the user's typing and not from setText, so a problem goes away at the
    // first correction.
    connect(m_name, &QLineEdit::textEdited, this, [this] { say(m_nameProblem, QString()); });

    auto* markLabel = new QLabel(QStringLiteral("マーク"));
    auto* marks = new QHBoxLayout;
    // Each mark is a stop for Tab of its own: in a group of buttons Tab would stop at the first
    // mark only, whichever is chosen.
    for (PlayerMark mark : PlayerMarks::all()) {
        auto* b = new QToolButton;
        b->setCheckable(true);
        b->setIcon(markIcon(mark, 32));
        b->setIconSize(QSize(32, 32));
        b->setMinimumSize(48, 48);
        b->setAccessibleName(PlayerMarks::spokenName(mark));
        b->setToolTip(PlayerMarks::spokenName(mark));
        b->setFocusPolicy(Qt::StrongFocus);
        b->setStyleSheet(
            QStringLiteral("QToolButton:checked { background: #FFE9A8; border: 3px solid #3A3A3A;"
                           " border-radius: 6px; }"));
        // A click toggles a checkable button, so pressing the chosen mark again would leave none
        // checked; checkMark puts it back. It listens to clicked because setChecked raises
        // toggled, not clicked, and so does not call back here.
        connect(b, &QToolButton::clicked, this, [this, mark] { checkMark(mark); });
        // Appended in the order of PlayerMarks::all(), which markButton counts on.
        m_markButtons << b;
        marks->addWidget(b);
    }
    marks->addStretch();

    m_nameProblem = redLine();
    m_keep = button(QStringLiteral("これで いい"));
    m_editBack = button(QStringLiteral("やめる"), QStringLiteral("Esc キーでも おせます"));
    connect(m_keep, &QPushButton::clicked, this, &PlayerListWindow::keepEdit);
    connect(m_editBack, &QPushButton::clicked, this, [this] { backToList(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_keep);
    buttons->addWidget(m_editBack);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editHeading);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    layout->addSpacing(8);
    layout->addWidget(markLabel);
    layout->addLayout(marks);
    layout->addWidget(m_nameProblem);
    layout->addStretch();
    layout->addLayout(buttons);
    return page;
}

// One page serves both steps of a removal; ask writes the question and the label of m_proceed for
// each step.
QWidget* PlayerListWindow::makeQuestionPage() {
    auto* page = new QWidget;
    // Lines broken by hand: Qt would break Japanese anywhere, even inside a word.
    m_question = new QLabel;
    QFont qf = m_question->font();
    qf.setPixelSize(20);
    m_question->setFont(qf);
    m_question->setAlignment(Qt::AlignCenter);
    m_proceed = button(QStringLiteral("けす"));
    m_questionBack =
        button(QStringLiteral("やめる"), QStringLiteral("けさずに もどります。Esc キーでも おせます"));
    connect(m_proceed, &QPushButton::clicked, this, &PlayerListWindow::proceed);
    connect(m_questionBack, &QPushButton::clicked, this, [this] { backToList(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_proceed);
    buttons->addWidget(m_questionBack);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(m_question);
    layout->addStretch();
    layout->addLayout(buttons);
    return page;
}

// Finds the button by the mark's position in all(), so the two lists must keep the same order and
// length. The callers take their marks from all(), and the results are used without a null check.
QAbstractButton* PlayerListWindow::markButton(PlayerMark mark) const {
    return m_markButtons.value(PlayerMarks::all().indexOf(mark));
}

// The buttons are in no exclusive group, so the others have to be unchecked here by hand.
void PlayerListWindow::checkMark(PlayerMark mark) {
    for (PlayerMark m : PlayerMarks::all())
        markButton(m)->setChecked(m == mark);
}

bool PlayerListWindow::showsList() const {
    return m_pages->currentWidget() == m_listPage;
}

// Rebuilds the rows from the roster and highlights, in order of preference, the id given, the
// current player or the roster's last one. Clearing and refilling can move the highlight and so
// run followHighlight midway, when there may be no current item; highlightedId answers that with
// an empty id.
void PlayerListWindow::showRoster(const QString& id) {
    const QString highlight = !id.isEmpty() ? id : !m_currentId.isEmpty() ? m_currentId : m_roster.last();
    m_list->clear();
    for (const Player& p : m_roster.players()) {
        const bool current = p.id == m_currentId;
        auto* item = new QListWidgetItem(markIcon(p.mark, MarkSide),
                                         current ? p.name + QStringLiteral("（いま）") : p.name);
        // The id travels with the row: the shown text may have a suffix and is no key to the
        // player.
        item->setData(Qt::UserRole, p.id);
        item->setSizeHint(QSize(0, MarkSide + 16));
        QString spoken = PlayerMarks::spokenName(p.mark) + u' ' + p.name;
        if (current) {
            QFont bold = m_list->font();
            bold.setBold(true);
            item->setFont(bold);
            spoken += QStringLiteral("、いま あそんでいる 人");
        }
        item->setData(Qt::AccessibleTextRole, spoken);
        m_list->addItem(item);
        if (p.id == highlight) m_list->setCurrentItem(item);
    }
    // Reached when the wanted id is not in the roster; the first row keeps the buttons usable.
    if (!m_list->currentItem() && m_list->count() > 0) m_list->setCurrentRow(0);
    // Called outright as well, since an empty roster may raise no change of highlight, and the
    // buttons would keep their earlier state.
    followHighlight();
}

QString PlayerListWindow::highlightedId() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// The reason text is also the switch: m_remove is enabled only while there is none. The first
// player is tested before the current one, so when they are the same person the lasting reason is
// shown rather than the passing one.
void PlayerListWindow::followHighlight() {
    const QString id = highlightedId();
    QString why;
    if (id == PlayerRoster::firstId())
        why = QStringLiteral("さいしょの 人は けせません（かぞくの もんだいも はいっています）");
    else if (id == m_currentId)
        why = QStringLiteral("いま あそんでいる 人は けせません");
    m_remove->setEnabled(!id.isEmpty() && why.isEmpty());
    m_rename->setEnabled(!id.isEmpty());
    m_choose->setEnabled(!id.isEmpty());
    m_whyNot->setText(why);
    m_whyNot->setVisible(!why.isEmpty());
}

// The default button has to be set again for each page, as findChildren also reaches buttons on
// hidden pages. With autoDefault left on, a focused button would take Enter for itself: tabbing to
// m_proceed and pressing Enter would then go ahead with the removal instead of going back.
void PlayerListWindow::showPage(QWidget* page, QPushButton* defaultButton, QWidget* focus) {
    m_pages->setCurrentWidget(page);
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(b == defaultButton);
    }
    if (focus) focus->setFocus();
}

// Ends the dialog with one choice. m_done is set before the signal goes out, so a second event
// from the same click, or one raised while chosen is being handled, does nothing. showEvent clears
// it for the next opening.
void PlayerListWindow::choose(QListWidgetItem* item) {
    if (!item || m_done || !showsList()) return;
    m_done = true;
    emit chosen(item->data(Qt::UserRole).toString());
    accept();
}

void PlayerListWindow::startEditing(Editing editing) {
    m_editing = editing;
    m_subjectId = highlightedId();
    // From here on a null subject means adding. Renaming returns early if the player is not found,
    // so the two cases cannot be confused below.
    const Player* subject = editing == Editing::Renaming ? m_roster.find(m_subjectId) : nullptr;
    if (editing == Editing::Renaming && !subject) return;
    // Stays the choice when every mark is taken, so the mark offered to a new player can repeat
    // one in use. Otherwise the loop below replaces it with the first free mark in the order of
    // all().
    PlayerMark mark = PlayerMark::RedStar;
    if (subject) {
        mark = subject->mark;
    } else {
        // A mark nobody has yet, while there is one.
        for (PlayerMark m : PlayerMarks::all()) {
            const auto& players = m_roster.players();
            if (std::none_of(players.begin(), players.end(), [m](const Player& p) { return p.mark == m; })) {
                mark = m;
                break;
            }
        }
    }
    m_editHeading->setText(subject ? QStringLiteral("なまえと マークを かえる")
                                   : QStringLiteral("あそぶ人を ふやす"));
    m_name->setText(subject ? subject->name : QString());
    m_name->selectAll();
    checkMark(mark);
    // setText above raised no textEdited, so a problem left from an earlier visit has to be
    // cleared here.
    say(m_nameProblem, QString());
    say(m_listProblem, QString());
    showPage(m_editPage, m_keep, m_name);
}

// Stores the form. When the roster refuses, the page stays open with what was typed, so it can be
// corrected and tried again.
void PlayerListWindow::keepEdit() {
    if (m_pages->currentWidget() != m_editPage) return;
    PlayerMark mark = PlayerMark::RedStar;
    for (PlayerMark m : PlayerMarks::all())
        if (markButton(m)->isChecked()) mark = m;
    if (m_editing == Editing::Adding) {
        const RosterResult added = m_roster.add(m_name->text(), mark);
        if (!added) return say(m_nameProblem, added.error);
        emit rosterChanged();
        showRoster(added.id);
        return backToList();
    }
    // Looked up afresh by id rather than kept from startEditing, since a pointer into the roster
    // need not outlast changes to it.
    const Player* subject = m_roster.find(m_subjectId);
    if (!subject) return backToList(QStringLiteral("その人は もう いません"));
    // Both comparisons are made before the first change, and subject is not touched after it.
    // Spaces typed around an unchanged name do not count as renaming. If neither differs, the
    // roster is not called and no signal goes out.
    const bool renaming = subject->name != m_name->text().trimmed();
    const bool marking = subject->mark != mark;
    if (renaming) {
        const RosterResult renamed = m_roster.rename(m_subjectId, m_name->text());
        if (!renamed) return say(m_nameProblem, renamed.error);
    }
    if (marking) {
        const RosterResult marked = m_roster.setMark(m_subjectId, mark);
        if (!marked) {
            // The rename before this has already succeeded, so listeners must hear of it even
            // though the mark was refused and the form stays open.
            if (renaming) emit rosterChanged();
            return say(m_nameProblem, marked.error);
        }
    }
    if (renaming || marking) emit rosterChanged();
    showRoster(m_subjectId);
    backToList();
}

// Opens either step of the question. Only the first reads the highlight; the second keeps
// m_subjectId, so both questions are about the same player. The state of m_remove carries the
// rules of followHighlight, so they hold here without being repeated.
void PlayerListWindow::ask(Asking step) {
    if (step == Asking::First) m_subjectId = highlightedId();
    const Player* subject = m_roster.find(m_subjectId);
    if (!subject || !m_remove->isEnabled()) return;
    m_asking = step;
    if (step == Asking::First) {
        m_question->setText(QStringLiteral("「%1」を けしますか？").arg(subject->name));
        m_proceed->setText(QStringLiteral("けす"));
    } else {
        m_question->setText(
            QStringLiteral("ほんとうに けしますか？\n「%1」の きろくは ゴミばこに うつります。\n"
                           "ゴミばこから もとに もどせます。")
                .arg(subject->name));
        m_proceed->setText(QStringLiteral("ゴミばこに うつす"));
    }
    // button() set the accessible name once, from the first label. Without this a screen reader
    // would still say the old label at the second step.
    m_proceed->setAccessibleName(m_proceed->text());
    m_question->setAccessibleName(m_question->text());
    say(m_listProblem, QString());
    // Enter and Escape both go back: a removal needs a press on the button itself, twice.
    showPage(m_questionPage, m_questionBack, m_questionBack);
}

// The first press only leads to the second question; the second press removes. m_asking tells them
// apart, and ask sets it back to First whenever a new removal starts.
void PlayerListWindow::proceed() {
    if (m_pages->currentWidget() != m_questionPage) return;
    if (m_asking == Asking::First) return ask(Asking::Second);
    const RosterResult removed = m_roster.remove(m_subjectId, m_currentId);
    if (!removed) {
        // Rebuilt after a refusal too, so the list matches what the roster now holds, with the
        // same player highlighted if still there.
        showRoster(m_subjectId);
        return backToList(removed.error);
    }
    emit rosterChanged();
    // No id is passed, as the removed one has no row any more; the highlight falls to the current
    // player.
    showRoster();
    backToList();
}

// Called without a text it also clears the problem left by an earlier attempt.
void PlayerListWindow::backToList(const QString& problem) {
    say(m_listProblem, problem);
    showPage(m_listPage, m_choose, m_list);
}

// Escape and the window's own close button arrive here too. Away from the list they go back one
// page and drop what was typed or asked; only from the list does the dialog close.
void PlayerListWindow::reject() {
    if (!showsList()) return backToList();
    QDialog::reject();
}

void PlayerListWindow::showEvent(QShowEvent* event) {
    // Lets the same dialog be shown again after a choice; otherwise choose would ignore each row.
    m_done = false;
    QDialog::showEvent(event);
}
