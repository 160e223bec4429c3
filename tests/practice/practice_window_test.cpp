/*
 * Drives a PracticeWindow over the demo program folder by running page scripts that click elements
 * by id, then polling with waitFor until the navigator, a page attribute, a table or the recorded
 * messages show the outcome. The fixture builds a SectionRow from the bank much as the section
 * list would, finds the first single-answer question with one right and one wrong option, and
 * offers helpers to click, read value attributes and count rows. Windows that are closed are made
 * with new and watched through QPointer, because closing deletes them; other windows are owned by
 * unique_ptr, deleted directly or live on the stack.
 */
#include "practice_window.h"
#include "feedback_window.h"
#include "main_window.h"
#include "navigator_grid.h"
#include "notes_window.h"
#include "program_folder.h"
#include "recording_presenter.h"
#include "recording_sender.h"
#include "shown_window.h"
#include "web_browser_view.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShowEvent>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Shared setup for the window tests; every test starts from the demo folder, so question ids and
// section sizes come from its bank.
class PracticeWindowTest : public ::testing::Test {
protected:
    PracticeWindowTest() : folder_(ProgramFolder::Demo{}) {}

    // The first section of a kind, as the section list gives it.
    SectionRow sectionOf(int kind) {
        kv::Database& db = folder_.dm->db();
        const qint64 tree =
            db.scalar(QStringLiteral(
                          "select min(TREE_ID) from ICOM_QUESTION_TREE_TABLE where level_type=?"),
                      {kind})
                .toLongLong();
        // The size is the highest LEVEL_CODE in the section: kind 1 reads the radio level table
        // and every other kind the check level table.
        const qint64 count =
            db.scalar(QStringLiteral("select max(LEVEL_CODE) from %1 where TREE_ID=?")
                          .arg(kind == 1 ? QStringLiteral("ICOM_RADIO_LEVEL_TABLE")
                                         : QStringLiteral("ICOM_CHECK_LEVEL_TABLE")),
                      {tree})
                .toLongLong();
        return {tree, QStringLiteral("第一节"), kind, count, QStringLiteral("第1章"), 10};
    }
    // The first question of a single-answer section with its right and a wrong option.
    struct Question {
        // id is the question's LEVEL_ID; right and wrong are option QUESTION_IDs, the suffixes of
        // the page's answer_select_ element ids.
        QString id, right, wrong;
    };
    Question firstQuestion(qint64 tree) {
        kv::Database& db = folder_.dm->db();
        const QString id =
            db.scalar(
                  QStringLiteral("select LEVEL_ID from ICOM_RADIO_LEVEL_TABLE where TREE_ID=? and "
                                 "LEVEL_CODE=1"),
                  {tree})
                .toString();
        // IF_RIGHT 1 picks the right option and 0 a wrong one; ordering by QUESTION_CODE fixes
        // which wrong option is taken when there are several.
        const auto option = [&](int right) {
            return db
                .scalar(
                    QStringLiteral(
                        "select QUESTION_ID from ICOM_RADIO_QUESTION_TABLE where LEVEL_ID=? and "
                        "IF_RIGHT=? order by QUESTION_CODE"),
                    {id, right})
                .toString();
        };
        return {id, option(1), option(0)};
    }
    // The click runs as page script, so what it sets off shows up later and every caller polls
    // with waitFor.
    void click(PracticeWindow* w, const QString& element) {
        w->pageView->runScript(
            QStringLiteral("document.getElementById('%1').click()").arg(element));
    }
    // Reads the value attribute, which holds a button's caption or a result_ element's judgment.
    QString value(PracticeWindow* w, const QString& element) {
        return w->pageView->attribute(element, QStringLiteral("value"));
    }
    // The first column of the query as an integer, for row counts.
    qint64 count(const char* sql) {
        return folder_.dm->db().scalar(QString::fromLatin1(sql)).toLongLong();
    }

    ProgramFolder folder_;
    RecordingPresenter messages_;
    // Declared after folder_ and messages_ because it is initialised from both, and members are
    // constructed in declaration order.
    AppContext app_ = folder_.context(messages_);
};

