#pragma once

#include <QDialog>
#include <QPointer>

class QDateEdit;

// Where the candidate sets the exam day, chosen from a calendar only.
class TFrm_SetDate : public QDialog {
    Q_OBJECT
public:
    TFrm_SetDate();
    QDateEdit* Dk_SetDate;

    // "确定": stores the day, reports the new countdown, says so and closes.
    void confirm();

Q_SIGNALS:
    void countdownChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern QPointer<TFrm_SetDate> Frm_SetDate;
