/*
 * Maps a key and its modifiers to one command, depending on the kind of window, and supplies the
 * help text that lists those keys, together with the page script that carries the commands out.
 * CommandForKey first handles Ctrl combinations (text size and hand-in), then plain or Shift keys:
 * choosing by letter, help, flag or favourite, and each window's moves. The script keeps track of
 * the current question inside the page, so the window can ask it to choose, press a button or
 * move.
 */
#include "question_keys.h"

namespace {

bool only(Qt::KeyboardModifiers modifiers, Qt::KeyboardModifiers allowed) {
    // The keypad flag is always ignored, so numeric-pad digits and Enter count as their main keys.
    // Example: Ctrl+Shift passes when Ctrl and Shift are allowed, but Ctrl+Alt does not.
    return (modifiers & ~(allowed | Qt::KeypadModifier)) == Qt::NoModifier;
}

}  // namespace

KeyCommand CommandForKey(KeyWindow window, int key, Qt::KeyboardModifiers modifiers) {
    // Ctrl (with Shift, which some layouts need for "+") sets the text size and hands in.
    if (modifiers.testFlag(Qt::ControlModifier) &&
        only(modifiers, Qt::ControlModifier | Qt::ShiftModifier)) {
        switch (key) {
            case Qt::Key_Equal:
            case Qt::Key_Plus:
                return {KeyAction::ZoomIn};
            case Qt::Key_Minus:
                return {KeyAction::ZoomOut};
            case Qt::Key_0:
                return {KeyAction::ZoomReset};
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Outside exams, Ctrl+Enter returns no command rather than falling through to the
                // plain Enter check.
                return {window == KeyWindow::Exam ? KeyAction::HandIn : KeyAction::None};
            default:
                return {};
        }
    }
    // Shift gives "?" and upper-case letters; any other modifier leaves the key to others.
    if (!only(modifiers, Qt::ShiftModifier))
        return {};
    // Reading windows stop here, so letters, digits and moves do nothing in them.
    if (window == KeyWindow::Reading)
        return key == Qt::Key_F1 || key == Qt::Key_Question ? KeyCommand{KeyAction::Help}
                                                            : KeyCommand{};
    if (key >= Qt::Key_A && key <= Qt::Key_E)
        return {KeyAction::Choose, char('A' + (key - Qt::Key_A))};
    if (key >= Qt::Key_1 && key <= Qt::Key_5)
        return {KeyAction::Choose, char('A' + (key - Qt::Key_1))};
    switch (key) {
        case Qt::Key_F1:
        case Qt::Key_Question:
            return {KeyAction::Help};
        case Qt::Key_F:
            return {window == KeyWindow::Exam ? KeyAction::Flag : KeyAction::Favourite};
        default:
            break;
    }
    // Exams end here: only the left and right arrows move, so J, K, S, N and Enter give nothing.
    if (window == KeyWindow::Exam) {
        switch (key) {
            case Qt::Key_Left:
                return {KeyAction::Previous};
            case Qt::Key_Right:
                return {KeyAction::Next};
            default:
                return {};
        }
    }
    // In practice, Enter checks the current question, and J and K mirror the down and up arrows.
    switch (key) {
        case Qt::Key_Down:
        case Qt::Key_J:
            return {KeyAction::Next};
        case Qt::Key_Up:
        case Qt::Key_K:
            return {KeyAction::Previous};
        case Qt::Key_S:
            return {KeyAction::ShowAnswer};
        case Qt::Key_N:
            return {KeyAction::Note};
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return {KeyAction::Check};
        default:
            return {};
    }
}

QString KeysHelpText(KeyWindow window) {
    const QString zoom = QStringLiteral(
        "Ctrl+= / Ctrl+- / Ctrl+0：放大 / 缩小 / 还原字号\r"
        "F1 或 ?：显示本说明");
    // Lines are separated by carriage returns, and the text-size and help lines end every window's
    // list.
    if (window == KeyWindow::Reading)
        return zoom;
    if (window == KeyWindow::Exam)
        return QStringLiteral(
                   "A–E 或 1–5：选择答案\r← / →：上一题 / 下一题\rF：标记本题\r"
                   "Ctrl+Enter：交卷\r") +
               zoom;
    return QStringLiteral(
               "A–E 或 1–5：选择当前题的答案（多选题再按一次取消）\r"
               "↓ / ↑ 或 J / K：下一题 / 上一题\rEnter：核对答案　S：显示或隐藏答案\r"
               "F：收藏本题　N：添加笔记\r") +
           zoom;
}

