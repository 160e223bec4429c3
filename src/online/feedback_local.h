#pragma once

#include "feedback_remote.h"

#include <array>
#include <optional>

namespace kv {
class Database;
}

// The columns of the feedback categories, in the order of the form and of FeedbackReport::flags.
inline constexpr std::array<const char*, 10> kFeedbackColumns = {
    "image_not_show", "not_in_outline",  "not_in_subject",   "old_problem",      "error_word",
    "train_not_stem", "train_not_image", "train_not_answer", "train_error_word", "repeat_problem"};

// The report kept in the bank (TBL_ERROR_FEEDBACK) on a question reported from a section of
// `sectionKind`: its flags, note and context; nothing unless exactly one row holds it.
std::optional<FeedbackReport> LoadLocalFeedback(kv::Database& db, qint64 questionId,
                                                int sectionKind);

// Keeps the report in the bank: the one row of its LEVEL_ID and LEVEL_TYPE is updated; without
// such a row (or with several, which only an older bank can hold) a row is added.
void SaveLocalFeedback(kv::Database& db, const FeedbackReport& report);
