/*
 * Passes each message to the presenter inside a guard that turns a thrown std::exception into one
 * daily-log line and a fallback answer. The fallback is 0 for the void calls and 2 (Cancel) for
 * the questions. The log line names the dialog and the demangled class of the exception.
 */
#include "messages.h"

#include "process_log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {

QString className(const std::type_info& type) {
    int status = 0;
    // The demangled name is freed with std::free, as __cxa_demangle requires. When demangling
    // fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : type.name());
}

// Runs `show`; a failure becomes one log line and the fallback result.
template <typename Show>
auto guarded(const char* function, Show show, decltype(show()) fallback) {
    try {
        return show();
    } catch (const std::exception& e) {
        ProcessLog(MessageFailureLogText(QString::fromLatin1(function), QString::fromUtf8(e.what()),
                                         className(typeid(e))));
        return fallback;
    }
}

}  // namespace

QString MessageFailureLogText(const QString& function, const QString& error,
                              const QString& errorClass) {
    return QStringLiteral("  ---->  [") + error + QStringLiteral("] \"") + function +
           QStringLiteral("调用错误\" ----> 错误单元： [") + errorClass + QStringLiteral("]");
}

void Messages::info(const QString& text) {
    guarded(
        "InfoDlg", [&] { return (presenter_.info(text), 0); }, 0);
}

int Messages::confirm(const QString& text) {
    return guarded(
        "OKCancelDlg", [&] { return presenter_.okCancel(text); }, 2);
}

int Messages::choose(const QString& text, const QString& alternative) {
    return guarded(
        "OKCancelDlg", [&] { return presenter_.choose(text, alternative); }, 2);
}

void Messages::plain(const QString& text, const QString& caption) {
    guarded(
        "PlainMessage", [&] { return (presenter_.plain(text, caption), 0); }, 0);
}
