#include "main_window.h"
#include "navigator_grid.h"
#include "notes_window.h"
#include "practice_window.h"
#include "program_folder.h"
#include "recording_presenter.h"
#include "shown_window.h"
#include "web_browser_view.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A practice window answered by keys only, beside one answered by clicks.
class PracticeKeysTest : public ::testing::Test {
protected:
    PracticeKeysTest() : folder_(ProgramFolder::Demo{}) {}

    std::unique_ptr<PracticeWindow> open(int kind) {
        const qint64 tree =
            folder_.dm->db()
                .scalar(QStringLiteral(
                            "select min(TREE_ID) from ICOM_QUESTION_TREE_TABLE where level_type=?"),
                        {kind})
                .toLongLong();
        auto w = std::make_unique<PracticeWindow>(
            app_, SectionRow{tree, QStringLiteral("第一节"), kind, 5, QStringLiteral("第1章"), 10},
            QString(), MainWindow::pageHooks(app_));
        w->show();
        return w;
    }
    // Keys as the candidate presses them on the page.
    static void press(PracticeWindow* w, const QString& keys) {
        for (const QChar k : keys) {
            const Qt::Key key = k == u'↓'   ? Qt::Key_Down
                                : k == u'↑' ? Qt::Key_Up
                                            : Qt::Key(k.toUpper().unicode());
            QTest::keyClick(w->pageView->focusProxy(), key);
        }
    }
    // The option with this letter of question n, clicked as with the mouse.
    static void click(PracticeWindow* w, int n, QChar letter) {
        w->pageView->runScript(
            QStringLiteral("(function(){var p=document.getElementById('point_%1');"
                           "var s=p.querySelector('input[value=\"%2\"]');if(s){s.click();return;}"
                           "s=p.nextElementSibling;s.value='%2';"
                           "s.dispatchEvent(new Event('change'));})()")
                .arg(n)
                .arg(letter));
    }
    // What the page holds of the answers: the options ticked, the drop-downs' letters, the
    // judgments.
    static QString answers(PracticeWindow* w) {
        return w->pageView
            ->evaluate(QStringLiteral(
                "[].map.call(document.querySelectorAll('input:checked,select,[id^=result_]'),"
                "function(e){return (e.name||e.id)+'='+(e.tagName==='DIV'?e.getAttribute('value')"
                ":e.value);}).join(' ')"))
            .toString();
    }

    ProgramFolder folder_;
    RecordingPresenter messages_;
    AppContext app_ = folder_.context(messages_);
};