// Anchors are elements with id point_N, where N is above 0, sorted by N. questionOf
// binary-searches them by document position, so it relies on that numeric order matching the
// page's order. show sets jumped only when the scroll position really changed, so a jump to a
// question already in place leaves no event to swallow. choose stops at the first select in the
// question; otherwise it clicks the first enabled input carrying that letter. Every action returns
// the question's number, or 0 when nothing was done. report skips inputs whose own handler already
// reports.
const char kQuestionScript[] = R"JS((function(){
var pinned=0,jumped=false,list=null;
// Kept once the page is complete; a page still coming in has more questions to come.
function anchors(){if(list)return list;var found=[];var l=document.querySelectorAll('[id^="point_"]');
for(var i=0;i<l.length;i++){var n=parseInt(l[i].id.slice(6),10);if(n>0)found.push({n:n,e:l[i]});}
found.sort(function(a,b){return a.n-b.n;});if(document.readyState==='complete')list=found;return found;}
function indexOf(n){var a=anchors();for(var i=0;i<a.length;i++)if(a[i].n===n)return i;return -1;}
function topInView(e){var t=e.getBoundingClientRect().top;return t>-2&&t<window.innerHeight;}
function follows(a,e){return a===e||(a.compareDocumentPosition(e)&4)!==0;}
function questionOf(e){var a=anchors(),lo=0,hi=a.length-1,n=0;
while(lo<=hi){var m=(lo+hi)>>1;if(follows(a[m].e,e)){n=a[m].n;lo=m+1;}else hi=m-1;}return n;}
function firstInView(){var a=anchors(),above=0;
for(var i=0;i<a.length;i++){if(topInView(a[i].e))return a[i].n;
if(a[i].e.getBoundingClientRect().top<0)above=a[i].n;}return above||(a.length?a[0].n:0);}
function current(){return indexOf(pinned)>=0?pinned:firstInView();}
// The elements of question n, from its anchor up to the next one in the page's order: walked,
// not searched for in the whole page, which holds thousands of them on a long page.
function within(n,selector){var a=anchors(),i=indexOf(n),out=[];
if(i<0){if(!a.length)out=Array.prototype.slice.call(document.querySelectorAll(selector));
return out;}var end=i+1<a.length?a[i+1].e:null;
var w=document.createTreeWalker(document.documentElement,NodeFilter.SHOW_ELEMENT);
for(var e=w.currentNode=a[i].e;e&&e!==end;e=w.nextNode())if(e.matches(selector))out.push(e);
return out;}
// Scrolls a question to the top as a jump does; the scroll event it raises is the jump's.
function show(e){var y=window.scrollY;e.scrollIntoView();jumped=window.scrollY!==y;}
function remember(e){var n=questionOf(e.target);if(n)pinned=n;}
document.addEventListener('click',remember,true);
// An answer on a page whose markup reports none (a collection page) is reported here, once the
// page has judged it, so that every answer is logged.
function report(e){var t=e.target,m=/^(?:answer|problem)_(\d+)$/.exec(t.tagName==='SELECT'?t.id:t.name||'');
if(!m||!window.korvaniRaise)return;var own=t.getAttribute(t.tagName==='SELECT'?'onchange':'onclick')||'';
if(own.indexOf('stat')>=0||own.indexOf('scbt')>=0)return;korvaniRaise('http://kvlog'+m[1]);}
document.addEventListener('click',function(e){if(e.target.tagName==='INPUT')report(e);});
document.addEventListener('change',function(e){if(e.target.tagName==='SELECT')report(e);});
// The candidate's own scroll hands the keys to the first question whose top is in view; the
// scroll of a jump, and the engine's own small corrections, leave them where they are.
window.addEventListener('scroll',function(){if(jumped){jumped=false;return;}
if(pinned&&firstInView()!==pinned)pinned=0;});
document.addEventListener('change',remember,true);
window.korvaniQuestions={
current:current,
pin:function(n){var i=indexOf(n);if(i>=0)show(anchors()[i].e);pinned=n;},
choose:function(letter){var n=current();
var c=within(n,'input[type=radio],input[type=checkbox],select');
for(var i=0;i<c.length;i++){var e=c[i];
if(e.tagName==='SELECT'){for(var j=0;j<e.options.length;j++)if(e.options[j].value===letter){
e.value=letter;e.dispatchEvent(new Event('change',{bubbles:true}));pinned=n;return n;}return 0;}
if(e.value===letter&&!e.disabled){e.click();pinned=n;return n;}}return 0;},
press:function(prefix,onlyWhen){var n=current();var b=within(n,'[id^="'+prefix+'"]')[0];
if(!b||(onlyWhen&&b.value!==onlyWhen))return 0;b.click();pinned=n;return n;},
move:function(step){var a=anchors(),i=indexOf(current())+step;if(i<0||i>=a.length)return 0;
show(a[i].e);pinned=a[i].n;return pinned;}
};
})();)JS";
