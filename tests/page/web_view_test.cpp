#include "action_link.h"
#include "app_path.h"
#include "database.h"
#include "markup_fixture.h"
#include "page_document.h"
#include "question_markup.h"
#include "web_browser_view.h"

#include "test_support.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <unistd.h>

namespace {

// Pages made by the builders from the fixture bank, in the real engine.
class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        MakeMarkupFixture(db_, dir_.filePath(QStringLiteral("fixture.db3")));
        view_.resize(900, 700);
        // The answers a collection page judges are reported by the program's own script, apart
        // from the page's links.
        view_.setNavigationHandler({[this](const QString& url) {
                                        const auto link =
                                            ParseActionLink(url, LinkHost::Collection);
                                        if (link && link->verb == LinkVerb::CollectionAnswer) {
                                            answered_ << url;
                                            return false;
                                        }
                                        asked_ << url;
                                        return link.has_value();
                                    },
                                    [this](const QString& url, const LinkValues& held) {
                                        acted_ << url;
                                        held_ << held;
                                    }});
    }

    void click(const char* id) {
        view_.runScript(
            QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
    }
    QString value(const char* id) {
        return view_.attribute(QLatin1String(id), QStringLiteral("value"));
    }
    int scrolled() { return view_.evaluate(QStringLiteral("window.scrollY")).toInt(); }

    QTemporaryDir dir_;
    kv::Database db_;
    WebBrowserView view_;
    QStringList asked_, acted_, answered_;
    QList<LinkValues> held_;
};

TEST_F(Engine, SingleAnswerIsJudgedOnEveryChoice) {
    ASSERT_TRUE(ChoiceCollectionPage(db_, 1, 10, 1, &view_));
    EXPECT_EQ(value("result_1"), QStringLiteral("error"));
    click("answer_select_3");  // C, the right option
    EXPECT_EQ(value("result_1"), QStringLiteral("right"));
    click("answer_select_1");
    EXPECT_EQ(value("result_1"), QStringLiteral("error"));
    // The page's own loads are never reported to the host; each answer is, once judged.
    EXPECT_TRUE(asked_.isEmpty()) << asked_.join(u' ').toStdString();
    ASSERT_TRUE(waitFor([&] { return answered_.size() == 2; }));
    EXPECT_EQ(answered_, QStringList(2, QStringLiteral("http://kvlog1/")));
}

TEST_F(Engine, CheckboxesAreSortedBeforeJudging) {
    ASSERT_TRUE(ChoiceCollectionPage(db_, 2, 11, 1, &view_));
    click("answer_select_11");  // C
    EXPECT_EQ(value("result_1"), QStringLiteral("error"));
    click("answer_select_12");  // then A: "AC"
    EXPECT_EQ(value("result_1"), QStringLiteral("right"));
    click("answer_select_13");
    EXPECT_EQ(value("result_1"), QStringLiteral("error"));
}

TEST_F(Engine, DropDownPlaceholderIsNeverRight) {
    ASSERT_TRUE(MatchingCollectionPage(db_, 8, 13, 1, &view_));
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
    ASSERT_TRUE(ChoiceCollectionPage(db_, 1, 10, 1, &view_));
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
    ASSERT_TRUE(ChoiceCollectionPage(db_, 1, 10, 1, &view_));
    const QUrl page = view_.url();
    const QString favourite = value("scbt_2");
    click("answer_select_3");
    click("scbt_2");
    ASSERT_TRUE(waitFor([&] { return !acted_.isEmpty(); }));
    EXPECT_EQ(acted_, QStringList{QStringLiteral("http://ctfk2/")});
    // The link carries what the page held for its question when it was raised.
    EXPECT_EQ(held_.first().value(QStringLiteral("scbt_2")), favourite);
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
    LoadPage(&view_, body);

    EXPECT_EQ(value("last"), QStringLiteral("end"));
    EXPECT_GT(view_.evaluate(QStringLiteral("document.getElementById('pic').naturalWidth")).toInt(),
              0);
    QDir(pictures).removeRecursively();
}

