#pragma once

#include "feedback_send.h"
#include "test_support.h"

#include <QTemporaryDir>

// Stands in for the program's feedback sender: a shell that keeps each request it is handed, one
// a line, then says `says` and ends with `exitCode`; or, with `untilReleased`, first waits until
// release() is called.
class RecordingSender {
public:
    FeedbackSender sender(int exitCode = 0, const QString& says = {},
                          bool untilReleased = false) const {
        const QString script =
            QStringLiteral(
                "cat >> \"$1/requests\"; echo >> \"$1/requests\"; %1printf %s \"$2\"; "
                "exit %3")
                .arg(untilReleased ? QStringLiteral("until [ -e \"$1/released\" ]; do sleep 0.05; "
                                                    "done; ")
                                   : QString())
                .arg(exitCode);
        return {QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), script, QStringLiteral("sender"), dir_.path(), says}};
    }
    void release() const { WriteFile(dir_.filePath(QStringLiteral("released")), {}); }
    // The reports handed over so far.
    QList<FeedbackReport> reports() const {
        QList<FeedbackReport> reports;
        for (const QByteArray& line :
             ReadFile(dir_.filePath(QStringLiteral("requests"))).split('\n'))
            if (const std::optional<ReadRequest> request = ReadFeedbackRequest(line))
                reports << request->report;
        return reports;
    }

private:
    QTemporaryDir dir_;
};
