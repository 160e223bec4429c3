#include "page_actions.h"
#include "fake_browser_view.h"
#include "notes.h"
#include "program_folder.h"
#include "recording_presenter.h"

#include <gtest/gtest.h>

namespace {

// Two sections (10, 11) in chapter 2 and one (12) in chapter 3, all under top node 1.
const char* const kTree = R"SQL(
insert into ICOM_QUESTION_TREE_TABLE values (1,-1,'药学',0,10,1),(2,1,'第一章',0,10,1),(3,1,'第二章',0,20,1),
  (10,2,'第一节',1,10,1),(11,2,'第二节',1,20,1),(12,3,'第一节',1,10,1);
)SQL";

class Actions : public ::testing::Test {
protected:
    // Loads kTree so favourites and notes have sections, chapters and a top node to file under.
    Actions() : folder_(kTree) {}

    // A page of `kind` in section `tree`, its buttons labelled as a fresh page shows them.
    std::unique_ptr<PageActions> pageOf(int kind, qint64 tree, PageHooks hooks = {}) {
        // The lambda reports the page's section kind and tree id, and attach is called before the
        // page is returned.
        auto actions = std::make_unique<PageActions>(
            app_, LinkHost::Practice, &view_,
            [kind, tree] { return std::pair<int, qint64>(kind, tree); }, std::move(hooks));
        actions->attach();
        return actions;
    }
    // The page chooses between adding and removing by this label. "收藏本题" adds the favourite,
    // "取消收藏" removes it, and a successful toggle writes the other text back.
    void label(qint64 id, const char* text) {
        view_.attributes.insert(QStringLiteral("scbt_%1.value").arg(id), QString::fromUtf8(text));
    }
    QString favouriteLabel(qint64 id) {
        return view_.attributes.value(QStringLiteral("scbt_%1.value").arg(id));
    }
    QStringList rows(const char* sql) {
        QStringList out;
        // Queries the same database the page writes to, so each check sees its effects at once.
        kv::Query q = folder_.dm->db().prepare(QString::fromLatin1(sql));
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.columnCount(); ++i)
                fields << q.value(i).toString();
            // Each row becomes one string; for example, a favourite becomes "5,1,10", meaning
            // question, section kind, section.
            out << fields.join(u',');
        }
        return out;
    }
    QStringList favourites() {
        return rows(
            "select LEVEL_ID,LEVEL_TYPE,TREE_ID from tbl_collect where FUNCTION_TYPE=1 order by "
            "rowid");
    }
    // Passing 1 lists the favourites' nodes and 2 the notes' nodes; each row is a node followed by
    // its parent.
    QStringList tree(int fn = 1) {
        return fn == 1 ? rows(
                             "select TREE_ID,ICO_TREE_ID from COLLECT_TREE where FUNCTION_TYPE=1 "
                             "order by TREE_ID")
                       : rows(
                             "select TREE_ID,ICO_TREE_ID from COLLECT_TREE where FUNCTION_TYPE=2 "
                             "order by TREE_ID");
    }

    ProgramFolder folder_;
    RecordingPresenter messages_;
    // Declared after folder_ and messages_, which it is built from; moving it above them would use
    // them before they are constructed.
    AppContext app_ = folder_.context(messages_);
    FakeBrowserView view_;
};

TEST_F(Actions, FavouritesFileTheirSectionChapterAndTopNodeOnce) {
    auto page = pageOf(1, 10);
    label(5, "收藏本题");
    label(6, "收藏本题");
    // true means the link was handled.
    EXPECT_TRUE(view_.raiseNavigation(QStringLiteral("http://ctfk5/")));
    // Only question 5 is filed; question 6 is merely labelled until its own link is raised.
    EXPECT_EQ(favourites(), QStringList{QStringLiteral("5,1,10")});
    // Section 10 brings in its chapter 2 and the top node 1, whose parent is -1.
    EXPECT_EQ(tree(),
              (QStringList{QStringLiteral("1,-1"), QStringLiteral("2,1"), QStringLiteral("10,2")}));
    EXPECT_EQ(favouriteLabel(5), QStringLiteral("取消收藏"));
    EXPECT_EQ(messages_.shown, QStringList{QStringLiteral("plain: 收藏成功")});

    view_.raiseNavigation(QStringLiteral("http://ctfk6/"));
    EXPECT_EQ(tree().size(), 3);  // the second favourite of the section adds no node

    // Toggling back restores the label and leaves no favourite and no empty node.
    view_.raiseNavigation(QStringLiteral("http://ctfk6/"));
    // Both labels now read the cancel text, so these two navigations remove 6 and then 5.
    view_.raiseNavigation(QStringLiteral("http://ctfk5/"));
    EXPECT_EQ(favouriteLabel(5), QStringLiteral("收藏本题"));
    EXPECT_TRUE(favourites().isEmpty());
    EXPECT_TRUE(tree().isEmpty());
    EXPECT_EQ(messages_.shown.last(), QStringLiteral("plain: 取消收藏成功！"));
}