// Takes one question through answering, collecting and a note, checking the counters, button
// captions and tables after each step.
TEST_F(PracticeWindowTest, AnsweringColoursTheNavigatorAndTheActionBarKeepsCollectionsInStep) {
    const SectionRow section = sectionOf(1);
    // Made with new and held by QPointer because closing deletes the window; the pointer turns
    // null when that happens.
    QPointer<PracticeWindow> window = new PracticeWindow(
        app_, section, QStringLiteral("正式版试题量：304"), MainWindow::pageHooks(app_));
    window->show();
    const Question q = firstQuestion(section.treeId);
    EXPECT_EQ(window->navigator().count(), section.count);
    EXPECT_EQ(window->totalCount->text(), QStringLiteral("共    计：%1题").arg(section.count));

    // Right and then wrong on the same question: the state follows the last answer, while the done
    // count stays at 1 because it counts questions, not answers.
    click(window, QStringLiteral("answer_select_") + q.right);
    ASSERT_TRUE(waitFor([&] { return window->navigator().state(1) == AnswerState::Right; }));
    EXPECT_EQ(window->doneCount->text(), QStringLiteral("已完成：1题"));
    EXPECT_EQ(window->openCount->text(), QStringLiteral("未完成：%1题").arg(section.count - 1));
    click(window, QStringLiteral("answer_select_") + q.wrong);
    ASSERT_TRUE(waitFor([&] { return window->navigator().state(1) == AnswerState::Wrong; }));
    EXPECT_EQ(window->doneCount->text(), QStringLiteral("已完成：1题"));
    EXPECT_EQ(window->navigatorGrid->colour(1), NavigatorColour::Red);

    // Collecting writes one tbl_collect row with FUNCTION_TYPE 1 and three COLLECT_TREE rows; the
    // second click removes every one of them.
    click(window, QStringLiteral("scbt_") + q.id);
    ASSERT_TRUE(waitFor(
        [&] { return count("select count(*) from tbl_collect where FUNCTION_TYPE=1") == 1; }));
    EXPECT_EQ(value(window, QStringLiteral("scbt_") + q.id), QStringLiteral("取消收藏"));
    EXPECT_EQ(count("select count(*) from COLLECT_TREE where FUNCTION_TYPE=1"), 3);
    click(window, QStringLiteral("scbt_") + q.id);
    ASSERT_TRUE(waitFor(
        [&] { return count("select count(*) from tbl_collect where FUNCTION_TYPE=1") == 0; }));
    EXPECT_EQ(value(window, QStringLiteral("scbt_") + q.id), QStringLiteral("收藏本题"));
    EXPECT_EQ(count("select count(*) from COLLECT_TREE"), 0);

    // The note button opens the notes window over the page; a saved note relabels the button.
    QTimer poll;
    // The notes window is found by polling every 50 ms; the timer stops at the first sighting so
    // the note is saved exactly once, which the single success message below checks.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        NotesWindow* notes = ShownWindow<NotesWindow>();
        if (!notes)
            return;
        poll.stop();
        notes->noteEdit->setPlainText(QStringLiteral("青霉素G作用于细胞壁"));
        notes->confirm();
        notes->close();
    });
    poll.start(50);
    click(window, QStringLiteral("notes_") + q.id);
    ASSERT_TRUE(waitFor([&] {
        return value(window, QStringLiteral("notes_") + q.id) == QStringLiteral("查看笔记");
    }));
    EXPECT_EQ(messages_.shown.filter(QStringLiteral("笔记保存成功！")).size(), 1);
    // Note rows have FUNCTION_TYPE 2 and store the text with the section's kind and tree.
    EXPECT_EQ(folder_.dm->db()
                  .scalar(QStringLiteral("select notes||','||LEVEL_TYPE||','||TREE_ID from "
                                         "tbl_collect where FUNCTION_TYPE=2"))
                  .toString(),
              QStringLiteral("青霉素G作用于细胞壁,1,%1").arg(section.treeId));
    window->close();  // the window frees itself
    // Flushes the deferred delete that the close queued, so the QPointer check sees the deletion
    // at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// Every answer is logged with its question, section, judgment and place; an answer whose log
