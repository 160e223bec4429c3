#pragma once

#include <QString>

// Every message of the program goes through one presenter, so that tests can record them and
// script the answers. The program installs the presenter that shows the real boxes.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void info(const QString& text) = 0;     // a message with OK
    virtual int okCancel(const QString& text) = 0;  // a question: 1 for OK, 2 otherwise
    // The toolkit's plain message box; an empty caption is the program's title.
    virtual void plain(const QString& text, const QString& caption) = 0;
};

void SetMessagePresenter(MessagePresenter* presenter);

// The program's own message box: information, and confirmation (1 = OK, 2 = anything else).
// A failure of the box is written to the daily log and does not reach the caller; a failed
// confirmation counts as Cancel.
void InfoDlg(const QString& text);
int OKCancelDlg(const QString& text);
// The toolkit's plain message box, which some messages use: under the program's title, or under a
// caption of its own.
void PlainMessage(const QString& text, const QString& caption = {});

// The log line of a failed message box: "  ---->  [message] "InfoDlg调用错误" ----> 错误单元：
// [class]".
QString MessageFailureLogText(const QString& function, const QString& error,
                              const QString& errorClass);
