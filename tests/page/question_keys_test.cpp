/*
 * Checks CommandForKey, which turns a key and its modifiers into a KeyCommand for the practice,
 * exam or reading window, and the page zoom. NextZoom gives the next factor up or down within 0.5
 * to 2.0, and PageZoom keeps its factor in a settings file so that a later object reading the same
 * file starts from it.
 */
#include "question_keys.h"
#include "page_zoom.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(QuestionKeys, EachWindowMapsItsKeys) {
    // Short names keep one case per line; a value-initialised KeyCommand ({}) is what a key that
    // does nothing must give.
    constexpr auto P = KeyWindow::Practice;
    constexpr auto E = KeyWindow::Exam;
    constexpr auto none = Qt::NoModifier;
    constexpr auto shift = Qt::ShiftModifier;
    constexpr auto ctrl = Qt::ControlModifier;
    // Practice takes the letters A to E and Exam the digits 1 to 5 for the same choices; Ctrl or
    // Alt turns a letter into no answer, and the reading window keeps only help and zoom.
    const struct {
        KeyWindow window;
        int key;
        Qt::KeyboardModifiers modifiers;
        KeyCommand command;
    } cases[] = {
        {P, Qt::Key_A, none, {KeyAction::Choose, 'A'}},
        {P, Qt::Key_E, shift, {KeyAction::Choose, 'E'}},
        {E, Qt::Key_1, none, {KeyAction::Choose, 'A'}},
        {E, Qt::Key_5, Qt::KeypadModifier, {KeyAction::Choose, 'E'}},
        {P, Qt::Key_6, none, {}},
        {P, Qt::Key_G, none, {}},
        {P, Qt::Key_A, ctrl, {}},  // Ctrl+A is not an answer
        {P, Qt::Key_A, Qt::AltModifier, {}},
        {P, Qt::Key_Down, none, {KeyAction::Next}},
        {P, Qt::Key_J, none, {KeyAction::Next}},
        {P, Qt::Key_Up, none, {KeyAction::Previous}},
        {P, Qt::Key_K, none, {KeyAction::Previous}},
        {P, Qt::Key_Left, none, {}},
        {E, Qt::Key_Right, none, {KeyAction::Next}},
        {E, Qt::Key_Left, none, {KeyAction::Previous}},
        {E, Qt::Key_Down, none, {}},
        {E, Qt::Key_J, none, {}},
        {P, Qt::Key_S, none, {KeyAction::ShowAnswer}},
        {P, Qt::Key_Return, none, {KeyAction::Check}},
        {P, Qt::Key_F, none, {KeyAction::Favourite}},
        {P, Qt::Key_N, none, {KeyAction::Note}},
        {E, Qt::Key_F, none, {KeyAction::Flag}},
        {E, Qt::Key_S, none, {}},
        {E, Qt::Key_N, none, {}},
        {E, Qt::Key_Return, none, {}},
        {E, Qt::Key_Return, ctrl, {KeyAction::HandIn}},
        {E, Qt::Key_Enter, ctrl | Qt::KeypadModifier, {KeyAction::HandIn}},
        {P, Qt::Key_Return, ctrl, {}},
        {P, Qt::Key_F1, none, {KeyAction::Help}},
        {E, Qt::Key_Question, shift, {KeyAction::Help}},
        {P, Qt::Key_Equal, ctrl, {KeyAction::ZoomIn}},
        {E, Qt::Key_Plus, ctrl | shift, {KeyAction::ZoomIn}},
        {P, Qt::Key_Minus, ctrl, {KeyAction::ZoomOut}},
        {E, Qt::Key_0, ctrl, {KeyAction::ZoomReset}},
        {P, Qt::Key_Equal, none, {}},
        {KeyWindow::Reading, Qt::Key_A, none, {}},
        {KeyWindow::Reading, Qt::Key_F, none, {}},
        {KeyWindow::Reading, Qt::Key_Down, none, {}},
        {KeyWindow::Reading, Qt::Key_F1, none, {KeyAction::Help}},
        {KeyWindow::Reading, Qt::Key_Minus, ctrl, {KeyAction::ZoomOut}},
    };
    for (const auto& c : cases) {
        const KeyCommand got = CommandForKey(c.window, c.key, c.modifiers);
        // The key is printed in hex, the form Qt::Key values take.
        EXPECT_EQ(got, c.command) << "window " << int(c.window) << " key " << std::hex << c.key
                                  << " modifiers " << c.modifiers.toInt() << ": action "
                                  << int(got.action);
    }
}

TEST(PageZoom, StepsBetweenHalfAndDoubleAndIsKeptForTheUser) {
    // The rows show levels rather than a fixed step: 0.5 rises to 0.67, a factor between levels
    // such as 1.05 moves to the next level either way, and the limits stay put.
    const struct {
        qreal from;
        int direction;
        qreal to;
    } steps[] = {{1.0, 1, 1.1},  {1.0, -1, 0.9}, {2.0, 1, 2.0},   {0.5, -1, 0.5},
                 {0.5, 1, 0.67}, {1.05, 1, 1.1}, {1.05, -1, 1.0}, {1.75, 1, 2.0}};
    for (const auto& s : steps)
        EXPECT_DOUBLE_EQ(NextZoom(s.from, s.direction), s.to) << s.from << " by " << s.direction;

    QTemporaryDir home;
    // The korvani subfolder does not exist yet, and the factor must still be saved there for the
    // rereads to see it.
    const QString file = home.filePath(QStringLiteral("korvani/korvani.conf"));
    {
        // The block ends this object's life before the file is read again, so the reread checks
        // what was saved.
        PageZoom zoom(file);
        EXPECT_DOUBLE_EQ(zoom.factor(), 1.0);
        zoom.zoomIn();
        zoom.zoomIn();
        // Two steps up from 1.0 pass through 1.1 to 1.25.
        EXPECT_DOUBLE_EQ(zoom.factor(), 1.25);
    }
    EXPECT_DOUBLE_EQ(PageZoom(file).factor(), 1.25);
    // A reset on a temporary object is saved too: the next fresh object reads 1.0.
    PageZoom(file).reset();
    EXPECT_DOUBLE_EQ(PageZoom(file).factor(), 1.0);
}

}  // namespace
