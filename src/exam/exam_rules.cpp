#include "exam_rules.h"

#include "answer_log.h"
#include "database.h"
#include "logging.h"

#include <algorithm>
#include <limits>
#include <span>

namespace {

constexpr int kParts = 4;

// The exam code of the answerable items of parts 1 to 4.
constexpr int kItemCodes[kParts + 1] = {0, 1, 98, 93, 97};

int countOf(kv::Database& db, const QString& sql) {
    return db.scalar(sql).toInt();
}

const char kNoticeLead[] =
    "提示：进入此部分后不能修改上一部分已答题目；本部分在答题过程中不能回退。\r";

// A notice shown once per paper when a move crosses the end of `lastPart` forwards.
struct Notice {
    int lastPart;
    int firstDone, lastDone;  // the parts that must have no unanswered item
    bool needsItems;          // shown only when the part after `lastPart` has items
    bool NoticeFlags::*shown;
    const char* text;  // after the lead
};

const Notice kNotices[] = {
    {1, 1, 1, false, &NoticeFlags::part2Shown,
     "共用备选答案（每个提问有1个得分点）：以下每\r道考题有2-5个提问，每道考题从五个共用备选答\r"
     "案中选择一个最佳答案。"},
    {2, 2, 2, true, &NoticeFlags::part3Shown,
     "共用题干单选题：（每个提问有1个得分点）：以下每道考题有2~6个提问，每个提问有五个备选答案，"
     "请选择一个最佳答案。"},
    {3, 2, 3, true, &NoticeFlags::part4Shown,
     "案例分析题：请从11个案例中任选8个案例作答。每个案例至少有3个提问，每个提问有6~12个备选答案，"
     "其中正确答案有1个或几个，每选择一个正确答案得1个得分点，每选择一个错误答案扣1个得分点，扣至本"
     "提问得分点为0！"},
};

// How the navigator places an exam part, by its SUBJECT_TYPE_ID.
struct NavigatorPart {
    qint64 subjectTypeId;
    int itemCode;     // the part's buttons are its items of this code …
    int maxButtons;   // … up to this many
    int lift;         // added to y before the part is placed
    int headingRise;  // the heading's top above y
};

// The first row also stands for any other SUBJECT_TYPE_ID. Its 20 buttons shrink to the items
// of the paper, so that a small bank's paper gets no button for an item it does not hold.
constexpr int kAll = std::numeric_limits<int>::max();
constexpr NavigatorPart kNavigatorParts[] = {
    {1, 1, 20, 0, 18}, {8, 98, kAll, 0, 18}, {3, 93, kAll, 40, 18}, {7, 97, kAll, 60, 58}};

// A value by the number of buttons c of a part, for c from `first` to `last`.
struct Step {
    int first, last, value;
};
constexpr Step kOffsets[] = {{71, 80, -38}, {61, 70, -33}, {51, 60, -21}, {41, 50, -12},
                             {31, 40, 0},   {21, 30, 8},   {11, 20, 14}};
constexpr int kOtherOffset = 24;
constexpr Step kAdvances[] = {{60, 79, 900}, {50, 59, 800}, {40, 49, 240}, {30, 39, 220},
                              {20, 29, 200}, {10, 19, 120}, {0, 9, 40}};
constexpr int kOtherAdvance = 0;
constexpr int kHeadingGap = 10;  // between the last row of buttons and the next heading

int lookUp(std::span<const Step> steps, int c, int other) {
    const auto step = std::find_if(steps.begin(), steps.end(),
                                   [c](const Step& s) { return s.first <= c && c <= s.last; });
    return step == steps.end() ? other : step->value;
}

const NavigatorPart& navigatorPart(qint64 subjectTypeId) {
    const auto part = std::find_if(
        std::begin(kNavigatorParts), std::end(kNavigatorParts),
        [subjectTypeId](const NavigatorPart& p) { return p.subjectTypeId == subjectTypeId; });
    return part == std::end(kNavigatorParts) ? kNavigatorParts[0] : *part;
}

}  // namespace

int PartOfPage(const PartCounts& counts, int page) {
    for (int p = 1; p < kParts; ++p)
        if (page <= counts.E[p])
            return p;
    return kParts;
}

PartCounts CountParts(kv::Database& db) {
    PartCounts counts;
    for (int p = 1; p <= kParts; ++p) {
        counts.U[p] = countOf(db, QStringLiteral("select count(*) from ICOM_Person_Machine where "
                                                 "IF_TRUE = 0 and LEVEL_TYPE = %1")
                                      .arg(kItemCodes[p]));
        counts.E[p] = counts.E[p - 1] +
                      countOf(db, QStringLiteral("select count(*) from ICOM_Person_Machine where "
                                                 "LEVEL_TYPE = %1")
                                      .arg(kItemCodes[p]));
    }
    return counts;
}

