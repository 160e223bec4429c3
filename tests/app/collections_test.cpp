/*
 * Drives the main window's collection features on the demo bank: favourites, today's review, the
 * wrong-answer book, search and notes. The fixture declares the folder, message recorder, context
 * and main window in that order, because each one is built from the ones before it. Pages are
 * driven by scripts that click element ids in the web views, and each result is awaited through
 * waitFor on a database count or a page value. Modal windows block the call that opens them, so
 * the tests set up a 20 ms poll beforehand, which acts once the window is visible and then closes
 * it.
 */
#include "answer_log.h"
#include "collect_tree.h"
#include "data_tree.h"
#include "main_window.h"
#include "notes_window.h"
#include "practice_window.h"
#include "program_folder.h"
#include "recording_presenter.h"
#include "search_window.h"
#include "shown_window.h"
#include "web_browser_view.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

namespace {

constexpr qint64 kSingles = 13;    // the demo bank's first single-choice section
constexpr qint64 kMultiples = 14;  // and a multiple-choice section beside it

// The main window on the demo bank, offscreen, with the search window it opens.
class Collections : public ::testing::Test {
protected:
    // The member initialisers run first, so the window is built on the demo folder before it is
    // shown.
    Collections() : folder_(ProgramFolder::Demo{}) { main_.show(); }

