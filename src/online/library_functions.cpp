/*
 * Opens the library on the first resolve and keeps it open; a failed load or a missing function
 * leaves its reason in failure_ for failure().
 */
#include "library_functions.h"

LibraryFunctions::LibraryFunctions(const QString& name, int version) : library_(name, version) {}

QFunctionPointer LibraryFunctions::resolve(const char* symbol) {
    if (!library_.isLoaded() && !library_.load()) {
        failure_ = library_.errorString();
        return nullptr;
    }
    const QFunctionPointer function = library_.resolve(symbol);
    if (!function)
        failure_ = QStringLiteral("%1 has no function %2")
                       .arg(library_.fileName(), QString::fromLatin1(symbol));
    return function;
}
