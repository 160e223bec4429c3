/*
 * Drives the practice and syllabus panels against a small bank loaded from kBank. Each test builds
 * a ProgramFolder from SQL and takes an AppContext from it, with a RecordingPresenter collecting
 * messages. It then builds a panel on that context and calls enter() before inspecting the panel.
 * The practice tests read the chapter tree and the section grid, change chapters either by call or
 * by key events, and watch sectionOpened. The syllabus tests read the web view's shown text
 * through script and count documentComplete signals.
 */
#include "data_tree.h"
#include "practice_panel.h"
#include "program_folder.h"
#include "recording_presenter.h"
#include "syllabus_panel.h"
#include "web_browser_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTableWidget>

namespace {

// Chapters 2 and 3 sit under subject 1. Sections 10 and 11 sit under chapter 2, and section 12
// under chapter 3. Section 10 has two level rows, which is why its grid row ends in 2 while
// section 11 ends in 0. Outline entries 2 and 4 hang under entry 1 and entry 3 under entry 2. Only
// entries 3 and 4 have text rows.
const char* const kBank = R"SQL(
insert into ICOM_QUESTION_TREE_TABLE values (1,-1,'药学',0,10,1),(2,1,'第一章',0,10,1),(3,1,'第二章',0,30,1),
  (4,-1,'法规',0,20,2),(10,2,'单选',1,10,1),(11,2,'多选',2,20,1),(12,3,'问答',6,10,1);
insert into ICOM_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE) values (1,10,1),(2,10,2);
insert into ICOM_OUTLINE_TABLE values (1,-1,'一、法律体系'),(2,1,'（一）药品管理法'),(3,2,'1. 总则'),(4,1,'（二）监督管理');
insert into ICOM_OUTLINE_VALUE_TABLE values (3,'<p id="text">总则要点</p>'),(3,'<p id="text">第二行</p>'),
  (4,'<p id="text">监督要点</p>');
)SQL";

// Joins the first three cells of each grid row with single spaces so the expected rows can be
// written as one string each. Every row must have items in columns 0 to 2.
QStringList gridRows(const QTableWidget* grid) {
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << grid->item(r, 0)->text() + u' ' + grid->item(r, 1)->text() + u' ' +
                    grid->item(r, 2)->text();
    return rows;
}

TEST(PracticePanel, OpensOnTheFirstChapterAndASubjectChangesNothing) {
    ProgramFolder folder(kBank);
    RecordingPresenter messages;
    AppContext app = folder.context(messages);
    PracticePanel panel(app);
    panel.enter();
    // After enter() the first chapter is current, not the subject at node 0.
    ASSERT_NE(panel.chapterTree->currentItem(), nullptr);
    EXPECT_EQ(panel.chapterTree->currentItem()->text(0), QStringLiteral("第一章"));
    const QStringList first{QStringLiteral("第1章 单选 2"), QStringLiteral("第2章 多选 0")};
    EXPECT_EQ(gridRows(panel.sectionGrid), first);
    EXPECT_EQ(panel.currentSection()->treeId, 10);

    panel.chooseChapter(panel.chapterTree->nodeAt(0));  // the subject
    EXPECT_EQ(gridRows(panel.sectionGrid), first);

    panel.chooseChapter(panel.chapterTree->nodeAt(2));  // the second chapter
    EXPECT_EQ(gridRows(panel.sectionGrid), QStringList{QStringLiteral("第1章 问答 0")});
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(PracticePanel, ArrowKeysChooseChaptersAndEnterOpensASection) {
    ProgramFolder folder(kBank);
    RecordingPresenter messages;
    AppContext app = folder.context(messages);
    PracticePanel panel(app);
    panel.enter();
    QList<qint64> opened;
    QObject::connect(&panel, &PracticePanel::sectionOpened,
                     [&](const SectionRow& s) { opened << s.treeId; });
    const auto press = [](QWidget* w, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &down);
    };

    press(panel.chapterTree, Qt::Key_Down);
    EXPECT_EQ(panel.chapterTree->currentItem()->text(0), QStringLiteral("第二章"));
    EXPECT_EQ(gridRows(panel.sectionGrid), QStringList{QStringLiteral("第1章 问答 0")});
    press(panel.chapterTree, Qt::Key_Up);
    // Up restores the first chapter and its grid. Down in the grid then moves from section 10 to
    // section 11, and Return opens that one.
    press(panel.sectionGrid, Qt::Key_Down);
    press(panel.sectionGrid, Qt::Key_Return);
    EXPECT_EQ(opened, QList<qint64>{11});
}

class Syllabus : public ::testing::Test {
protected:
    // getElementById finds the first element with id text, and the script yields an empty string
    // when there is none.
    QString shownText() {
        return panel_->textView
            ->evaluate(QStringLiteral("var t=document.getElementById('text');t?t.textContent:''"))
            .toString();
    }
    void open(const char* sql) {
        // Each object is built from the one before it. The members are declared in the same order,
        // so the panel is destroyed before the context and the context before the folder.
        folder_ = std::make_unique<ProgramFolder>(sql);
        app_ = std::make_unique<AppContext>(folder_->context(messages_));
        panel_ = std::make_unique<SyllabusPanel>(*app_);
        // Connected before enter() so that a page loaded during enter() would be counted.
        QObject::connect(panel_->textView, &WebBrowserView::documentComplete, [this] { ++loads_; });
        panel_->enter();
    }
    RecordingPresenter messages_;
    std::unique_ptr<ProgramFolder> folder_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<SyllabusPanel> panel_;
    int loads_ = 0;
};

TEST_F(Syllabus, AnEmptySyllabusSelectsAndLoadsNothing) {
    open("");
    EXPECT_EQ(panel_->syllabusTree->topLevelItemCount(), 0);
    EXPECT_EQ(panel_->syllabusTree->currentItem(), nullptr);
    EXPECT_EQ(loads_, 0);
}

TEST_F(Syllabus, LeavesShowTheirFirstTextAndEntriesWithChildrenKeepTheLast) {
    open(kBank);
    // The entry at place 1 has children: nothing is shown yet.
    EXPECT_EQ(panel_->syllabusTree->currentItem()->text(0), QStringLiteral("（一）药品管理法"));
    EXPECT_EQ(loads_, 0);

    panel_->chooseEntry(panel_->syllabusTree->nodeAt(2));  // 1. 总则, two text rows
    EXPECT_EQ(shownText(), QStringLiteral("总则要点"));
    panel_->chooseEntry(panel_->syllabusTree->nodeAt(0));  // an entry with children
    EXPECT_EQ(shownText(), QStringLiteral("总则要点"));
    // Choosing an entry with children leaves the previous page in place and starts no new load.
    EXPECT_EQ(loads_, 1);
    panel_->chooseEntry(panel_->syllabusTree->nodeAt(3));
    EXPECT_EQ(shownText(), QStringLiteral("监督要点"));
}

}  // namespace
