/*
 * Renders the reported question via QuestionCopy, matching links kept, mixed matching off.
 */
#include "feedback_markup.h"

#include "question_copy.h"

QByteArray FeedbackBody(kv::Database& db, int sectionKind, qint64 questionId) {
    return QuestionCopy(db, sectionKind, questionId,
                        {.matchingLink = true, .mixedMatching = false});
}