TEST_F(Actions, RemovingAFavouriteRemovesEveryRowOfTheQuestionAndPrunesOnlyEmptyNodes) {
    auto first = pageOf(1, 10);
    label(5, "收藏本题");
    label(7, "收藏本题");
    view_.raiseNavigation(QStringLiteral("http://ctfk5/"));
    view_.raiseNavigation(QStringLiteral("http://ctfk7/"));
    // Each earlier page is destroyed before the next one is made and attached.
    first.reset();
    auto second = pageOf(2, 11);  // question 5 again, filed from a section of another kind
    label(5, "收藏本题");
    view_.raiseNavigation(QStringLiteral("http://ctfk5/"));
    second.reset();
    auto third = pageOf(1, 12);
    label(8, "收藏本题");
    view_.raiseNavigation(QStringLiteral("http://ctfk8/"));
    // The tree now holds nodes 1, 2 and 3 and sections 10, 11 and 12.
    EXPECT_EQ(tree().size(), 6);

    // Removing 5 (from section 11) takes both its rows; section 10 still holds 7.
    third.reset();
    auto again = pageOf(2, 11);
    // A fresh page knows only the label set here, so it needs the cancel text in order to remove.
    label(5, "取消收藏");
    view_.raiseNavigation(QStringLiteral("http://ctfk5/"));
    // Both rows of question 5, from sections 10 and 11, are gone. Section 11 is pruned because
    // nothing else is filed there, while section 10 keeps question 7.
    EXPECT_EQ(favourites(), (QStringList{QStringLiteral("7,1,10"), QStringLiteral("8,1,12")}));
    EXPECT_EQ(tree(),
              (QStringList{QStringLiteral("1,-1"), QStringLiteral("2,1"), QStringLiteral("3,1"),
                           QStringLiteral("10,2"), QStringLiteral("12,3")}));

    // The last favourite of chapter 3 goes with its section and chapter; the top node stays.
    again.reset();
    auto last = pageOf(1, 12);
    label(8, "取消收藏");
    view_.raiseNavigation(QStringLiteral("http://ctfk8/"));
    // Section 12 and chapter 3 held only question 8 and are pruned; top node 1 stays because
    // section 10 still holds question 7.
    EXPECT_EQ(tree(),
              (QStringList{QStringLiteral("1,-1"), QStringLiteral("2,1"), QStringLiteral("10,2")}));
}

TEST_F(Actions, NotesAnswersAndReportsReachTheirHooks) {
    QList<QuestionContext> notes;
    QList<std::pair<int, QString>> answers;
    // The hooks are, in order, a note hook, an empty one, and an answer hook.
    auto page = pageOf(1, 10,
                       {[&](const QuestionContext& q) {
                            notes << q;
                            SaveNote(folder_.dm->db(), q, QStringLiteral("记住"));
                        },
                        {},
                        [&](int n, const QString& result) { answers << std::pair(n, result); }});
    // The answer is read from result_<id>.value, here "right" for question 5.
    view_.attributes.insert(QStringLiteral("result_5.value"), QStringLiteral("right"));
    EXPECT_TRUE(view_.raiseNavigation(QStringLiteral("http://stat3_5/")));
    // For stat3_5 the hook receives 3 along with question 5's result.
    EXPECT_EQ(answers, (QList<std::pair<int, QString>>{{3, QStringLiteral("right")}}));

    // The note hook receives the question id together with the page's section kind and tree, and
    // saves a note; the notes label is then set to the viewed-note text.
    EXPECT_TRUE(view_.raiseNavigation(QStringLiteral("http://note5/")));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].questionId, 5);
    EXPECT_EQ(notes[0].sectionKind, 1);
    EXPECT_EQ(notes[0].treeId, 10);
    EXPECT_EQ(page->lastQuestionId, QStringLiteral("5"));
    EXPECT_EQ(view_.attributes.value(QStringLiteral("notes_5.value")), QStringLiteral("查看笔记"));

    // ctsc links also record the question id, even when no report window is open.
    EXPECT_TRUE(view_.raiseNavigation(QStringLiteral("http://ctsc9/")));  // no report window yet
    EXPECT_EQ(page->lastQuestionId, QStringLiteral("9"));
    // Links with other schemes are left unhandled.
    EXPECT_FALSE(view_.raiseNavigation(QStringLiteral("kvpage://page/1/2")));
}

TEST_F(Actions, ANoteIsEditedInPlaceAndFilesItsSectionOnce) {
    kv::Database& db = folder_.dm->db();
    SaveNote(db, {5, 1, 10}, QStringLiteral("第一次"));
    // A second save for the same question edits the one existing row rather than adding another.
    SaveNote(db, {5, 1, 10}, QStringLiteral("第二次"));
    EXPECT_EQ(
        rows("select LEVEL_ID,LEVEL_TYPE,TREE_ID,notes from tbl_collect where FUNCTION_TYPE=2"),
        QStringList{QStringLiteral("5,1,10,第二次")});
    EXPECT_EQ(LoadNote(db, 5), QStringLiteral("第二次"));
    EXPECT_EQ(tree(2),
              (QStringList{QStringLiteral("1,-1"), QStringLiteral("2,1"), QStringLiteral("10,2")}));
    // Section 11 sits under chapter 2, so it adds only its own node.
    SaveNote(db, {6, 1, 11},
             QString());  // a sibling section: one node more; an empty note still counts
    EXPECT_EQ(tree(2).size(), 4);
    // A question with no note loads as a null string.
    EXPECT_EQ(LoadNote(db, 7), QString());
}

}  // namespace