// The page is made by writing the document into a small page of its own; it must come out as the
// document itself, in the document's mode, and leave the document's bytes for nobody to read once
// it is loaded.
TEST_F(Engine, ThePageIsTheDocumentAndItsBytesAreGoneOnceLoaded) {
    LoadPage(&view_, QStringLiteral(
                         "<p id=\"text\">青霉素类</p><div id=\"out\"></div><script>"
                         "var out=document.getElementById('out');['','?first'].forEach(function(q){"
                         "var name='read'+q.length;try{var x=new XMLHttpRequest();"
                         "x.open('GET',location.href+q,false);x.send();"
                         "out.setAttribute(name,'read:'+x.responseText);}"
                         "catch(e){out.setAttribute(name,'refused');}});</script>"));
    const auto text = [&](const char* script) {
        return view_.evaluate(QLatin1String(script)).toString();
    };
    EXPECT_EQ(text("document.compatMode"), QStringLiteral("CSS1Compat"));
    EXPECT_EQ(text("Array.prototype.map.call(document.head.children,"
                   "function(e){return e.tagName;}).join()"),
              QStringLiteral("BASE,META,TITLE,SCRIPT,STYLE"));
    EXPECT_EQ(text("document.body.getAttribute('onselectstart')"), QStringLiteral("return false"));
    EXPECT_EQ(text("document.getElementById('text').textContent"), QStringLiteral("青霉素类"));
    EXPECT_EQ(view_.attribute(QStringLiteral("out"), QStringLiteral("read0")),
              QStringLiteral("refused"));
    // Once the page is loaded, its bytes are gone for everyone.
    EXPECT_EQ(view_
                  .evaluate(QStringLiteral(
                      "(function(){try{var x=new XMLHttpRequest();"
                      "x.open('GET',location.href+'?tail',false);x.send();"
                      "return 'read:'+x.responseText;}catch(e){return 'refused';}})()"))
                  .toString(),
              QStringLiteral("refused"));
}

// A long page comes in two parts, the second written in where the first ends; the page must be
// the one the whole document makes, and come also in a view that is not on screen (no frame is
// ever painted there).
TEST_F(Engine, ALongPageInTwoPartsIsTheWholeDocument) {
    QString body = QStringLiteral("<div style=\"font-size:18px\"><p><b>单选题</b></p></div>");
    for (int n = 1; n <= 40; ++n)
        body += QStringLiteral(
                    "<div class=\"wk\"  style=\"font-size:16px\" id = point_%1><p>第%1题"
                    "</p><select id=\"s%1\"><option value=\"A\">A</select></div>")
                    .arg(n);
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        view_.setVisible(shown);
        LoadPage(&view_, body);
        const auto text = [&](const char* script) {
            return view_.evaluate(QLatin1String(script)).toString();
        };
        EXPECT_EQ(text("Array.prototype.map.call(document.querySelectorAll('.wk'),"
                       "function(e){return e.id;}).join()"),
                  QStringLiteral("point_1,point_2,point_3,point_4,point_5,point_6,point_7,point_8,"
                                 "point_9,point_10,point_11,point_12,point_13,point_14,point_15,"
                                 "point_16,point_17,point_18,point_19,point_20,point_21,point_22,"
                                 "point_23,point_24,point_25,point_26,point_27,point_28,point_29,"
                                 "point_30,point_31,point_32,point_33,point_34,point_35,point_36,"
                                 "point_37,point_38,point_39,point_40"));
        // Every box a child of the body, and no script of the loading left behind.
        EXPECT_EQ(text("String(document.querySelectorAll('body > .wk').length)"),
                  QStringLiteral("40"));
        EXPECT_EQ(text("String(document.scripts.length)"), QStringLiteral("1"));
        EXPECT_EQ(text("document.compatMode"), QStringLiteral("CSS1Compat"));
    }
}

// Bank markup may open a comment where the two parts of a long page meet, which would take in what
// brings the second part: the page is then read whole, and has everything the document has.
TEST_F(Engine, ALongPageWhoseFirstPartOpensACommentComesWhole) {
    QString body;
    for (int n = 1; n <= 40; ++n)
        body += QStringLiteral("%1<div class=\"wk\" id = point_%2><p>第%2题</p></div>%3")
                    .arg(n == 11 ? QStringLiteral("<!-- ") : QString(), QString::number(n),
                         n == 12 ? QStringLiteral(" -->") : QString());
    LoadPage(&view_, body);
    EXPECT_EQ(view_.evaluate(QStringLiteral("String(document.querySelectorAll('.wk').length)"))
                  .toString(),
              QStringLiteral("38"));
    EXPECT_EQ(view_.evaluate(QStringLiteral("document.querySelectorAll('.wk')[37].id")).toString(),
              QStringLiteral("point_40"));
}