    kv::Database& db() { return folder_.dm->db(); }
    // Reads the first column of the query's single result as an integer.
    qint64 count(const QString& sql) { return db().scalar(sql).toLongLong(); }
    QString question(qint64 tree, int code) {
        return db()
            .scalar(QStringLiteral("select LEVEL_ID from ICOM_RADIO_LEVEL_TABLE where TREE_ID=? "
                                   "and LEVEL_CODE=?"),
                    {tree, code})
            .toString();
    }
    QStringList treeCaptions() {
        QStringList captions;
        // nodeAt returns null past the last node, which ends the walk. Captions are collected in
        // node order.
        for (int i = 0; QTreeWidgetItem* node = main_.collectionTree->nodeAt(i); ++i)
            captions << node->text(0);
        return captions;
    }
    // Chooses the collection tree's section, as a click does.
    void chooseSection(qint64 tree) {
        // Emits chosen directly with the matching node made current. A missing section is recorded
        // as a failure while the test carries on.
        for (int i = 0; QTreeWidgetItem* node = main_.collectionTree->nodeAt(i); ++i)
            if (DataTree::keyOf(node) == tree) {
                main_.collectionTree->setCurrentItem(node);
                Q_EMIT main_.collectionTree->chosen(node);
                return;
            }
        ADD_FAILURE() << "no node " << tree;
    }
    int listed() {
        // Counts the elements whose id starts with scbt_, which are the favourite buttons these
        // tests click.
        return main_.collectionView
            ->evaluate(QStringLiteral("document.querySelectorAll('[id^=scbt_]').length"))
            .toInt();
    }
    void click(WebBrowserView* view, const QString& id) {
        view->runScript(QStringLiteral("document.getElementById('%1').click()").arg(id));
    }
    // Runs `inside` once the modal window `w` shows, then lets the test go on.
    void whenShown(QWidget* w, std::function<void()> inside) {
        // Parented to the main window, the timer outlives the modal loop of `w` and is deleted
        // after it first acts. `inside` runs within that loop, so it must close `w` for the test
        // to go on.
        auto* poll = new QTimer(&main_);
        QObject::connect(poll, &QTimer::timeout, [w, poll, inside] {
            // Until `w` is shown, each tick just returns, because the opening call has not yet
            // reached the modal loop.
            if (!w || !w->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            inside();
        });
        poll->start(20);
    }

    // Declaration order is construction order: app_ needs folder_ and messages_, main_ needs app_,
    // and search_ refers into main_.
    ProgramFolder folder_;
    RecordingPresenter messages_;
    AppContext app_ = folder_.context(messages_);
    MainWindow main_{app_};
    SearchWindow& search_ = main_.searchWindow();
};

TEST_F(Collections, FavouritesMadeInPracticeAreBrowsedAndRemovedInTheCollection) {
    const QString first = question(kSingles, 1), second = question(kSingles, 2);
    {
        PracticeWindow practice(
            app_, {kSingles, QStringLiteral("第一节"), 1, 74, QStringLiteral("第1章"), 10},
            QString(), MainWindow::pageHooks(app_));
        practice.show();
        click(practice.pageView, QStringLiteral("scbt_") + first);
        click(practice.pageView, QStringLiteral("scbt_") + second);
        ASSERT_TRUE(waitFor(
            [&] { return count(QStringLiteral("select count(*) from tbl_collect")) == 2; }));
    }

    // Favourites are function "1". The tree holds one top node, one chapter and one section,
    // because both questions come from kSingles.
    main_.openFavourites();
    EXPECT_EQ(main_.currentFunction, QStringLiteral("1"));
    EXPECT_TRUE(main_.collectionPanel->isVisible());
    EXPECT_TRUE(main_.collectionTree->isEnabled());
    EXPECT_EQ(treeCaptions().size(), 3);  // top node, chapter, section
    chooseSection(kSingles);
    EXPECT_EQ(listed(), 2);

    // Each removal is clicked in the collection page, awaited in the database and confirmed by a
    // message. The collection is then reopened so that the tree reflects the removal.
    const auto removeAndReopen = [&](const QString& id, qint64 left) {
        click(main_.collectionView, QStringLiteral("scbt_") + id);
        ASSERT_TRUE(waitFor(
            [&] { return count(QStringLiteral("select count(*) from tbl_collect")) == left; }));
        EXPECT_EQ(messages_.shown.last(), QStringLiteral("plain: 取消收藏成功！"));
        main_.openFavourites();
    };
    removeAndReopen(first, 1);
    chooseSection(kSingles);
    EXPECT_EQ(listed(), 1);
    removeAndReopen(second, 0);
    // Removing the last favourite leaves nothing to show: the tree is disabled and its
    // COLLECT_TREE rows for function 1 are cleared.
    EXPECT_EQ(messages_.shown.last(), QStringLiteral("info: 当前还没有收藏记录！"));
    EXPECT_FALSE(main_.collectionTree->isEnabled());
    EXPECT_EQ(count(QStringLiteral("select count(*) from COLLECT_TREE where FUNCTION_TYPE=1")), 0);
}

// A question answered wrong in practice comes back in today's review; answered right there, its
// next review moves out of today.
TEST_F(Collections, AWrongAnswerComesBackInTodaysReview) {
    // Counted once the window has painted.
    ASSERT_TRUE(waitFor([&] { return !main_.todayReview->text().isEmpty(); }));
    EXPECT_EQ(main_.todayReview->text(), QStringLiteral("今日复习：0 题"));
    main_.openTodayReview();
    EXPECT_TRUE(messages_.shown.last().startsWith(QStringLiteral("info: 今天没有需要复习的题目")));

    const QString id = question(kSingles, 1);
    // Gives the first option, by QUESTION_CODE, whose IF_RIGHT equals `right`: 0 gives a wrong
    // option and 1 the right one.
    const auto option = [&](int right) {
        return db()
            .scalar(QStringLiteral("select QUESTION_ID from ICOM_RADIO_QUESTION_TABLE where "
                                   "LEVEL_ID=? and IF_RIGHT=? order by QUESTION_CODE"),
                    {id, right})
            .toString();
    };
    {
        PracticeWindow practice(
            app_, {kSingles, QStringLiteral("第一节"), 1, 74, QStringLiteral("第1章"), 10},
            QString(), MainWindow::pageHooks(app_));
        practice.show();
        click(practice.pageView, QStringLiteral("answer_select_") + option(0));
        ASSERT_TRUE(waitFor(
            [&] { return count(QStringLiteral("select count(*) from KV_ANSWER_LOG")) == 1; }));
    }
    // Answered wrong today, it comes back tomorrow; answered wrong yesterday, it is due today.
    main_.refreshTodayReview();  // as the home page does when it shows
    // An answer logged today makes the question due tomorrow, so the count stays at 0.
    EXPECT_EQ(main_.todayReview->text(), QStringLiteral("今日复习：0 题"));
    db().execute(
        QStringLiteral("update KV_ANSWER_LOG set ANSWERED_AT=?"),
        {QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))});
    // Rewriting the log does not update the review state, so the state is rebuilt from the whole
    // log.
    RebuildReviewState(db());  // the log was rewritten, not appended to
    main_.refreshTodayReview();
    EXPECT_EQ(main_.todayReview->text(), QStringLiteral("今日复习：1 题"));

