#pragma once

#include <QLibrary>
#include <QString>

// A system library opened at its first use instead of at the program's start, so that a start
// that never needs it maps none of it, nor the libraries it brings. It stays open once opened.
class LibraryFunctions {
public:
    // `name` as the linker knows it ("curl" for libcurl.so.4), `version` its major version.
    LibraryFunctions(const QString& name, int version);

    // Points `slot` at the library's function `symbol`; false, with why in failure(), when the
    // library cannot be opened or lacks the function.
    template <typename Function>
    bool bind(Function*& slot, const char* symbol) {
        slot = reinterpret_cast<Function*>(resolve(symbol));
        return slot != nullptr;
    }

    // Why the last bind failed, or empty.
    const QString& failure() const { return failure_; }

private:
    QFunctionPointer resolve(const char* symbol);

    QLibrary library_;
    QString failure_;
};