// A candidate may answer the first questions while the rest of a long page is still coming in:
// the link is raised once the page has loaded, and neither the load nor the link is lost.
TEST_F(Engine, ALinkRaisedWhileThePageLoadsArrivesOnceItHasLoaded) {
    QString body = QStringLiteral(
        "<div id=\"scbt_2\" value=\"收藏本题\"></div>"
        "<script>window.location.href('http://ctfk2')</script>");
    for (int n = 1; n <= 40; ++n)
        body += QStringLiteral("<div class=\"wk\" id = point_%1><p>第%1题</p></div>").arg(n);
    LoadPage(&view_, body);
    EXPECT_EQ(view_.evaluate(QStringLiteral("document.readyState")).toString(),
              QStringLiteral("complete"));
    EXPECT_EQ(view_.evaluate(QStringLiteral("String(document.querySelectorAll('.wk').length)"))
                  .toString(),
              QStringLiteral("40"));
    ASSERT_TRUE(waitFor([&] { return !acted_.isEmpty(); }));
    EXPECT_EQ(acted_, QStringList{QStringLiteral("http://ctfk2/")});
    EXPECT_EQ(held_.first().value(QStringLiteral("scbt_2")), QStringLiteral("收藏本题"));
}

// The keys' script may be asked about the questions while a page is still coming in: it must not
// keep the questions it found then as all the page has.
TEST_F(Engine, KeysReachEveryQuestionOfAPageAskedAboutWhileItLoaded) {
    QString body;
    for (int n = 1; n <= 5; ++n) {
        body += QStringLiteral(
                    "<div class=\"wk\" id = point_%1><p>第%1题</p>"
                    "<input name=\"answer_%1\" type=\"radio\" value=\"A\" />"
                    "<input name=\"answer_%1\" type=\"radio\" value=\"B\" /></div>")
                    .arg(n);
        if (n == 1)
            body += QStringLiteral("<script>korvaniQuestions.current();</script>");
    }
    LoadPage(&view_, body);
    view_.runScript(QStringLiteral("korvaniQuestions.pin(1)"));
    int reached = 1;
    for (int step = 0; step < 4; ++step)
        reached = view_.evaluate(QStringLiteral("korvaniQuestions.move(1)")).toInt();
    EXPECT_EQ(reached, 5);
    // A choice lands on the current question's own options only.
    EXPECT_EQ(view_.evaluate(QStringLiteral("korvaniQuestions.choose('B')")).toInt(), 5);
    EXPECT_EQ(
        view_
            .evaluate(QStringLiteral("Array.prototype.map.call(document.querySelectorAll('input'),"
                                     "function(e){return e.checked?e.name+e.value:'';}).join('')"))
            .toString(),
        QStringLiteral("answer_5B"));
}