TEST_F(PracticeKeysTest, KeysAnswerEveryKindOfPageAsClicksDo) {
    const struct {
        int kind;
        const char* keys;    // pressed on the page, from question 1
        const char* clicks;  // the same answers: question number and letter
    } kinds[] = {
        {1, "b↓2", "1B2B"},
        {2, "ac↓B3", "1A1C2B2C"},
        {8, "C↓a", "1C2A"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const auto byKeys = open(k.kind);
        press(byKeys.get(), QString::fromUtf8(k.keys));
        const auto byClicks = open(k.kind);
        for (const char* c = k.clicks; *c; c += 2)
            click(byClicks.get(), *c - '0', QLatin1Char(c[1]));
        ASSERT_TRUE(waitFor([&] {
            return byKeys->navigator().unanswered() == 3 && byClicks->navigator().unanswered() == 3;
        })) << answers(byKeys.get()).toStdString();
        EXPECT_EQ(answers(byKeys.get()), answers(byClicks.get()));
        for (int n = 1; n <= 2; ++n) {
            EXPECT_EQ(byKeys->navigator().state(n), byClicks->navigator().state(n)) << n;
            EXPECT_EQ(byKeys->navigatorGrid->colour(n), byClicks->navigatorGrid->colour(n));
        }
        EXPECT_EQ(byKeys->markedQuestion(), 2);
    }
}

// The keys act on the question last jumped to or answered, else on the first whose top is in view;
// S, F and N are that question's buttons.
TEST_F(PracticeKeysTest, KeysActOnTheCurrentQuestion) {
    const auto w = open(1);
    const auto idOf = [&](int n) {
        return w->pageView
            ->evaluate(
                QStringLiteral("document.querySelector('#point_%1 [id^=problem_]').id.slice(8)")
                    .arg(n))
            .toString();
    };
    const auto shown = [&](int n) {
        return w->pageView
            ->evaluate(QStringLiteral("document.getElementById('answer_result_%1').style.display")
                           .arg(idOf(n)))
            .toString();
    };
    press(w.get(), QStringLiteral("jjk"));
    EXPECT_EQ(w->markedQuestion(), 2);
    press(w.get(), QStringLiteral("s"));
    ASSERT_TRUE(waitFor([&] { return shown(2).isEmpty(); }));
    EXPECT_EQ(shown(1), QStringLiteral("none"));
    press(w.get(), QStringLiteral("s"));
    ASSERT_TRUE(waitFor([&] { return shown(2) == QStringLiteral("none"); }));

    press(w.get(), QStringLiteral("f"));
    ASSERT_TRUE(waitFor([&] {
        return folder_.dm->db()
                   .scalar(QStringLiteral("select group_concat(LEVEL_ID) from tbl_collect where "
                                          "FUNCTION_TYPE=1"))
                   .toString() == idOf(2);
    }));

    // A jump from the navigator, then a scroll of the candidate's own.
    w->jumpTo(4);
    press(w.get(), QStringLiteral("a"));
    ASSERT_TRUE(waitFor([&] { return w->navigator().state(4) != AnswerState::Unanswered; }));
    // The page reports scrolls once a frame: a scroll in the same frame as the jump's would be
    // taken for the jump's, so the candidate goes on scrolling by a pixel until it is seen.
    int nudge = 0;
    ASSERT_TRUE(waitFor([&] {
        w->pageView->runScript(
            QStringLiteral("window.scrollTo(0,document.getElementById('point_3').offsetTop+%1)")
                .arg(nudge++ % 2));
        return w->pageView->evaluate(QStringLiteral("korvaniQuestions.current()")).toInt() == 3;
    }));
    press(w.get(), QStringLiteral("c"));
    ASSERT_TRUE(waitFor([&] { return w->navigator().state(3) != AnswerState::Unanswered; }));
    EXPECT_EQ(w->navigator().state(1), AnswerState::Unanswered);

    // N opens the note of the current question.
    qint64 noted = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (NotesWindow* notes = ShownWindow<NotesWindow>()) {
            poll.stop();
            noted = notes->question.questionId;
            notes->close();
        }
    });
    poll.start(50);
    press(w.get(), QStringLiteral("n"));
    ASSERT_TRUE(waitFor([&] { return noted != 0; }));
    EXPECT_EQ(noted, idOf(3).toLongLong());
}

// What the candidate types into a text field of the page stays there.
TEST_F(PracticeKeysTest, KeysLeaveTheTextFieldsOfThePageAlone) {
    const auto w = open(6);
    w->activateWindow();
    w->pageView->setFocus();
    w->pageView->runScript(QStringLiteral("document.querySelector('textarea').focus()"));
    // The engine says so to the window once the field has the keyboard, as when clicked into.
    ASSERT_TRUE(waitFor(
        [&] { return w->pageView->focusProxy()->testAttribute(Qt::WA_InputMethodEnabled); }));
    // A note window opened all the same would wait for an answer: it is closed, and counted.
    bool noteOpened = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (NotesWindow* notes = ShownWindow<NotesWindow>()) {
            noteOpened = true;
            notes->close();
        }
    });
    poll.start(50);
    press(w.get(), QStringLiteral("fsna"));
    ASSERT_TRUE(waitFor([&] {
        return w->pageView->evaluate(QStringLiteral("document.querySelector('textarea').value"))
                   .toString() == QStringLiteral("fsna");
    }));
    EXPECT_EQ(folder_.dm->db().scalar(QStringLiteral("select count(*) from tbl_collect")).toInt(),
              0);
    EXPECT_FALSE(ShownWindow<NotesWindow>());
}

// The text size of every page, kept for the user.
TEST_F(PracticeKeysTest, TheTextSizeKeysSizeEveryPage) {
    const auto first = open(1);
    QTest::keyClick(first->pageView->focusProxy(), Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(first->pageView->focusProxy(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(app_.zoom.factor(), 1.25);
    EXPECT_DOUBLE_EQ(first->pageView->zoomFactor(), 1.25);
    const auto second = open(2);
    EXPECT_DOUBLE_EQ(second->pageView->zoomFactor(), 1.25);
    QTest::keyClick(second->pageView->focusProxy(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(first->pageView->zoomFactor(), 1.1);
    EXPECT_DOUBLE_EQ(PageZoom(folder_.path() + QStringLiteral("korvani.conf")).factor(), 1.1);
    QTest::keyClick(first->pageView->focusProxy(), Qt::Key_F1);
    EXPECT_TRUE(messages_.shown.last().contains(QStringLiteral("J / K")));
}

}  // namespace
