// Takes the single-instance lock of the name given, says "running" and waits to be killed;
// exits 3 at once when another copy holds the lock.

#include "single_instance.h"

#include <QCoreApplication>

#include <unistd.h>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    if (!IsOneInstance(QString::fromLocal8Bit(argv[1])))
        return 3;
    std::puts("running");
    std::fflush(stdout);
    for (;;)
        pause();
}
