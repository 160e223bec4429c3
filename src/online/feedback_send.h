#pragma once

#include "feedback_remote.h"

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <optional>

// The program that sends a report, started anew for each: this program itself, given
// kFeedbackSenderArgument, whose main then hands over to RunFeedbackSender.
struct FeedbackSender {
    QString program;
    QStringList arguments;
};
inline constexpr char kFeedbackSenderArgument[] = "--send-feedback";
FeedbackSender ThisProgramAsFeedbackSender();

// However the server behaves, the candidate hears how a report went within this time.
inline constexpr std::chrono::milliseconds kFeedbackDeadline{30000};

// One report's send, in a child process. The driver's own time-outs leave ways to wait for ever
// (a server that trickles a byte now and then, or answers the login and then nothing), and a
// call blocked in a driver cannot be ended from outside with certainty; a child process always
// can. The child is ended at the deadline, and when this object goes or the program quits, so
// that nothing ever waits on the server longer than that.
class FeedbackSend : public QObject {
    Q_OBJECT
public:
    FeedbackSend(const FeedbackSender& sender, const QString& connection,
                 const FeedbackReport& report, std::chrono::milliseconds deadline,
                 QObject* parent = nullptr);
    ~FeedbackSend() override;
    FeedbackSend(const FeedbackSend&) = delete;
    FeedbackSend& operator=(const FeedbackSend&) = delete;

    // The child's process id while it runs, else 0.
    qint64 childProcessId() const { return child_.processId(); }

Q_SIGNALS:
    // Once per send: an empty text when the report arrived, otherwise why it did not.
    void finished(const QString& failure);

private:
    void childEnded(int exitCode, QProcess::ExitStatus status);
    void end(const QString& failure);
    void stopChild();

    QProcess child_;
    QTimer deadline_;
    bool ended_ = false;
};

// What the program hands its sender on standard input: the connection and the report.
QByteArray FeedbackRequest(const QString& connection, const FeedbackReport& report);
struct ReadRequest {
    QString connection;
    FeedbackReport report;
};
std::optional<ReadRequest> ReadFeedbackRequest(const QByteArray& request);

// The sender's side: reads the request from standard input, sends the report, and writes why it
// failed, if it did, to standard output. The exit code is 0 when the report arrived.
int RunFeedbackSender();
