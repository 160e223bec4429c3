#include "set_date_window.h"

#include "dm_sqlite.h"
#include "exam_date.h"
#include "messages.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

QPointer<TFrm_SetDate> Frm_SetDate;

TFrm_SetDate::TFrm_SetDate() {
    setWindowTitle(QStringLiteral("设置考试日期"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(389, 63);
    setModal(true);

    const QLocale chinese(QLocale::Chinese, QLocale::China);
    Dk_SetDate = new QDateEdit(this);
    Dk_SetDate->setGeometry(8, 19, 180, 26);
    Dk_SetDate->setLocale(chinese);
    Dk_SetDate->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    Dk_SetDate->setCalendarPopup(true);
    auto* calendar = new QCalendarWidget(Dk_SetDate);
    calendar->setLocale(chinese);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Dk_SetDate->setCalendarWidget(calendar);
    // The day is chosen from the calendar only; typing is refused.
    Dk_SetDate->installEventFilter(this);
    Dk_SetDate->findChild<QLineEdit*>()->installEventFilter(this);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setGeometry(200, 19, 85, 26);
    ok->setDefault(true);
    setFocusProxy(ok);
    connect(ok, &QPushButton::clicked, this, &TFrm_SetDate::confirm);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setGeometry(294, 19, 85, 26);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrm_SetDate::showEvent(QShowEvent* event) {
    const auto stored = LoadExamDate(Dm_Sqlite->db());
    Dk_SetDate->setDate(stored ? stored->date() : QDate::currentDate());
    QDialog::showEvent(event);
}

bool TFrm_SetDate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel) {
        const auto* key =
            event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        // Tab still moves on; everything else that would type or spin the date is dropped.
        if (!key || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_SetDate::confirm() {
    const QDate day = Dk_SetDate->date();
    SaveExamDate(Dm_Sqlite->db(), day);
    Q_EMIT countdownChanged(CountdownText(day.startOfDay(), QDateTime::currentDateTime()));
    PlainMessage(QStringLiteral("考试时间设定成功！！！"));
    accept();
}
