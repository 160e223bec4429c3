#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace kv {
class Database;
}

// What the exam window needs of the paper besides its pages: the part rules, the navigator's
// layout and the recording of answers. Page n of the paper is its answerable item with lsid n.

// The last page (E) and the number of unanswered items (U) of each exam part, parts 1 to 4:
// E[1] counts the single-answer items, E[2] adds the matching items, E[3] the items under
// one-answer stems and E[4] those under cases.
struct PartCounts {
    int E[5] = {};  // E[1] … E[4]; E[0] unused
    int U[5] = {};
};
PartCounts CountParts(kv::Database& db);
// The exam part (1 to 4) of a page, (E[p-1], E[p]]. Part 1 is open below and part 4 above, so
// that an unfinished part 1 is left only forwards and an unfinished part 4 only backwards.
int PartOfPage(const PartCounts& counts, int page);

// The part notices already shown on the current paper; a new paper starts with fresh flags.
struct NoticeFlags {
    bool part2Shown = false;
    bool part3Shown = false;
    bool part4Shown = false;
    bool operator==(const NoticeFlags&) const = default;
};

// A move from page a to page b: whether it is refused, and the notices to show, in order (texts),
// the flags updated for those shown. A move refused still carries the notices its rules called
// for; the window shows them first, then the refusal message.
struct MoveDecision {
    bool refused = false;
    QList<QString> notices;
};
MoveDecision DecideMove(const PartCounts& counts, int a, int b, NoticeFlags& flags);

// The message of a refused move.
QString RefusedMoveMessage();

// The navigator of a paper: one heading per exam part and one button per answerable item.
// Rectangles are in the scroll box's coordinates.
struct NavigatorHeading {
    QString title;
    QRect geometry;
};
struct NavigatorButton {
    int lsid = 0;
    QString caption;  // the item's serino
    QRect geometry;
};
struct NavigatorLayout {
    QList<NavigatorHeading> headings;
    QList<NavigatorButton> buttons;  // in lsid order, 1, 2, 3 …
};
// The single-answer part gets 20 buttons, or one per item when the paper holds fewer.
NavigatorLayout ExamNavigatorLayout(kv::Database& db);

// The number of answerable items of the paper, and of those answered (marked right or wrong).
int ExamItemCount(kv::Database& db);
int AnsweredCount(kv::Database& db);

// Records the candidate's answer on item `lsid`: its mark from the page's judgment ("right" 1,
// "error" 2, anything else 0) and the answer upper-cased. The mark.
int RecordAnswer(kv::Database& db, int lsid, const QString& judgment, const QString& answer);
// Logs a judged answer on item `lsid` among all the candidate's answers, as the question of the
// bank it was drawn from.
void LogExamAnswer(kv::Database& db, int lsid, bool right);
