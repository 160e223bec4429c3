#pragma once

#include <QDialog>

struct AppContext;
class QDateEdit;

// Where the candidate sets the exam day, chosen from a calendar only (opened by its arrow, F4 or
// Alt+↓).
class SetDateWindow : public QDialog {
    Q_OBJECT
public:
    explicit SetDateWindow(AppContext& app);
    QDateEdit* examDay;

    // "确定": stores the day, reports the new countdown, says so and closes.
    void confirm();

Q_SIGNALS:
    void countdownChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openCalendar();
    AppContext& app_;
};
