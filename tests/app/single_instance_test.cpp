/*
 * Checks the single-instance lock across real processes. Each `Probe` starts the helper with a
 * lock name, and `runs` waits up to 10 s for it to print "running". A second copy must exit with 3
 * and print nothing. Once the first is killed, a third copy must get the lock. The lock file is
 * removed at the end.
 */
#include "single_instance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QUuid>

namespace {

struct Probe {
    QProcess process;
    explicit Probe(const QString& name) {
        process.start(QStringLiteral(KV_SINGLE_INSTANCE_PROBE), {name});
    }
    bool runs() {
        return process.waitForReadyRead(10000) && process.readAll().trimmed() == "running";
    }
};

TEST(SingleInstance, ASecondCopyEndsAtOnceAndTheLockDiesWithTheFirst) {
    // A fresh UUID in the name keeps this lock apart from any other test or copy running at the
    // same time.
    const QString name = QStringLiteral("KV_TEST_") + QUuid::createUuid().toString(QUuid::Id128);
    Probe first(name);
    ASSERT_TRUE(first.runs());

    Probe second(name);
    ASSERT_TRUE(second.process.waitForFinished(10000));
    EXPECT_EQ(second.process.exitCode(), 3);
    EXPECT_TRUE(second.process.readAllStandardOutput().isEmpty());

    first.process.kill();  // no chance to clean up: the lock must go with the process
    ASSERT_TRUE(first.process.waitForFinished(10000));
    Probe third(name);
    EXPECT_TRUE(third.runs());
    third.process.kill();
    third.process.waitForFinished(10000);
    // The lock file for `name` is deleted once the third copy has ended.
    QFile::remove(InstanceLockPath(name));
}

}  // namespace
