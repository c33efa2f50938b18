#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

namespace {
QtMessageHandler defaultHandler = nullptr;

// The offscreen platform warns about every fixed-size window; that says nothing about the game.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("propagateSizeHints"))) return;
    if (defaultHandler) defaultHandler(type, context, message);
}
} // namespace

int main(int argc, char** argv) {
    // Before any Qt object: the tests never need a display. An offscreen platform given with
    // options (a screen of a set size, say) is kept.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
