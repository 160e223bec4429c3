#pragma once

#include <QString>
#include <Qt>

// The keys of the windows that show questions: what a key press asks for, by window. Letters and
// digits choose options; moving, showing the answer, favourites, notes, flags and the hand-in have
// their keys; Ctrl with = - 0 sets the text size in every window, and F1 or ? lists the keys.

// Reading: a window whose pages take no answers; only the text size and the help.
enum class KeyWindow { Practice, Exam, Reading };

enum class KeyAction {
    None,
    Choose,  // the option `letter` of the current question
    Next,    // the next question, or page
    Previous,
    ShowAnswer,  // shows or hides the current question's answer
    Check,       // shows the current question's answer, as its button does
    Favourite,   // adds the current question to the favourites, or takes it away
    Note,        // the current question's note
    Flag,        // flags the exam's current item, or takes the flag away
    HandIn,      // 交卷, through its check
    Help,
    ZoomIn,
    ZoomOut,
    ZoomReset,
};

struct KeyCommand {
    KeyAction action = KeyAction::None;
    char letter = 0;  // 'A' … 'E' for Choose
    bool operator==(const KeyCommand&) const = default;
};

KeyCommand CommandForKey(KeyWindow window, int key, Qt::KeyboardModifiers modifiers);

// The window's keys, for the help message.
QString KeysHelpText(KeyWindow window);

// The script that finds the current question of a page and acts on it as the candidate's clicks
// do, installed into every page as window.korvaniQuestions. The current question is the one last
// jumped to or answered; after a scroll of the candidate's own, the first whose top is in view.
extern const char kQuestionScript[];
