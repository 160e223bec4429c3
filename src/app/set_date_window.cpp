/*
 * Dialog where the candidate picks the exam day and stores it in the bank. Each time it is shown,
 * the date edit gets the stored day, or today when none is stored. An event filter on the edit and
 * on its inner line edit drops typing and wheel spinning, so the day comes from the calendar
 * popup. F4 or Alt+Down opens that popup by sending a made-up click on the edit's arrow.
 * Confirming saves the day, emits the new countdown text, shows a message and accepts the dialog.
 */
#include "set_date_window.h"

#include "app_context.h"
#include "bank_connection.h"
#include "exam_date.h"
#include "messages.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

SetDateWindow::SetDateWindow(AppContext& app) : app_(app) {
    setWindowTitle(QStringLiteral("设置考试日期"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(389, 63);
    setModal(true);

    const QLocale chinese(QLocale::Chinese, QLocale::China);
    examDay = new QDateEdit(this);
    examDay->setGeometry(8, 19, 180, 26);
    examDay->setLocale(chinese);
    examDay->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    examDay->setCalendarPopup(true);
    auto* calendar = new QCalendarWidget(examDay);
    calendar->setLocale(chinese);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    examDay->setCalendarWidget(calendar);
    // The day is chosen from the calendar only; typing is refused.
    examDay->installEventFilter(this);
    // When it has focus, the inner line edit receives the keys itself, so the filter is installed
    // there as well as on the date edit.
    examDay->findChild<QLineEdit*>()->installEventFilter(this);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setGeometry(200, 19, 85, 26);
    ok->setDefault(true);
    // The dialog's focus goes to the OK button rather than to the date edit, so Enter confirms at
    // once.
    setFocusProxy(ok);
    connect(ok, &QPushButton::clicked, this, &SetDateWindow::confirm);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setGeometry(294, 19, 85, 26);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SetDateWindow::showEvent(QShowEvent* event) {
    const auto stored = LoadExamDate(app_.bank.db());
    // The day is reloaded at every showing, so a day changed and then cancelled is not shown again
    // next time.
    examDay->setDate(stored ? stored->date() : QDate::currentDate());
    QDialog::showEvent(event);
}

bool SetDateWindow::eventFilter(QObject* watched, QEvent* event) {
    // For a wheel event `key` stays null, so the check below drops it just as it drops a typing
    // key.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel) {
        const auto* key =
            event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        // F4 or Alt+↓ opens the calendar, so that the day can be chosen without a mouse too.
        if (key && (key->key() == Qt::Key_F4 ||
                    (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier))) {
            openCalendar();
            return true;
        }
        // Tab still moves on; everything else that would type or spin the date is dropped.
        if (!key || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
            return true;
    }
    // Events the filter lets through, Tab and Backtab among them, reach their target as usual.
    return QDialog::eventFilter(watched, event);
}

void SetDateWindow::openCalendar() {
    // The date edit opens its calendar only for a press on its arrow: it is given one there.
    QStyleOptionComboBox option;
    // With the edit's state and rect, and flagged as an editable combo box with all sub-controls,
    // the style gives the arrow's rect as it draws it on the date edit.
    option.initFrom(examDay);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPointF arrow =
        examDay->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, examDay)
            .center();
    // A press that carries LeftButton, then a release with no button held, as a real click would.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, arrow, examDay->mapToGlobal(arrow), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(examDay, &click);
    }
}

void SetDateWindow::confirm() {
    const QDate day = examDay->date();
    SaveExamDate(app_.bank.db(), day);
    // The countdown runs from the start of the chosen day, measured against the current time.
    Q_EMIT countdownChanged(CountdownText(day.startOfDay(), QDateTime::currentDateTime()));
    app_.messages.plain(QStringLiteral("考试时间设定成功！！！"));
    accept();
}
