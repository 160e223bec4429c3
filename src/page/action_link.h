#pragma once

#include <QString>

#include <optional>

// The page's requests to its host window arrive as navigations to pseudo-URLs:
// "http://ctfk" + id (favourite), "http://ctsc" + id (error feedback), "http://note" + id,
// "http://stat" + number + "_" + id (a practice answer) and "http://scbt_" + number (an exam
// answer). The view reports them with a slash added. Beside those, the program's own script raises
// "http://kvlog" + id for an answer on a collection page, whose markup reports none, so that it is
// logged like the others.
enum class LinkHost { Practice, Collection, Exam };
enum class LinkVerb { Favourite, Feedback, Note, Answer, ExamAnswer, CollectionAnswer };

struct ActionLink {
    LinkVerb verb;
    QString payload;  // the text after the prefix, without the URL's last character
    QString number;   // Answer: the question's number (the payload before "_")
    QString id;       // Answer: the question id (after "_"); otherwise the payload
};

// Whether `url` is an action for this host, and which. The verbs are searched anywhere in the URL,
// in the order favourite, feedback, note, then answer (practice only) or the collection's logged
// answer (collection only); the exam host knows only its answer link.
std::optional<ActionLink> ParseActionLink(const QString& url, LinkHost host);
