/*
 * Helpers for the exam screen that touch no database or widget. They tally answered, unanswered
 * and flagged items and find the first unanswered one, preferring the current part. They filter
 * review lists, sort them and step through them. They format the clock and find which warning
 * times a tick has passed.
 */
#include "exam_aids.h"

#include <algorithm>

namespace {

// Kept in falling order, and WarningsPassed reports them in this order.
constexpr int kWarningMinutes[] = {30, 10, 5};

}  // namespace

PaperTally TallyPaper(const ItemMarkList& marks, const QSet<int>& flags, const PartCounts& parts,
                      int currentPage) {
    PaperTally tally;
    int firstInPart = 0;
    const int part = PartOfPage(parts, currentPage);
    // Marks 1 and 2 count as answered; any other mark counts as unanswered.
    for (const auto& [lsid, mark] : marks) {
        if (mark == 1 || mark == 2) {
            ++tally.answered;
            continue;
        }
        ++tally.unanswered;
        if (!tally.firstUnanswered)
            tally.firstUnanswered = lsid;
        // 0 stands for "none found yet". If the current page is in part 2 and items 3 (part 1) and
        // 12 (part 2) are unanswered, the result is 12.
        if (!firstInPart && PartOfPage(parts, lsid) == part)
            firstInPart = lsid;
    }
    if (firstInPart)
        tally.firstUnanswered = firstInPart;
    // Only flags on items present in marks are counted.
    for (const auto& item : marks)
        tally.flagged += flags.contains(item.first);
    return tally;
}

QString HandInCheckText(const PaperTally& t) {
    return QStringLiteral("已答 %1 题，未答 %2 题，标记 %3 题。确定交卷吗？")
        .arg(t.answered)
        .arg(t.unanswered)
        .arg(t.flagged);
}

QString GoToUnansweredText() {
    return QStringLiteral("转到第一道未答题");
}

QString ReviewFilterTitle(ReviewFilter filter) {
    switch (filter) {
        case ReviewFilter::All:
            return QStringLiteral("全部");
        case ReviewFilter::Wrong:
            return QStringLiteral("错题");
        case ReviewFilter::Unanswered:
            return QStringLiteral("未答");
        case ReviewFilter::Flagged:
            return QStringLiteral("标记");
    }
    return {};
}

QList<int> ReviewItems(ReviewFilter filter, const ItemMarkList& marks, const QSet<int>& flags) {
    QList<int> items;
    for (const auto& [lsid, mark] : marks) {
        const bool in = filter == ReviewFilter::All ||
                        (filter == ReviewFilter::Wrong && mark == 2) ||
                        (filter == ReviewFilter::Unanswered && mark != 1 && mark != 2) ||
                        (filter == ReviewFilter::Flagged && flags.contains(lsid));
        if (in)
            items << lsid;
    }
    // Sorted ascending, as the binary searches in StepThrough need.
    std::sort(items.begin(), items.end());
    return items;
}

// Items must be sorted. With {2,5,9}: from 5, step 1 gives 9 and step 2 gives 0 (past the end);
// step −1 gives 2. From 6, which is not in the list, step −1 gives 5.
int StepThrough(const QList<int>& items, int current, int step) {
    if (step > 0) {
        const auto after = std::upper_bound(items.begin(), items.end(), current);
        const auto target = after + (step - 1);
        return target < items.end() ? *target : 0;
    }
    const auto from = std::lower_bound(items.begin(), items.end(), current);
    const auto offset = from - items.begin() + step;
    return offset >= 0 ? items[offset] : 0;
}

ClockFace ClockFaceOf(int secondsLeft) {
    const int s = std::max(secondsLeft, 0);
    // Bounds are inclusive: 300 s is Under5 and 301 s is Under10; negative input counts as 0.
    const TimeStage stage = s <= 5 * 60    ? TimeStage::Under5
                            : s <= 10 * 60 ? TimeStage::Under10
                            : s <= 30 * 60 ? TimeStage::Under30
                                           : TimeStage::Plenty;
    if (stage == TimeStage::Under5)
        return {QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0')), stage};
    // Otherwise it shows whole minutes rounded up: 601 s gives "11" and 600 s gives "10".
    return {QString::number((s + 59) / 60), stage};
}

QList<int> WarningsPassed(int before, int after) {
    QList<int> passed;
    // A warning is passed when the tick crosses its mark: 1805 → 1795 gives [30], and a jump from
    // 1900 to 200 gives [30, 10, 5].
    for (int minutes : kWarningMinutes)
        if (before > minutes * 60 && after <= minutes * 60)
            passed << minutes;
    return passed;
}

QString TimeWarningText(int minutes) {
    return QStringLiteral("考试时间还剩 %1 分钟，请注意掌握答题时间。").arg(minutes);
}
