#pragma once

#include <QPoint>
#include <QString>
#include <QVector>

// The practice window's navigator: one numbered button per question, six to a row, coloured by
// the answer, and the counters above them.

// Where the rows start and how far apart they are, by the number of questions.
struct NavigatorRows {
    int firstTop;
    int pitch;
};
NavigatorRows NavigatorRowsFor(int count);
// The place of button n (1 … count) in the navigator, and the buttons' side.
QPoint NavigatorButtonPos(int n, int count);
constexpr int kNavigatorButtonSide = 27;
constexpr int kNavigatorPerRow = 6;

enum class AnswerState { Unanswered, Right, Wrong };

class NavigatorState {
public:
    explicit NavigatorState(int count);

    // An answer to question n: "right" turns it green, "error" red, anything else changes
    // nothing; a number without a button is skipped.
    void record(int n, const QString& result);
    AnswerState state(int n) const;
    int count() const { return int(states_.size()); }
    int unanswered() const;

    QString totalText() const;
    QString openText() const;
    QString doneText() const;

private:
    QVector<AnswerState> states_;
};
