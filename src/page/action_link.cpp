/*
 * Turns the pseudo-URLs a page navigates to into actions. ParseActionLink picks the verbs that
 * apply to the host and make cuts the payload out of the URL.
 */
#include "action_link.h"

#include <array>

namespace {

struct Verb {
    const char* word;
    LinkVerb verb;
    qsizetype prefix;  // "http://" + the verb
};

constexpr std::array<Verb, 4> kPageVerbs{{{"ctfk", LinkVerb::Favourite, 11},
                                          {"ctsc", LinkVerb::Feedback, 11},
                                          {"note", LinkVerb::Note, 11},
                                          {"stat", LinkVerb::Answer, 11}}};
constexpr Verb kExamVerb{"scbt", LinkVerb::ExamAnswer, 12};
constexpr Verb kCollectionAnswerVerb{"kvlog", LinkVerb::CollectionAnswer, 12};

ActionLink make(const QString& url, const Verb& v) {
    ActionLink link{v.verb, url.mid(v.prefix, url.size() - v.prefix - 1), {}, {}};
    if (v.verb == LinkVerb::Answer) {
        const qsizetype sep = link.payload.indexOf(QLatin1Char('_'));
        link.number = sep < 0 ? link.payload : link.payload.left(sep);
        link.id = sep < 0 ? QString() : link.payload.mid(sep + 1);
    } else {
        link.id = link.payload;
    }
    return link;
}

}  // namespace

std::optional<ActionLink> ParseActionLink(const QString& url, LinkHost host) {
    if (host == LinkHost::Exam) {
        if (!url.contains(QLatin1String(kExamVerb.word)))
            return std::nullopt;
        return make(url, kExamVerb);
    }
    for (const Verb& v : kPageVerbs) {
        // Answer is the array's last entry, so outside practice breaking here only skips it.
        if (v.verb == LinkVerb::Answer && host != LinkHost::Practice)
            break;
        if (url.contains(QLatin1String(v.word)))
            return make(url, v);
    }
    if (host == LinkHost::Collection && url.contains(QLatin1String(kCollectionAnswerVerb.word)))
        return make(url, kCollectionAnswerVerb);
    return std::nullopt;
}
