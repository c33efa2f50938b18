// One start of the game cut down to its claim on a data folder, for tests that need real
// processes: says it is ready, waits for a line on stdin, claims FOLDER, prints how it started, then keeps
// its claim (printing each request to come forward) until stdin closes.
#include "instance/one_game_per_folder.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {
const char* name(OneGamePerFolder::Start start) {
    switch (start) {
    case OneGamePerFolder::Start::First:
        return "first";
    case OneGamePerFolder::Start::FirstAfterAnotherComputer:
        return "first-after-another-computer";
    case OneGamePerFolder::Start::FirstUnguarded:
        return "first-unguarded";
    case OneGamePerFolder::Start::AnotherCameForward:
        return "another-came-forward";
    case OneGamePerFolder::Start::AnotherUnreachable:
        return "another-unreachable";
    }
    return "?";
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    if (!std::getline(std::cin, go)) return 2;

    OneGamePerFolder game(QString::fromLocal8Bit(argv[1]));
    std::printf("%s\n", name(game.claim()));
    std::fflush(stdout);
    QObject::connect(&game, &OneGamePerFolder::comeForwardRequested, [] {
        std::printf("come-forward\n");
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return QCoreApplication::exec();
}
