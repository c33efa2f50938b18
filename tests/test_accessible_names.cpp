// What a screen reader says of each window: every control that takes the focus has a Japanese
// name, and the game's buttons tell which key presses them.
#include "app/form1.h"
#include "catalogue/question_catalogue.h"
#include "collection/collection_window.h"
#include "editor/form2.h"
#include "fakes.h"
#include "history/history_store.h"
#include "platform/face_button.h"
#include "platform/message_box_dialogs.h"
#include "practice/practice_session.h"
#include "practice/practice_summary.h"
#include "review/review_session.h"
#include "review/review_summary.h"
#include "settings/settings_window.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString accessibleText(QWidget* w, QAccessible::Text t) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(t) : QString();
}

bool hasJapanese(const QString& s) {
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF)) return true;
    }
    return false;
}

// The widget's class, its name, where it sits and its tooltip, to tell which one lacks a name.
QString describe(QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return QStringLiteral("%1 \"%2\" in %3 (%4)")
        .arg(QString::fromLatin1(w->metaObject()->className()), accessibleText(w, QAccessible::Name),
             parent ? QString::fromLatin1(parent->metaObject()->className()) : QString(), w->toolTip());
}

// Every widget of `top` and below that the keyboard can reach, hidden ones too.
QList<QWidget*> focusable(QWidget* top) {
    QList<QWidget*> out;
    QList<QWidget*> all = top->findChildren<QWidget*>();
    all.prepend(top);
    for (QWidget* w : all) {
        if (w->focusPolicy() == Qt::NoFocus || w->window() != top->window()) continue;
        // A view's viewport is spoken of as the view itself.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
            continue;
        out.append(w);
    }
    return out;
}

void expectAllNamed(const QList<QWidget*>& widgets) {
    ASSERT_FALSE(widgets.isEmpty());
    for (QWidget* w : widgets) {
        const QString name = accessibleText(w, QAccessible::Name);
        EXPECT_TRUE(hasJapanese(name)) << describe(w).toStdString();
    }
}

// The game window's widgets: its own, and those embedded in its stage (the button bar, the
// collection's button, the review's stop button and its summary).
QList<QWidget*> gameWidgets(TForm1& form) {
    QList<QWidget*> out = focusable(&form);
    for (QGraphicsItem* item : form.Scene->items())
        if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item); proxy && proxy->widget())
            out += focusable(proxy->widget());
    return out;
}

} // namespace

TEST(AccessibleNames, EveryControlOfTheGameWindowHasAJapaneseName) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    // The summary's first button takes its text from the round it sums up.
    form.Review->summary()->setResults(
        {{QStringLiteral("猫に小判"), AnswerResult::Right, QStringLiteral("明日")}}, 2);
    const QList<QWidget*> widgets = gameWidgets(form);
    EXPECT_TRUE(widgets.contains(form.BtnShutudai));
    EXPECT_TRUE(widgets.contains(form.Review->summary()->backButton()));
    expectAllNamed(widgets);
}

// The name as the face reads, in kana; the description says the key, or that there is none.
TEST(AccessibleNames, TheGameButtonsSayWhichKeyPressesThem) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    const QString noKey = QStringLiteral("おすキーはありません");
    const struct {
        QWidget* widget;
        QString name;
        QString key;
    } cases[] = {
        {form.BtnShutudai, QStringLiteral("しゅつだい"), QStringLiteral("Enter キーでもおせます")},
        {form.BtnHint, QStringLiteral("ヒント"), QStringLiteral("? キーでもおせます")},
        {form.BtnUndo, QStringLiteral("もどす"), QStringLiteral("Backspace キーでもおせます")},
        {form.BtnTuikaMondai, QStringLiteral("もんだいついか"), noKey},
        {form.BtnZukan, QStringLiteral("ことわざずかん"), noKey},
        {form.BtnPause, QStringLiteral("ひとやすみ"), QStringLiteral("Esc キーでもおせます")},
        {form.BtnSettei, QStringLiteral("せってい"), noKey},
        {form.CheckBoxSound, QStringLiteral("サウンド"), noKey},
        {form.Review->stopButton(), QStringLiteral("ふくしゅうをやめる"),
         QStringLiteral("Esc キーでもおせます")},
        {form.Review->summary()->backButton(), QStringLiteral("ゲームにもどる"),
         QStringLiteral("Esc キーでもおせます")},
        {form.Practice->stopButton(), QStringLiteral("れんしゅうをやめる"),
         QStringLiteral("Esc キーでもおせます")},
        {form.Practice->summary()->backButton(), QStringLiteral("ゲームにもどる"),
         QStringLiteral("Esc キーでもおせます")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(accessibleText(c.widget, QAccessible::Name), c.name);
        EXPECT_TRUE(accessibleText(c.widget, QAccessible::Description).endsWith(c.key))
            << accessibleText(c.widget, QAccessible::Description).toStdString();
    }
}

TEST(AccessibleNames, EveryControlOfTheEditorHasAJapaneseName) {
    FakeServices fs;
    TForm1 form(fs.services, fs.playerFolder);
    expectAllNamed(focusable(form.Form2));
}

TEST(AccessibleNames, EveryControlOfTheCollectionHasAJapaneseName) {
    QTemporaryDir dir;
    HistoryStore store(dir.filePath(HistoryStore::fileName()));
    QuestionCatalogue catalogue;
    catalogue.FillCatalogue();
    FakeServices fs;
    QCheckBox sound;
    CollectionWindow window(store, catalogue, fs.services, &sound);
    expectAllNamed(focusable(&window));
}

TEST(AccessibleNames, EveryControlOfTheSettingsWindowHasAJapaneseName) {
    QCheckBox sound;
    SettingsWindow window(&sound);
    const QList<QWidget*> widgets = focusable(&window);
    // The four paces, the fireflies, two volumes and the close button.
    EXPECT_GE(widgets.size(), 8);
    expectAllNamed(widgets);
}

TEST(AccessibleNames, EveryButtonOfTheMessageBoxesHasAJapaneseName) {
    MessageBoxDialogs dialogs(QStringLiteral("ひらり文字玉2"));
    const std::function<void()> asks[] = {
        [&] { dialogs.message(QStringLiteral("ファイルがありません。")); },
        [&] { dialogs.confirm(QStringLiteral("つづきからはじめますか？")); },
        [&] {
            dialogs.choose(QStringLiteral("まちがいがあります。"), QStringLiteral("このまま保存"),
                           QStringLiteral("戻って直す"));
        },
    };
    for (const auto& ask : asks) {
        int seen = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(top);
                if (!box || !box->isVisible()) continue;
                const QList<QWidget*> widgets = focusable(box);
                seen = static_cast<int>(widgets.size());
                expectAllNamed(widgets);
                box->done(0);
            }
        });
        watch.start(0);
        ask();
        EXPECT_GT(seen, 0);
    }
}