// cannot be written is still judged and shown.
TEST_F(PracticeWindowTest, EveryAnswerIsLoggedAndALogThatFailsChangesNothingElse) {
    const SectionRow section = sectionOf(1);
    auto window =
        std::make_unique<PracticeWindow>(app_, section, QString(), MainWindow::pageHooks(app_));
    window->show();
    const Question q = firstQuestion(section.treeId);
    // Wrong and then right give two log rows in that order: RIGHT 0 and then 1, both with PLACE 1
    // for the first question.
    click(window.get(), QStringLiteral("answer_select_") + q.wrong);
    click(window.get(), QStringLiteral("answer_select_") + q.right);
    ASSERT_TRUE(waitFor([&] { return count("select count(*) from KV_ANSWER_LOG") == 2; }));
    EXPECT_EQ(folder_.dm->db()
                  .scalar(QStringLiteral(
                      "select group_concat(LEVEL_ID||','||SECTION_KIND||','||TREE_ID||','||RIGHT||"
                      "','||PLACE, ' ') from (select * from KV_ANSWER_LOG order by ID)"))
                  .toString(),
              QStringLiteral("%1,1,%2,0,1 %1,1,%2,1,1").arg(q.id).arg(section.treeId));
    // Each underscore of the LIKE pattern matches one character, so every ANSWERED_AT must have
    // the shape date, T, then hours, minutes and seconds.
    EXPECT_EQ(
        count("select count(*) from KV_ANSWER_LOG where ANSWERED_AT like '____-__-__T__:__:__'"),
        2);

    // With the log table gone the next write fails; the state was Right before, so reaching Wrong
    // shows the answer was still judged.
    folder_.dm->db().exec(QStringLiteral("drop table KV_ANSWER_LOG"));
    click(window.get(), QStringLiteral("answer_select_") + q.wrong);
    ASSERT_TRUE(waitFor([&] { return window->navigator().state(1) == AnswerState::Wrong; }));
}

// Two windows of kinds 1 and 2 are open at once; a collect in the first must store kind 1 and the
// first's tree, not the second's.
TEST_F(PracticeWindowTest, EachWindowKeepsItsOwnSection) {
    const SectionRow single = sectionOf(1);
    auto* first = new PracticeWindow(app_, single, QString(), MainWindow::pageHooks(app_));
    first->show();
    auto* second = new PracticeWindow(app_, sectionOf(2), QString(), MainWindow::pageHooks(app_));
    second->show();
    const Question q = firstQuestion(single.treeId);
    click(first, QStringLiteral("scbt_") + q.id);
    ASSERT_TRUE(waitFor(
        [&] { return count("select count(*) from tbl_collect where FUNCTION_TYPE=1") == 1; }));
    EXPECT_EQ(folder_.dm->db()
                  .scalar(QStringLiteral(
                      "select LEVEL_ID||','||LEVEL_TYPE||','||TREE_ID from tbl_collect"))
                  .toString(),
              QStringLiteral("%1,1,%2").arg(q.id).arg(single.treeId));
    delete first;
    delete second;
}

TEST_F(PracticeWindowTest, ANavigatorJumpScrollsAndKeepsThePageWithItsAnswers) {
    const SectionRow section = sectionOf(1);
    // More than 30 questions, so the last question lies far enough down that jumping to it has to
    // scroll.
    ASSERT_GT(section.count, 30);
    QPointer<PracticeWindow> window =
        new PracticeWindow(app_, section, QString(), MainWindow::pageHooks(app_));
    window->show();
    const Question q = firstQuestion(section.treeId);
    click(window, QStringLiteral("answer_select_") + q.right);
    ASSERT_TRUE(waitFor([&] { return window->navigator().state(1) == AnswerState::Right; }));
    // Kept to show the jump scrolls the loaded page instead of loading it again.
    const QUrl page = window->pageView->url();

    // Clicks the centre of the last question's grid button.
    QTest::mouseClick(window->navigatorGrid, Qt::LeftButton, {},
                      window->navigatorGrid->buttonRect(int(section.count)).center());
    ASSERT_TRUE(waitFor(
        [&] { return window->pageView->evaluate(QStringLiteral("window.scrollY")).toInt() > 0; }));
    EXPECT_EQ(window->pageView->url(), page);
    // The earlier answer's judgment and checked option survive the jump.
    EXPECT_EQ(value(window, QStringLiteral("result_") + q.id), QStringLiteral("right"));
    EXPECT_TRUE(window->pageView
                    ->evaluate(QStringLiteral("document.getElementById('answer_select_") + q.right +
                               QStringLiteral("').checked"))
                    .toBool());
    // The page still answers: a second answer still reaches the navigator.
    click(window, QStringLiteral("answer_select_") + q.wrong);
    ASSERT_TRUE(waitFor([&] { return window->navigator().state(1) == AnswerState::Wrong; }));
    delete window;
}