    main_.openTodayReview();
    EXPECT_TRUE(main_.collectionPanel->isVisible());
    chooseSection(kSingles);
    EXPECT_EQ(listed(), 1);
    click(main_.collectionView, QStringLiteral("answer_select_") + option(1));
    // This answer is given from the review, so it is logged with RIGHT=1 and PLACE=2. After it,
    // nothing is due today and the message names the next review.
    ASSERT_TRUE(waitFor([&] {
        return count(QStringLiteral("select count(*) from KV_ANSWER_LOG where RIGHT=1 and "
                                    "PLACE=2")) == 1;
    }));
    main_.refreshTodayReview();
    EXPECT_EQ(main_.todayReview->text(), QStringLiteral("今日复习：0 题"));
    main_.openTodayReview();
    EXPECT_TRUE(messages_.shown.last().startsWith(
        QStringLiteral("info: 今天没有需要复习的题目。下次复习：")));
}

// The wrong-answer book says beside each question when it comes back; the page stays as built.
TEST_F(Collections, TheWrongAnswerBookShowsEachQuestionsPlan) {
    const QString first = question(kSingles, 1), second = question(kSingles, 2);
    // Two wrong-answer rows (FUNCTION_TYPE 3) are put in the same section. Only the second one
    // gets a log entry, a wrong answer dated yesterday, so each shows a different plan.
    db().execute(
        QStringLiteral("insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,TREE_ID,FUNCTION_TYPE) "
                       "values (?,1,?,3),(?,1,?,3)"),
        {first, kSingles, second, kSingles});
    AddToCollectTree(db(), 3, kSingles);
    db().execute(
        QStringLiteral("insert into KV_ANSWER_LOG (LEVEL_ID,SECTION_KIND,TREE_ID,"
                       "ANSWERED_AT,RIGHT,PLACE) values (?,1,?,?,0,3)"),
        {second, kSingles,
         QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))});
    main_.openWrongAnswers();
    chooseSection(kSingles);
    const auto note = [&](const QString& id) {
        // The plan note is the sibling after the question's problem_ element, and only one with
        // class korvani-review counts.
        return main_.collectionView
            ->evaluate(QStringLiteral("(function(){var e=document.getElementById('problem_%1')"
                                      ".nextSibling;return e&&e.className==='korvani-review'?"
                                      "e.textContent:'';})()")
                           .arg(id))
            .toString();
    };
    // The page is built after the section is chosen, so the note is awaited before it is compared.
    ASSERT_TRUE(waitFor([&] { return !note(first).isEmpty(); }));
    EXPECT_EQ(note(first), QStringLiteral("复习计划：今天复习（尚无作答记录）"));
    // A wrong answer from yesterday puts the next review on today's date.
    EXPECT_TRUE(note(second).startsWith(
        QStringLiteral("复习计划：下次复习 %1，当前记忆约 ")
            .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))))
        << note(second).toStdString();
}

