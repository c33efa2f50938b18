#pragma once
#include <QObject>

class QSocketNotifier;

// SIGTERM (a shutdown, a logout, `kill`), SIGHUP (the terminal went away) and SIGINT (Ctrl+C)
// become a Qt signal on the UI thread instead of ending the program on the spot. The handler
// only writes the signal's number into a socket pair; the event loop reads it there. One object
// at a time; its end puts back the handlers it found.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the socket pair could not be made: the signals then keep their usual effect.
    bool isWatching() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readPending();

    QSocketNotifier* m_notifier = nullptr;
};