// A window closed while it waits on its page goes only once the wait is over; a click given before
// the close is carried out first.
TEST_F(PracticeWindowTest, ClosingWhileThePageLoadsOrAnActionWaitsIsSafe) {
    const SectionRow section = sectionOf(1);
    QPointer<PracticeWindow> loading =
        new PracticeWindow(app_, section, QString(), MainWindow::pageHooks(app_));
    // A zero-delay timer fires at the first event loop pass, which the page load started by show()
    // provides.
    QTimer::singleShot(0, loading, [&] { loading->close(); });  // runs inside the page load
    loading->show();
    ASSERT_TRUE(waitFor([&] { return loading.isNull(); }));

    QPointer<PracticeWindow> window =
        new PracticeWindow(app_, section, QString(), MainWindow::pageHooks(app_));
    // A second guard on the same window, checked once both waits are over.
    const QPointer<PracticeWindow> opened = window;
    window->show();
    const Question q = firstQuestion(section.treeId);
    QTimer closer;
    // Fires on every loop pass but closes only while the page is waiting, which is while the
    // collect action is pending.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (window && window->pageView->waiting())
            window->close();
    });
    click(window, QStringLiteral("scbt_") + q.id);
    closer.start(0);
    ASSERT_TRUE(waitFor([&] { return window.isNull(); }));
    // The pending collect still completed: its row was written and its message is the only one
    // shown.
    EXPECT_EQ(count("select count(*) from tbl_collect"), 1);
    EXPECT_EQ(messages_.shown, QStringList{QStringLiteral("plain: 收藏成功")});
    EXPECT_TRUE(opened.isNull());
}

TEST_F(PracticeWindowTest, PageActionsRunOneAtATimeInTheOrderOfTheClicks) {
    const SectionRow section = sectionOf(1);
    QPointer<PracticeWindow> window =
        new PracticeWindow(app_, section, QString(), MainWindow::pageHooks(app_));
    window->show();
    const QString first = firstQuestion(section.treeId).id;
    const QString second =
        folder_.dm->db()
            .scalar(QStringLiteral("select LEVEL_ID from ICOM_RADIO_LEVEL_TABLE where TREE_ID=? "
                                   "and LEVEL_CODE=2"),
                    {section.treeId})
            .toString();
    // Collect the first question, collect the second, then uncollect the first, clicked back to
    // back before any finishes.
    click(window, QStringLiteral("scbt_") + first);
    click(window, QStringLiteral("scbt_") + second);
    click(window, QStringLiteral("scbt_") + first);
    ASSERT_TRUE(waitFor([&] { return messages_.shown.size() == 3; }));
    // The messages come in click order, and only the second question is left collected.
    EXPECT_EQ(messages_.shown,
              (QStringList{QStringLiteral("plain: 收藏成功"), QStringLiteral("plain: 收藏成功"),
                           QStringLiteral("plain: 取消收藏成功！")}));
    EXPECT_EQ(folder_.dm->db()
                  .scalar(QStringLiteral("select group_concat(LEVEL_ID) from tbl_collect"))
                  .toString(),
              second);
    EXPECT_EQ(value(window, QStringLiteral("scbt_") + first), QStringLiteral("收藏本题"));
    delete window;
}