MoveDecision DecideMove(const PartCounts& counts, int a, int b, NoticeFlags& flags) {
    MoveDecision decision;
    // Only the part being left is examined; moves inside a part are never refused.
    const int left = PartOfPage(counts, a);
    if (counts.U[left] > 0 && PartOfPage(counts, b) != left)
        decision.refused = true;
    for (const Notice& n : kNotices) {
        const int end = counts.E[n.lastPart];
        const bool done = std::ranges::all_of(
            std::span(counts.U).subspan(n.firstDone, n.lastDone - n.firstDone + 1),
            [](int unanswered) { return unanswered == 0; });
        if (a <= end && end < b && done && (!n.needsItems || counts.E[n.lastPart + 1] > end) &&
            !(flags.*n.shown)) {
            flags.*n.shown = true;
            decision.notices.append(QString::fromUtf8(kNoticeLead) + QString::fromUtf8(n.text));
        }
    }
    return decision;
}

QString RefusedMoveMessage() {
    return QStringLiteral("请答完您所答的题型，才允许答下一个题型");
}

NavigatorLayout ExamNavigatorLayout(kv::Database& db) {
    NavigatorLayout layout;
    kv::Query config = db.prepare(QStringLiteral("select * from problem_type_config"));
    int y = 80;
    int t = 0;
    int bottom = 0;  // of the buttons placed so far
    while (config.next()) {
        const qint64 subjectTypeId = config.integer("SUBJECT_TYPE_ID");
        const NavigatorPart& part = navigatorPart(subjectTypeId);
        const int c = std::min(
            part.maxButtons,
            countOf(db,
                    QStringLiteral("select count(*) from ICOM_Person_Machine where level_type =%1 ")
                        .arg(part.itemCode)));
        y += part.lift;
        // The advance table leaves some counts (19 items: four rows) too little room: a heading
        // never covers the buttons above it.
        y = std::max(y, bottom + kHeadingGap + part.headingRise);
        layout.headings.append(
            {config.text("SUBJECT_TYPE_TITLE"), QRect(20, y - part.headingRise, 100, 30)});
        const int w = lookUp(kOffsets, c, kOtherOffset);
        for (int k = 1; k <= c; ++k) {
            const int n = t + k;
            // Six buttons to a row: row (k - 1) div 6, k div 6 less one for the sixth.
            const int r = (k - 1) / 6;
            layout.buttons.append(
                {n,
                 db.scalar(QStringLiteral("select serino from ICOM_Person_Machine where "
                                          "level_type<>3 and level_type<>7 and level_type<>8  "
                                          "and lsid=%1")
                               .arg(n))
                     .toString(),
                 QRect((k - 1) % 6 * 34 + 14, y + w + r * (c + w), 30, 28)});
            bottom = std::max(bottom, layout.buttons.last().geometry.bottom());
        }
        y += lookUp(kAdvances, c, kOtherAdvance);
        t += c;
    }
    return layout;
}

int ExamItemCount(kv::Database& db) {
    return countOf(db, QStringLiteral("select count(*) from ICOM_Person_Machine where level_type "
                                      "<>3 and level_type <>7  and level_type <>8"));
}

int AnsweredCount(kv::Database& db) {
    return countOf(
        db, QStringLiteral("select count(*) from ICOM_Person_Machine where IF_TRUE in (1,2)"));
}

int RecordAnswer(kv::Database& db, int lsid, const QString& judgment, const QString& answer) {
    const int mark = judgment == QLatin1String("right")   ? 1
                     : judgment == QLatin1String("error") ? 2
                                                          : 0;
    db.execute(QStringLiteral("update ICOM_Person_Machine set IF_TRUE=?,USER_ANSWER=? where "
                              "LEVEL_TYPE<>3 and LEVEL_TYPE<>7 and LEVEL_TYPE<>8 and LSID=%1")
                   .arg(lsid),
               {mark, answer.toUpper()});
    return mark;
}

void LogExamAnswer(kv::Database& db, int lsid, bool right) {
    try {
        kv::Query item = db.prepare(
            QStringLiteral("select LEVEL_ID, TREE_ID from ICOM_Person_Machine where LEVEL_TYPE "
                           "in (1,98,93,97) and LSID=%1")
                .arg(lsid));
        if (!item.next())
            return;
        const qint64 tree = item.integer("TREE_ID");
        LogAnswer(db, {item.integer("LEVEL_ID"), SectionKindOfTree(db, tree), tree, right,
                       AnswerPlace::Exam, QDateTime::currentDateTime()});
    } catch (const kv::DbError& e) {
        // The answer stands in the paper; only the log misses it.
        qCWarning(lcExam) << "exam answer not logged:" << e.message();
    }
}
