/*
 * Runs one report's send in a child process, which is this program started with the sender
 * argument. On the parent side, FeedbackSend starts the child and writes the JSON made by
 * FeedbackRequest to the child's standard input. It turns the child's exit and output into a
 * single finished signal, and the deadline timer, destruction and application quit each kill the
 * child. On the child side, RunFeedbackSender parses the request with ReadFeedbackRequest, calls
 * SendFeedback, and reports the failure text on standard output and in its exit code.
 */
#include "feedback_send.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// Ending a child takes a signal and the collection of its exit; more is never waited for.
constexpr int kEndChildMs = 1000;

}  // namespace

FeedbackSender ThisProgramAsFeedbackSender() {
    return {QCoreApplication::applicationFilePath(),
            {QString::fromLatin1(kFeedbackSenderArgument)}};
}

FeedbackSend::FeedbackSend(const FeedbackSender& sender, const QString& connection,
                           const FeedbackReport& report, std::chrono::milliseconds deadline,
                           QObject* parent)
    : QObject(parent) {
    connect(&child_, &QProcess::finished, this, &FeedbackSend::childEnded);
    // Only a failed start ends the send here; a crash is followed by finished, and other errors
    // are left to finished or the deadline.
    connect(&child_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            end(QStringLiteral("cannot start the sender %1: %2")
                    .arg(child_.program(), child_.errorString()));
    });
    deadline_.setSingleShot(true);
    // The deadline's reason is recorded before the kill, so the finished signal the kill brings
    // finds the send already ended and is dropped.
    connect(&deadline_, &QTimer::timeout, this, [this, deadline] {
        end(QStringLiteral("no answer from the feedback server within %1 ms")
                .arg(deadline.count()));
        stopChild();
    });
    if (QCoreApplication* const app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &FeedbackSend::stopChild);

    // The standard error stays the program's; the driver may have something to say there.
    child_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Started before the child, so the deadline covers the start itself too.
    deadline_.start(deadline);
    child_.start(sender.program, sender.arguments);
    // After a failed start nothing is written; the FailedToStart handler or the deadline reports
    // it.
    if (child_.state() == QProcess::NotRunning)
        return;
    child_.write(FeedbackRequest(connection, report));
    // Closing the channel gives the child end of file, which its readAll waits for.
    child_.closeWriteChannel();
}

FeedbackSend::~FeedbackSend() {
    // Detached first, so the kill below does not call back into an object being destroyed.
    child_.disconnect(this);
    stopChild();
}

void FeedbackSend::stopChild() {
    if (child_.state() == QProcess::NotRunning)
        return;
    child_.kill();
    child_.waitForFinished(kEndChildMs);
}

void FeedbackSend::childEnded(int exitCode, QProcess::ExitStatus status) {
    // Success is a normal exit with code 0, whatever was printed. Otherwise the child's own text
    // wins: exit 2 with its unreadable-report message passes that message on.
    const QString said = QString::fromUtf8(child_.readAllStandardOutput()).trimmed();
    if (status == QProcess::NormalExit && exitCode == 0)
        end({});
    else if (!said.isEmpty())
        end(said);
    else if (status == QProcess::CrashExit)
        end(QStringLiteral("the sender ended abnormally"));
    else
        end(QStringLiteral("the sender ended with code %1").arg(exitCode));
}

void FeedbackSend::end(const QString& failure) {
    // The first outcome wins; later ones, such as the finished after a deadline kill, are ignored.
    if (ended_)
        return;
    ended_ = true;
    deadline_.stop();
    // Always from the event loop, so that a sender that cannot even start is reported to those
    // who connected after the making.
    QMetaObject::invokeMethod(
        this, [this, failure] { Q_EMIT finished(failure); }, Qt::QueuedConnection);
}

QByteArray FeedbackRequest(const QString& connection, const FeedbackReport& report) {
    QJsonArray flags;
    for (const int flag : report.flags)
        flags.append(flag);
    // Keys follow the table's column names; the flags travel as an array of ten.
    return QJsonDocument(QJsonObject{{QStringLiteral("connection"), connection},
                                     {QStringLiteral("lei"), report.category},
                                     {QStringLiteral("xueke"), report.subjectTitle},
                                     {QStringLiteral("first_Row1"), report.lastSectionTitle},
                                     {QStringLiteral("flags"), flags},
                                     {QStringLiteral("FEEDBACK_CONTENT"), report.note},
                                     {QStringLiteral("LEVEL_ID"), report.questionId},
                                     {QStringLiteral("LEVEL_TYPE"), report.sectionKind}})
        .toJson(QJsonDocument::Compact);
}

std::optional<ReadRequest> ReadFeedbackRequest(const QByteArray& request) {
    const QJsonObject object = QJsonDocument::fromJson(request).object();
    const QJsonArray flags = object.value(QStringLiteral("flags")).toArray();
    ReadRequest read;
    // Unparsable input gives an empty object, and a flags array of any other length is refused
    // too; missing fields read as empty text or zero.
    if (object.isEmpty() || flags.size() != qsizetype(read.report.flags.size()))
        return std::nullopt;
    read.connection = object.value(QStringLiteral("connection")).toString();
    FeedbackReport& report = read.report;
    report.category = object.value(QStringLiteral("lei")).toString();
    report.subjectTitle = object.value(QStringLiteral("xueke")).toString();
    report.lastSectionTitle = object.value(QStringLiteral("first_Row1")).toString();
    for (qsizetype i = 0; i < flags.size(); ++i)
        report.flags[i] = flags[i].toInt();
    report.note = object.value(QStringLiteral("FEEDBACK_CONTENT")).toString();
    report.questionId = object.value(QStringLiteral("LEVEL_ID")).toInteger();
    report.sectionKind = object.value(QStringLiteral("LEVEL_TYPE")).toInt();
    return read;
}

int RunFeedbackSender() {
    QFile in;
    QFile out;
    // Exit 2 means the request never reached SendFeedback, and 1 means the send itself failed.
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
        return 2;
    const std::optional<ReadRequest> request = ReadFeedbackRequest(in.readAll());
    if (!request) {
        out.write("the report handed to the sender cannot be read");
        return 2;
    }
    const QString failure = SendFeedback(request->connection, request->report);
    out.write(failure.toUtf8());
    return failure.isEmpty() ? 0 : 1;
}