TEST_F(PracticeWindowTest, ANoteBeingWrittenSurvivesMinimiseAndRestore) {
    const SectionRow section = sectionOf(1);
    const Question q = firstQuestion(section.treeId);
    // A notes window on its own for the first question, with kind 1 and the section's tree.
    NotesWindow notes(app_, {q.id.toLongLong(), 1, section.treeId});
    notes.show();
    ASSERT_TRUE(waitFor([&] {
        return !notes.questionView->busy() &&
               notes.questionView->attribute(QStringLiteral("result_") + q.id,
                                             QStringLiteral("value")) == QStringLiteral("error");
    }));
    notes.noteEdit->setPlainText(QStringLiteral("还没保存的笔记"));
    notes.showMinimized();
    // A synthetic show event sent straight to the window, as when it is restored from minimised.
    QShowEvent restored;  // what the system sends when the window comes back
    QCoreApplication::sendEvent(&notes, &restored);
    notes.showNormal();
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitFor([&] { return !notes.questionView->waiting(); }));
    // The unsaved text is still in the editor after the restore.
    EXPECT_EQ(notes.noteEdit->toPlainText(), QStringLiteral("还没保存的笔记"));
}

// The feedback button of a page reports that question; a second report on it starts from the
// first one.
TEST_F(PracticeWindowTest, FeedbackOpensOnTheClickedQuestionAndKeepsTheReport) {
    const SectionRow section = sectionOf(1);
    QPointer<PracticeWindow> window =
        new PracticeWindow(app_, section, QString(), MainWindow::pageHooks(app_));
    window->show();
    const Question q = firstQuestion(section.treeId);
    // Takes in the reports the feedback windows send, so they can be listed afterwards.
    const RecordingSender recorder;
    // Polls every 20 ms for the modal feedback window, waits until its question view is no longer
    // busy, points connection and sender at the recorder, lets fill set or check the fields, then
    // confirms.
    const auto report = [&](const std::function<void(FeedbackWindow&)>& fill) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* feedback = qobject_cast<FeedbackWindow*>(QApplication::activeModalWidget());
            if (!feedback || feedback->questionView->busy())
                return;
            poll.stop();
            feedback->connection = QStringLiteral("DSN=test");
            feedback->sender = recorder.sender();
            fill(*feedback);
            feedback->confirm();
        });
        poll.start(20);
        // Taken before the click so the wait can tell a new message from an old one.
        const qsizetype before = messages_.shown.size();
        click(window, QStringLiteral("errorProblem_") + q.id);
        ASSERT_TRUE(waitFor([&] { return messages_.shown.size() > before && !poll.isActive(); }));
        EXPECT_EQ(messages_.shown.last(), QStringLiteral("info: 错题反馈成功！"));
    };
    report([&](FeedbackWindow& f) {
        EXPECT_EQ(f.question.questionId, q.id.toLongLong());
        EXPECT_EQ(
            f.questionView->attribute(QStringLiteral("result_") + q.id, QStringLiteral("value")),
            QStringLiteral("error"));
        f.typoBox->setChecked(true);
        f.noteEdit->setPlainText(QStringLiteral("选项C有错别字"));
    });
    // The second report opens with the first report's typo box and note already filled in.
    report([&](FeedbackWindow& f) {
        EXPECT_TRUE(f.typoBox->isChecked());
        EXPECT_FALSE(f.outdatedBox->isChecked());
        EXPECT_EQ(f.noteEdit->toPlainText(), QStringLiteral("选项C有错别字"));
    });
    QStringList sent;
    for (const FeedbackReport& r : recorder.reports())
        sent << QStringLiteral("%1 %2 %3").arg(r.questionId).arg(r.sectionKind).arg(r.note);
    // Both reports are sent with the same question, kind and note, yet only one TBL_ERROR_FEEDBACK
    // row is stored.
    EXPECT_EQ(sent, QStringList(2, QStringLiteral("%1 1 选项C有错别字").arg(q.id)));
    EXPECT_EQ(count("select count(*) from TBL_ERROR_FEEDBACK"), 1);
    delete window;
}

TEST_F(PracticeWindowTest, TitleButtonsSitWhereTheWindowHasThem) {
    PracticeWindow window(app_, sectionOf(1), QString(), MainWindow::pageHooks(app_));
    const struct {
        const char* name;
        QPoint at;
    } places[] = {{"imgMin", {966, 4}}, {"imgMax", {994, 4}}, {"imgClose", {1023, 4}}};
    window.show();
    for (const auto& p : places) {
        const auto* b = window.findChild<QWidget*>(QLatin1String(p.name));
        EXPECT_EQ(b->mapTo(&window, QPoint(0, 0)), p.at) << p.name;
        EXPECT_EQ(b->size(), QSize(27, 22)) << p.name;
    }
}

}  // namespace
