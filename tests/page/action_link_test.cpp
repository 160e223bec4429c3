#include "action_link.h"

#include <gtest/gtest.h>

namespace {

TEST(ActionLink, RecognitionAndPayload) {
    using V = LinkVerb;
    const struct {
        const char* url;
        LinkHost host;
        std::optional<V> verb;
        const char* payload;
        const char* number;  // answer links only
        const char* id;
    } cases[] = {
        {"http://ctfk123/", LinkHost::Practice, V::Favourite, "123", "", "123"},
        {"http://ctsc45/", LinkHost::Collection, V::Feedback, "45", "", "45"},
        {"http://note7/", LinkHost::Collection, V::Note, "7", "", "7"},
        {"http://stat12_3456/", LinkHost::Practice, V::Answer, "12_3456", "12", "3456"},
        // Answer links belong to the practice window only.
        {"http://stat12_3456/", LinkHost::Collection, std::nullopt, "", "", ""},
        // Without the slash the view adds, the last digit is lost, as the rule says.
        {"http://ctfk123", LinkHost::Practice, V::Favourite, "12", "", "12"},
        // The verbs are searched anywhere, in order: a longer host holding one is an action.
        {"http://www.notebook.com/", LinkHost::Collection, V::Note, "notebook.com", "",
         "notebook.com"},
        {"http://example.com/status/", LinkHost::Practice, V::Answer, "ple.com/status",
         "ple.com/status", ""},
        {"http://note1ctfk2/", LinkHost::Practice, V::Favourite, "1ctfk2", "", "1ctfk2"},
        // Case matters.
        {"http://CTFK5/", LinkHost::Practice, std::nullopt, "", "", ""},
        // The page's own load is not an action.
        {"kvpage://page/1/1", LinkHost::Practice, std::nullopt, "", "", ""},
        {"about:blank", LinkHost::Collection, std::nullopt, "", "", ""},
        // The exam window knows only its answer link.
        {"http://scbt_21/", LinkHost::Exam, V::ExamAnswer, "21", "", "21"},
        {"http://ctfk5/", LinkHost::Exam, std::nullopt, "", "", ""},
        {"http://scbt_21/", LinkHost::Practice, std::nullopt, "", "", ""},
        // A collection page's answer, reported by the program's script, for the collection only.
        {"http://kvlog301/", LinkHost::Collection, V::CollectionAnswer, "301", "", "301"},
        {"http://kvlog301/", LinkHost::Practice, std::nullopt, "", "", ""},
        {"http://kvlog301/", LinkHost::Exam, std::nullopt, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto link = ParseActionLink(QString::fromLatin1(c.url), c.host);
        ASSERT_EQ(link.has_value(), c.verb.has_value());
        if (!link)
            continue;
        EXPECT_EQ(link->verb, *c.verb);
        EXPECT_EQ(link->payload, QString::fromLatin1(c.payload));
        EXPECT_EQ(link->id, QString::fromLatin1(c.id));
        EXPECT_EQ(link->number, QString::fromLatin1(c.number));
    }
}

}  // namespace