TEST_F(Collections, SearchResultsShowWhenTheSearchWindowClosesAndACancelKeepsThem) {
    // The poll is set up before openSearch, because openSearch blocks while the search window is
    // modal.
    whenShown(&search_, [this] {
        // The phrase has spaces around it, yet the later check finds the bare phrase on the result
        // page.
        search_.phraseEdit->setText(QStringLiteral("  青霉素 "));
        search_.singleChoice->setChecked(true);
        search_.search();
        search_.reject();
    });
    main_.openSearch();
    // Search results are function "4" and are stored as tbl_collect rows with FUNCTION_TYPE 4.
    EXPECT_EQ(main_.currentFunction, QStringLiteral("4"));
    const qint64 found =
        count(QStringLiteral("select count(*) from tbl_collect where FUNCTION_TYPE=4"));
    EXPECT_GT(found, 0);
    EXPECT_TRUE(main_.collectionTree->isEnabled());
    const QStringList results = treeCaptions();
    EXPECT_FALSE(results.isEmpty());
    chooseSection(kSingles);
    EXPECT_TRUE(main_.collectionView->evaluate(QStringLiteral("document.body.innerText"))
                    .toString()
                    .contains(QStringLiteral("青霉素")));

    // Opened again and closed without a search: the same results, the box still ticked.
    whenShown(&search_, [this] {
        // On reopening, the phrase box is cleared but the ticked type is kept, and closing without
        // a search leaves the earlier results.
        EXPECT_TRUE(search_.phraseEdit->text().isEmpty());
        EXPECT_TRUE(search_.singleChoice->isChecked());
        search_.reject();
    });
    main_.openSearch();
    EXPECT_EQ(treeCaptions(), results);

    whenShown(&search_, [this] {
        search_.phraseEdit->setText(QStringLiteral("题库中没有的说法"));
        search_.search();
        search_.reject();
    });
    main_.openSearch();
    // A search that finds nothing reports it and disables the tree.
    EXPECT_EQ(messages_.shown.last(), QStringLiteral("info: 没有查询到符合条件的记录！"));
    EXPECT_FALSE(main_.collectionTree->isEnabled());
}

TEST_F(Collections, EnterInTheSearchBoxSearchesOnce) {
    whenShown(&search_, [this] {
        search_.singleChoice->setChecked(true);
        // Two characters: each search that runs says so.
        search_.phraseEdit->setText(QStringLiteral("青霉"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(search_.phraseEdit, &enter);
        search_.reject();
    });
    main_.openSearch();
    // Exactly one message for one Return press shows that the key started a single search.
    EXPECT_EQ(messages_.shown.count(
                  QStringLiteral("info: 您输入的查询条件不符合,请重新输入，必须大于2个字！")),
              1);
}

// The note belongs to the question of the page it was written from, whatever else is open.
TEST_F(Collections, ANoteFromTheCollectionIsFiledUnderItsSection) {
    // The question in favourites is from kSingles, while the open practice window is on
    // kMultiples. The note must still be filed under kSingles.
    const QString id = question(kSingles, 3);
    db().execute(
        QStringLiteral("insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,TREE_ID,FUNCTION_TYPE) "
                       "values (?,1,?,1)"),
        {id, kSingles});
    AddToCollectTree(db(), 1, kSingles);
    PracticeWindow practice(
        app_, {kMultiples, QStringLiteral("第二节"), 2, 13, QStringLiteral("第2章"), 10}, QString(),
        MainWindow::pageHooks(app_));
    practice.show();

    main_.openFavourites();
    chooseSection(kSingles);
    auto* poll = new QTimer(&main_);
    // The notes window is modal, so the poll writes the note, confirms it and closes the window
    // from inside its loop. The timer is stopped but left to the main window to delete.
    QObject::connect(poll, &QTimer::timeout, [poll] {
        NotesWindow* notes = ShownWindow<NotesWindow>();
        if (!notes)
            return;
        poll->stop();
        notes->noteEdit->setPlainText(QStringLiteral("记住这一题"));
        notes->confirm();
        notes->close();
    });
    poll->start(20);
    click(main_.collectionView, QStringLiteral("notes_") + id);
    // The notes button reads 查看笔记 once the note is saved.
    ASSERT_TRUE(waitFor([&] {
        return main_.collectionView->attribute(QStringLiteral("notes_") + id,
                                               QStringLiteral("value")) ==
               QStringLiteral("查看笔记");
    }));
    // Notes are stored as tbl_collect rows with FUNCTION_TYPE 2. The row must carry the kSingles
    // question and section, not those of the practice window.
    EXPECT_EQ(db().scalar(QStringLiteral("select LEVEL_ID||','||LEVEL_TYPE||','||TREE_ID||','||"
                                         "notes from tbl_collect where FUNCTION_TYPE=2"))
                  .toString(),
              QStringLiteral("%1,1,%2,记住这一题").arg(id).arg(kSingles));
}

}  // namespace
