#include "action_link.h"
#include "app_path.h"
#include "database.h"
#include "markup_fixture.h"
#include "page_document.h"
#include "question_markup.h"
#include "web_browser_view.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

namespace {

// Pages made by the builders from the fixture bank, in the real engine.
class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        MakeMarkupFixture(db_, dir_.filePath(QStringLiteral("fixture.db3")));
        view_.resize(900, 700);
        view_.setNavigationHandler(
            {[this](const QString& url) {
                 asked_ << url;
                 return ParseActionLink(url, LinkHost::Collection).has_value();
             },
             [this](const QString& url) { acted_ << url; }});
    }

    void click(const char* id) {
        view_.runScript(
            QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
    }
    QString value(const char* id) {
        return view_.attribute(QLatin1String(id), QStringLiteral("value"));
    }

    QTemporaryDir dir_;
    kv::Database db_;
    WebBrowserView view_;
    QStringList asked_, acted_;
};

TEST_F(Engine, SingleAnswerIsJudgedOnEveryChoice) {
    ASSERT_TRUE(Single_Multi_Problem_Common(db_, 1, 10, 1, &view_));
    EXPECT_EQ(value("result_1"), QStringLiteral("error"));
    click("answer_select_3");  // C, the right option
    EXPECT_EQ(value("result_1"), QStringLiteral("right"));
    click("answer_select_1");
    EXPECT_EQ(value("result_1"), QStringLiteral("error"));
    // The page's own loads are never reported to the host.
    EXPECT_TRUE(asked_.isEmpty()) << asked_.join(u' ').toStdString();
}

TEST_F(Engine, CheckboxesAreSortedBeforeJudging) {
    ASSERT_TRUE(Single_Multi_Problem_Common(db_, 2, 11, 1, &view_));
    click("answer_select_11");  // C
    EXPECT_EQ(value("result_1"), QStringLiteral("error"));
    click("answer_select_12");  // then A: "AC"
    EXPECT_EQ(value("result_1"), QStringLiteral("right"));
    click("answer_select_13");
    EXPECT_EQ(value("result_1"), QStringLiteral("error"));
}

TEST_F(Engine, DropDownPlaceholderIsNeverRight) {
    ASSERT_TRUE(B_Radio(db_, 8, 13, 1, &view_));
    const auto choose = [&](const char* letter) {
        view_.runScript(QStringLiteral("var s=document.getElementById('problem_301');s.value='%1';"
                                       "B_radio_select(s);")
                            .arg(QLatin1String(letter)));
        return value("result_301");
    };
    EXPECT_EQ(choose("B"), QStringLiteral("right"));
    EXPECT_EQ(choose("daan"), QStringLiteral("error"));
    EXPECT_EQ(choose("A"), QStringLiteral("error"));
}

TEST_F(Engine, ShowAnswerTwiceHidesItAgain) {
    ASSERT_TRUE(Single_Multi_Problem_Common(db_, 1, 10, 1, &view_));
    const auto shown = [&] {
        return view_
            .evaluate(QStringLiteral("document.getElementById('answer_result_1').style.display"))
            .toString();
    };
    EXPECT_EQ(shown(), QStringLiteral("none"));
    click("display_answer_1");
    EXPECT_EQ(value("display_answer_1"), QStringLiteral("隐藏答案"));
    EXPECT_EQ(shown(), QString());
    click("display_answer_1");
    EXPECT_EQ(value("display_answer_1"), QStringLiteral("显示答案"));
    EXPECT_EQ(shown(), QStringLiteral("none"));
}

TEST_F(Engine, ActionLinksReachTheHostAndThePageStays) {
    ASSERT_TRUE(Single_Multi_Problem_Common(db_, 1, 10, 1, &view_));
    const QUrl page = view_.url();
    click("answer_select_3");
    click("scbt_2");
    ASSERT_TRUE(waitFor([&] { return !acted_.isEmpty(); }));
    EXPECT_EQ(acted_, QStringList{QStringLiteral("http://ctfk2/")});
    click("notes_4");
    ASSERT_TRUE(waitFor([&] { return acted_.size() == 2; }));
    EXPECT_EQ(acted_.last(), QStringLiteral("http://note4/"));

    // Cancelled: same document, answers still there.
    EXPECT_EQ(view_.url(), page);
    EXPECT_EQ(value("result_1"), QStringLiteral("right"));
    view_.setAttribute(QStringLiteral("scbt_2"), QStringLiteral("value"),
                       QStringLiteral("取消收藏"));
    EXPECT_EQ(value("scbt_2"), QStringLiteral("取消收藏"));
}

TEST_F(Engine, LargePagesAndPicturesUnderTheProgramFolderLoad) {
    // A picture in the program folder's images/, reached through the page's base address.
    const QString pictures = AppPath() + QStringLiteral("images/test-pictures");
    QDir().mkpath(pictures);
    QFile::remove(pictures + QStringLiteral("/aspirin.svg"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV_ASSETS_DIR "/bank/aspirin.svg"),
                            pictures + QStringLiteral("/aspirin.svg")));

    QString body = QStringLiteral("<img id=\"pic\" src=\"images/test-pictures/aspirin.svg\">");
    const QString paragraph =
        QStringLiteral("<p>青霉素类与细菌青霉素结合蛋白结合，抑制转肽酶。</p>");
    while (body.size() * 3 < 3'500'000)
        body += paragraph;  // over 3 MB as UTF-8
    body += QStringLiteral("<div id=\"last\" value=\"end\"></div>");
    WBLoadHTML(&view_, body);

    EXPECT_EQ(value("last"), QStringLiteral("end"));
    EXPECT_GT(view_.evaluate(QStringLiteral("document.getElementById('pic').naturalWidth")).toInt(),
              0);
    QDir(pictures).removeRecursively();
}

TEST_F(Engine, ExamPageRecordsTheAnswer) {
    WBLoadHTML_Answer(&view_, QStringLiteral("<input onclick=selectAnswer(this) name=\"answer_5\" "
                                             "id=\"a5\" type=\"radio\" value=\"B\" />"
                                             "<input onclick=selectAnswer(this) name=\"answer_5\" "
                                             "id=\"c5\" type=\"radio\" value=\"C\" />"
                                             "<div id=\"answer_result_5\" value=\"B\"></div><div "
                                             "id=\"result_5\" value=\"none\"></div>"
                                             "<div id=\"useranswer_5\" value=\"none\"></div>"));
    EXPECT_EQ(value("useranswer_5"), QStringLiteral("none"));
    click("c5");
    EXPECT_EQ(value("useranswer_5"), QStringLiteral("C"));
    EXPECT_EQ(value("result_5"), QStringLiteral("error"));
    click("a5");
    EXPECT_EQ(value("useranswer_5"), QStringLiteral("B"));
    EXPECT_EQ(value("result_5"), QStringLiteral("right"));
}

}  // namespace
