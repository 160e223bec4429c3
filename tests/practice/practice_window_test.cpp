#include "practice_window.h"
#include "feedback_window.h"
#include "main_window.h"
#include "notes_window.h"
#include "program_folder.h"
#include "recording_presenter.h"
#include "recording_sender.h"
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
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace {

class PracticeWindow : public ::testing::Test {
protected:
    PracticeWindow() : folder_(ProgramFolder::Demo{}) {}

    // The first section of a kind, as the section list gives it.
    SectionRow sectionOf(int kind) {
        kv::Database& db = folder_.dm->db();
        const qint64 tree =
            db.scalar(QStringLiteral(
                          "select min(TREE_ID) from ICOM_QUESTION_TREE_TABLE where level_type=?"),
                      {kind})
                .toLongLong();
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
    void click(TFrm_Problem* w, const QString& element) {
        w->wb1->runScript(QStringLiteral("document.getElementById('%1').click()").arg(element));
    }
    QString value(TFrm_Problem* w, const QString& element) {
        return w->wb1->attribute(element, QStringLiteral("value"));
    }
    qint64 count(const char* sql) {
        return folder_.dm->db().scalar(QString::fromLatin1(sql)).toLongLong();
    }

    ProgramFolder folder_;
    RecordingPresenter messages_;
};

TEST_F(PracticeWindow, AnsweringColoursTheNavigatorAndTheActionBarKeepsCollectionsInStep) {
    const SectionRow section = sectionOf(1);
    QPointer<TFrm_Problem> window =
        new TFrm_Problem(section, QStringLiteral("正式版试题量：304"), TFrm_Main::pageHooks());
    window->show();
    const Question q = firstQuestion(section.treeId);
    EXPECT_EQ(window->navigator().count(), section.count);
    EXPECT_EQ(window->LblTotal->text(), QStringLiteral("共    计：%1题").arg(section.count));

    click(window, QStringLiteral("answer_select_") + q.right);
    ASSERT_TRUE(waitFor([&] { return window->navigator().state(1) == AnswerState::Right; }));
    EXPECT_EQ(window->Lbl_Result->text(), QStringLiteral("已完成：1题"));
    EXPECT_EQ(window->Lbl_Not_Result->text(),
              QStringLiteral("未完成：%1题").arg(section.count - 1));
    click(window, QStringLiteral("answer_select_") + q.wrong);
    ASSERT_TRUE(waitFor([&] { return window->navigator().state(1) == AnswerState::Wrong; }));
    EXPECT_EQ(window->Lbl_Result->text(), QStringLiteral("已完成：1题"));
    EXPECT_EQ(window->navigatorButton(1)->palette().color(QPalette::Button), QColor(255, 0, 0));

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
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!Frm_Notes || !Frm_Notes->isVisible())
            return;
        poll.stop();
        Frm_Notes->Memo1->setPlainText(QStringLiteral("青霉素G作用于细胞壁"));
        Frm_Notes->confirm();
        Frm_Notes->close();
    });
    poll.start(50);
    click(window, QStringLiteral("notes_") + q.id);
    ASSERT_TRUE(waitFor([&] {
        return value(window, QStringLiteral("notes_") + q.id) == QStringLiteral("查看笔记");
    }));
    EXPECT_EQ(messages_.shown.filter(QStringLiteral("笔记保存成功！")).size(), 1);
    EXPECT_EQ(folder_.dm->db()
                  .scalar(QStringLiteral("select notes||','||LEVEL_TYPE||','||TREE_ID from "
                                         "tbl_collect where FUNCTION_TYPE=2"))
                  .toString(),
              QStringLiteral("青霉素G作用于细胞壁,1,%1").arg(section.treeId));
    window->close();  // the window frees itself
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(PracticeWindow, EachWindowKeepsItsOwnSection) {
    const SectionRow single = sectionOf(1);
    auto* first = new TFrm_Problem(single, QString(), TFrm_Main::pageHooks());
    first->show();
    auto* second = new TFrm_Problem(sectionOf(2), QString(), TFrm_Main::pageHooks());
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

TEST_F(PracticeWindow, ANavigatorJumpScrollsAndKeepsThePageWithItsAnswers) {
    const SectionRow section = sectionOf(1);
    ASSERT_GT(section.count, 30);
    QPointer<TFrm_Problem> window = new TFrm_Problem(section, QString(), TFrm_Main::pageHooks());
    window->show();
    const Question q = firstQuestion(section.treeId);
    click(window, QStringLiteral("answer_select_") + q.right);
    ASSERT_TRUE(waitFor([&] { return window->navigator().state(1) == AnswerState::Right; }));
    const QUrl page = window->wb1->url();

    window->navigatorButton(int(section.count))->click();
    ASSERT_TRUE(waitFor(
        [&] { return window->wb1->evaluate(QStringLiteral("window.scrollY")).toInt() > 0; }));
    EXPECT_EQ(window->wb1->url(), page);
    EXPECT_EQ(value(window, QStringLiteral("result_") + q.id), QStringLiteral("right"));
    EXPECT_TRUE(window->wb1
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
TEST_F(PracticeWindow, ClosingWhileThePageLoadsOrAnActionWaitsIsSafe) {
    const SectionRow section = sectionOf(1);
    QPointer<TFrm_Problem> loading = new TFrm_Problem(section, QString(), TFrm_Main::pageHooks());
    QTimer::singleShot(0, loading, [&] { loading->close(); });  // runs inside the page load
    loading->show();
    ASSERT_TRUE(waitFor([&] { return loading.isNull(); }));
    EXPECT_TRUE(Frm_Problem.isNull());

    QPointer<TFrm_Problem> window = new TFrm_Problem(section, QString(), TFrm_Main::pageHooks());
    Frm_Problem = window;
    window->show();
    const Question q = firstQuestion(section.treeId);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (window && window->wb1->waiting())
            window->close();
    });
    click(window, QStringLiteral("scbt_") + q.id);
    closer.start(0);
    ASSERT_TRUE(waitFor([&] { return window.isNull(); }));
    EXPECT_EQ(count("select count(*) from tbl_collect"), 1);
    EXPECT_EQ(messages_.shown, QStringList{QStringLiteral("plain: 收藏成功")});
    EXPECT_TRUE(Frm_Problem.isNull());
}

TEST_F(PracticeWindow, PageActionsRunOneAtATimeInTheOrderOfTheClicks) {
    const SectionRow section = sectionOf(1);
    QPointer<TFrm_Problem> window = new TFrm_Problem(section, QString(), TFrm_Main::pageHooks());
    window->show();
    const QString first = firstQuestion(section.treeId).id;
    const QString second =
        folder_.dm->db()
            .scalar(QStringLiteral("select LEVEL_ID from ICOM_RADIO_LEVEL_TABLE where TREE_ID=? "
                                   "and LEVEL_CODE=2"),
                    {section.treeId})
            .toString();
    click(window, QStringLiteral("scbt_") + first);
    click(window, QStringLiteral("scbt_") + second);
    click(window, QStringLiteral("scbt_") + first);
    ASSERT_TRUE(waitFor([&] { return messages_.shown.size() == 3; }));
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

TEST_F(PracticeWindow, ANoteBeingWrittenSurvivesMinimiseAndRestore) {
    const SectionRow section = sectionOf(1);
    const Question q = firstQuestion(section.treeId);
    TFrm_Notes notes({q.id.toLongLong(), 1, section.treeId});
    notes.show();
    ASSERT_TRUE(waitFor([&] {
        return !notes.WebBrowser1->busy() &&
               notes.WebBrowser1->attribute(QStringLiteral("result_") + q.id,
                                            QStringLiteral("value")) == QStringLiteral("error");
    }));
    notes.Memo1->setPlainText(QStringLiteral("还没保存的笔记"));
    notes.showMinimized();
    QShowEvent restored;  // what the system sends when the window comes back
    QCoreApplication::sendEvent(&notes, &restored);
    notes.showNormal();
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitFor([&] { return !notes.WebBrowser1->waiting(); }));
    EXPECT_EQ(notes.Memo1->toPlainText(), QStringLiteral("还没保存的笔记"));
}

// The feedback button of a page reports that question; a second report on it starts from the
// first one.
TEST_F(PracticeWindow, FeedbackOpensOnTheClickedQuestionAndKeepsTheReport) {
    const SectionRow section = sectionOf(1);
    QPointer<TFrm_Problem> window = new TFrm_Problem(section, QString(), TFrm_Main::pageHooks());
    window->show();
    const Question q = firstQuestion(section.treeId);
    const RecordingSender recorder;
    const auto report = [&](const std::function<void(TFrm_Feedback&)>& fill) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* feedback = qobject_cast<TFrm_Feedback*>(QApplication::activeModalWidget());
            if (!feedback || feedback->Wb_ErrorProblem->busy())
                return;
            poll.stop();
            feedback->connection = QStringLiteral("DSN=test");
            feedback->sender = recorder.sender();
            fill(*feedback);
            feedback->SpeedButton1Click();
        });
        poll.start(20);
        const qsizetype before = messages_.shown.size();
        click(window, QStringLiteral("errorProblem_") + q.id);
        ASSERT_TRUE(waitFor([&] { return messages_.shown.size() > before && !poll.isActive(); }));
        EXPECT_EQ(messages_.shown.last(), QStringLiteral("info: 错题反馈成功！"));
    };
    report([&](TFrm_Feedback& f) {
        EXPECT_EQ(f.question.questionId, q.id.toLongLong());
        EXPECT_EQ(
            f.Wb_ErrorProblem->attribute(QStringLiteral("result_") + q.id, QStringLiteral("value")),
            QStringLiteral("error"));
        f.ck_error_word->setChecked(true);
        f.Memo1->setPlainText(QStringLiteral("选项C有错别字"));
    });
    report([&](TFrm_Feedback& f) {
        EXPECT_TRUE(f.ck_error_word->isChecked());
        EXPECT_FALSE(f.ck_old_problem->isChecked());
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("选项C有错别字"));
    });
    QStringList sent;
    for (const FeedbackReport& r : recorder.reports())
        sent
            << QStringLiteral("%1 %2 %3").arg(r.LEVEL_ID).arg(r.LEVEL_TYPE).arg(r.FEEDBACK_CONTENT);
    EXPECT_EQ(sent, QStringList(2, QStringLiteral("%1 1 选项C有错别字").arg(q.id)));
    EXPECT_EQ(count("select count(*) from TBL_ERROR_FEEDBACK"), 1);
    delete window;
}

TEST_F(PracticeWindow, TitleButtonsSitWhereTheWindowHasThem) {
    TFrm_Problem window(sectionOf(1), QString(), TFrm_Main::pageHooks());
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