TEST_F(Engine, ExamPageRecordsTheAnswer) {
    LoadExamPage(&view_, QStringLiteral("<input onclick=selectAnswer(this) name=\"answer_5\" "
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

// A tall page with anchors point_1 to point_40, as practice pages anchor their questions.
QString anchoredBody() {
    QString body;
    for (int n = 1; n <= 40; ++n)
        body +=
            QStringLiteral("<div id = point_%1></div><p style=\"height:200px\">第%1题</p>").arg(n);
    return body + QStringLiteral(
                      "<a id=\"away\" href=\"other.html\">别处</a>"
                      "<div id=\"answer\" value=\"right\"></div>");
}

QString jump(int n) {
    return QStringLiteral("function showpoint(){document.location.href = '#point_%1';}showpoint();")
        .arg(n);
}

// Jumps scroll within the page whatever the base address is: even one whose path holds the
// action verbs, or characters a URL must encode.
TEST_F(Engine, JumpsScrollWithinThePageWhateverItsBaseAddress) {
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("notes stat 笔记/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    view_.loadDocument(PageBytes(PageDocument(anchoredBody(), folder, PageVariant::Ordinary)));
    const QUrl page = view_.url();

    const auto top = [&](int n) {
        return view_
            .evaluate(
                QStringLiteral("document.getElementById('point_%1').getBoundingClientRect().top")
                    .arg(n))
            .toDouble();
    };
    view_.runScript(jump(30));
    ASSERT_TRUE(waitFor([&] { return scrolled() > 0; }));
    EXPECT_NEAR(top(30), 0.0, 1.0);
    const int at30 = scrolled();
    view_.runScript(jump(2));
    ASSERT_TRUE(waitFor([&] { return scrolled() < at30; }));
    EXPECT_NEAR(top(2), 0.0, 1.0);
    EXPECT_EQ(view_.url(), page);
    EXPECT_EQ(value("answer"), QStringLiteral("right"));
    EXPECT_TRUE(asked_.isEmpty()) << asked_.join(u' ').toStdString();
}

TEST_F(Engine, NoOtherNavigationLeavesThePage) {
    LoadPage(&view_, anchoredBody());
    const QUrl page = view_.url();
    view_.runScript(jump(30));
    ASSERT_TRUE(waitFor([&] { return scrolled() > 0; }));
    const int at30 = scrolled();

    // No anchor (a written-answer question), a link to another page, the program folder's
    // listing, another site: the page stays as it is.
    view_.runScript(jump(99));
    click("away");
    view_.runScript(QStringLiteral("location.href = 'file://%1';").arg(AppPath()));
    view_.runScript(QStringLiteral("location.href = 'http://127.0.0.1:9/';"));
    view_.runScript(jump(2));  // the last one: the others were all decided before it
    ASSERT_TRUE(waitFor([&] { return scrolled() < at30; }));
    EXPECT_EQ(view_.url(), page);
    EXPECT_EQ(value("answer"), QStringLiteral("right"));
    EXPECT_TRUE(acted_.isEmpty()) << acted_.join(u' ').toStdString();
}

TEST_F(Engine, ALoadReplacedByAnotherEndsBothWaits) {
    int returned = 0;
    QTimer::singleShot(0, &view_, [&] {
        LoadPage(&view_, QStringLiteral("<div id=\"which\" value=\"second\"></div>"));
        ++returned;
    });
    LoadPage(&view_, QStringLiteral("<div id=\"which\" value=\"first\"></div>"));
    ++returned;
    ASSERT_TRUE(waitFor([&] { return returned == 2; }));
    EXPECT_EQ(value("which"), QStringLiteral("second"));
    EXPECT_FALSE(view_.waiting());
}

// A second window opened while the first one's page still loads: both views share the engine's
// renderer, and each wait ends with its own page.
TEST_F(Engine, LoadsOfTwoViewsOverlappingEachEndWithTheirOwnPage) {
    const auto body = [](const char* which) {
        QString text;
        while (text.size() * 3 < 3'000'000)
            text += QStringLiteral("<p>青霉素类与细菌青霉素结合蛋白结合，抑制转肽酶。</p>");
        return text +
               QStringLiteral("<div id=\"which\" value=\"%1\"></div>").arg(QLatin1String(which));
    };
    WebBrowserView other;
    other.resize(900, 700);
    int returned = 0;
    QTimer::singleShot(0, &other, [&] {
        LoadPage(&other, body("second"));
        ++returned;
    });
    LoadPage(&view_, body("first"));
    ++returned;
    ASSERT_TRUE(waitFor([&] { return returned == 2; }));
    EXPECT_EQ(value("which"), QStringLiteral("first"));
    EXPECT_EQ(other.attribute(QStringLiteral("which"), QStringLiteral("value")),
              QStringLiteral("second"));
}

// Bank markup is not the program's own: it may show pictures of the program folder, and read
// nothing else from disk or network.
TEST_F(Engine, APageReadsNoFileByRequestFetchOrFrame) {
    QTemporaryDir elsewhere;
    const QByteArray secret = "机密：候选人的笔记";
    WriteFile(elsewhere.filePath(QStringLiteral("secret.txt")), secret);
    const QString inFolder = QStringLiteral("secret-%1.txt").arg(getpid());
    WriteFile(AppPath() + inFolder, secret);
    const QString outside =
        QUrl::fromLocalFile(elsewhere.filePath(QStringLiteral("secret.txt"))).toString();

    for (const QString& target : {outside, inFolder}) {
        SCOPED_TRACE(target.toStdString());
        LoadPage(&view_, QStringLiteral(
                             "<div id=\"out\"></div><script>var out=document.getElementById('out');"
                             "try{var x=new XMLHttpRequest();x.open('GET','%1',false);x.send();"
                             "out.setAttribute('xhr','read:'+x.responseText);}"
                             "catch(e){out.setAttribute('xhr','refused');}"
                             "fetch('%1').then(function(r){return r.text();})"
                             ".then(function(t){out.setAttribute('fetch','read:'+t);})"
                             ".catch(function(){out.setAttribute('fetch','refused');});"
                             "</script><iframe id=\"frame\" src=\"%1\"></iframe>"
                             "<img id=\"pic\" src=\"%1\">")
                             .arg(target));
        ASSERT_TRUE(waitFor([&] {
            return !view_.attribute(QStringLiteral("out"), QStringLiteral("fetch")).isEmpty();
        }));
        EXPECT_EQ(view_.attribute(QStringLiteral("out"), QStringLiteral("xhr")),
                  QStringLiteral("refused"));
        EXPECT_EQ(view_.attribute(QStringLiteral("out"), QStringLiteral("fetch")),
                  QStringLiteral("refused"));
        const QString frame =
            view_
                .evaluate(QStringLiteral(
                    "(function(){try{return document.getElementById('frame').contentDocument."
                    "documentElement.outerHTML;}catch(e){return 'refused';}})()"))
                .toString();
        EXPECT_FALSE(frame.contains(QString::fromUtf8(secret))) << frame.toStdString();
    }
    QFile::remove(AppPath() + inFolder);
}

// Nor does a page reach the network by channels that no request shows: peer connections (also
// from a frame of its own), sockets, or connections prepared ahead.
TEST_F(Engine, APageOpensNoConnectionPastTheRequestGuard) {
    QTcpServer tcp;
    ASSERT_TRUE(tcp.listen(QHostAddress::LocalHost));
    QUdpSocket udp;
    ASSERT_TRUE(udp.bind(QHostAddress::LocalHost));
    const QString peer = QStringLiteral(
        "var pc=new (%1)({iceServers:[{urls:'%2'%3}]});pc.createDataChannel('d');"
        "pc.createOffer().then(function(o){return pc.setLocalDescription(o);});");
    const QString turn = QStringLiteral(",username:'u',credential:'p'");
    const QString tcpPort = QString::number(tcp.serverPort());
    const QString udpPort = QString::number(udp.localPort());
    const struct {
        const char* channel;
        QString markup;
    } channels[] = {
        {"a TURN server over TCP",
         QStringLiteral("<script>%1</script>")
             .arg(peer.arg(
                 QStringLiteral("window.RTCPeerConnection||window.webkitRTCPeerConnection"),
                 QStringLiteral("turn:127.0.0.1:%1?transport=tcp").arg(tcpPort), turn))},
        {"a STUN server over UDP",
         QStringLiteral("<script>%1</script>")
             .arg(peer.arg(QStringLiteral("window.RTCPeerConnection"),
                           QStringLiteral("stun:127.0.0.1:%1").arg(udpPort), QString()))},
        {"a peer connection of a frame",
         QStringLiteral("<iframe id=\"f\"></iframe><script>var w=document.getElementById('f')"
                        ".contentWindow;%1</script>")
             .arg(peer.arg(QStringLiteral("w.RTCPeerConnection"),
                           QStringLiteral("turn:127.0.0.1:%1?transport=tcp").arg(tcpPort), turn))},
        {"a web socket",
         QStringLiteral("<script>new WebSocket('ws://127.0.0.1:%1/');</script>").arg(tcpPort)},
        {"a preconnection",
         QStringLiteral("<link rel=\"preconnect\" href=\"http://127.0.0.1:%1/\">").arg(tcpPort)},
    };
    for (const auto& c : channels) {
        SCOPED_TRACE(c.channel);
        LoadPage(&view_, QStringLiteral("<p>青霉素</p>") + c.markup);
        waitFor([&] { return tcp.hasPendingConnections() || udp.hasPendingDatagrams(); }, 1500);
        EXPECT_FALSE(tcp.hasPendingConnections());
        EXPECT_FALSE(udp.hasPendingDatagrams());
        while (tcp.hasPendingConnections())
            delete tcp.nextPendingConnection();
        while (udp.hasPendingDatagrams())
            udp.receiveDatagram();
    }
}

// Han characters without a language of their own take their Simplified Chinese forms: the same
// pixels as text marked zh-CN, not those of text marked Japanese.
TEST_F(Engine, HanCharactersTakeTheirSimplifiedChineseForms) {
    QString body;
    const char* langs[] = {"", " lang=zh-CN", " lang=ja"};
    for (int i = 0; i < 3; ++i)
        body += QStringLiteral(
                    "<div%1 style=\"position:absolute;left:0;top:%2px;width:480px;"
                    "height:90px;font-size:64px;line-height:90px;background:white\">"
                    "骨直角次写述：</div>")
                    .arg(QLatin1String(langs[i]))
                    .arg(i * 100);
    view_.show();
    LoadPage(&view_, body);
    const auto row = [&](const QImage& shot, int i) {
        return shot.copy(QRect(0, i * 100, 480, 90)).convertToFormat(QImage::Format_RGB32);
    };
    // Painted once every row shows ink.
    const auto inked = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    QImage shot;
    ASSERT_TRUE(waitFor([&] {
        shot = view_.grab().toImage();
        return inked(row(shot, 0)) && inked(row(shot, 1)) && inked(row(shot, 2));
    }));
    EXPECT_EQ(row(shot, 0), row(shot, 1));
    EXPECT_NE(row(shot, 0), row(shot, 2));
}

}  // namespace
