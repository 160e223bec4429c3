#pragma once

#include <QString>

// Every message of the program goes through one presenter, so that tests can record them and
// script the answers. The program hands the presenter that shows the real boxes to its windows.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void info(const QString& text) = 0;     // a message with OK
    virtual int okCancel(const QString& text) = 0;  // a question: 1 for OK, 2 otherwise
    // A question with a third answer beside OK and Cancel: 1 for OK, 3 for the alternative, 2
    // otherwise.
    virtual int choose(const QString& text, const QString& alternative) = 0;
    // The toolkit's plain message box; an empty caption is the program's title.
    virtual void plain(const QString& text, const QString& caption) = 0;
};

// The program's messages: its own message box for information and confirmation, and the
// toolkit's plain box that some messages use. A failure of the box is written to the daily log
// and does not reach the caller; a failed confirmation counts as Cancel.
class Messages {
public:
    explicit Messages(MessagePresenter& presenter) : presenter_(presenter) {}

    void info(const QString& text);
    // 1 for OK, 2 for anything else.
    int confirm(const QString& text);
    // 1 for OK, 3 for the alternative, 2 for anything else.
    int choose(const QString& text, const QString& alternative);
    // Under the program's title, or under a caption of its own.
    void plain(const QString& text, const QString& caption = {});

private:
    MessagePresenter& presenter_;
};

// The log line of a failed message box: "  ---->  [message] "InfoDlg调用错误" ----> 错误单元：
// [class]", where the name of the failed call is the one the log has always carried.
QString MessageFailureLogText(const QString& function, const QString& error,
                              const QString& errorClass);
