/*
 * Tests SingleInstance, a per-program lock. tryLock succeeds for the first guard of a name and
 * fails for a second one. A refused copy's notifyRunning makes the holder emit
 * activationRequested. The lock is freed when its guard is destroyed, a different folder argument
 * gives a separate lock, and notifyRunning fails when no copy holds the lock.
 */
#include "ui/SingleInstance.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using leaf::ui::SingleInstance;

namespace {

// A name of its own per run, so that parallel test runs do not meet.
QString testProgram()
{
    return QStringLiteral("LeafSingleInstanceTest-%1").arg(QCoreApplication::applicationPid());
}

} // namespace

TEST(SingleInstance, SecondCopyIsRefusedAndRaisesTheFirst)
{
    SingleInstance first(testProgram());
    ASSERT_TRUE(first.tryLock());
    // The spy is attached before the second copy notifies, so the signal cannot be missed.
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    {
        SingleInstance second(testProgram());
        EXPECT_FALSE(second.tryLock());
        EXPECT_TRUE(second.notifyRunning());
    }
    // wait() runs the event loop for up to 5 s so the first copy can receive the notification.
    EXPECT_TRUE(activated.wait(5000));
    EXPECT_EQ(activated.count(), 1);
}

TEST(SingleInstance, LockIsFreedWithTheGuardAndScopesAreSeparate)
{
    {
        SingleInstance first(testProgram());
        ASSERT_TRUE(first.tryLock());
        // The folder argument makes this a separate lock, so it succeeds while `first` still holds
        // its own.
        SingleInstance otherFolder(testProgram(), QStringLiteral("/srv/shop2"));
        EXPECT_TRUE(otherFolder.tryLock());
    }
    SingleInstance again(testProgram());
    EXPECT_TRUE(again.tryLock());
}

TEST(SingleInstance, NotifyWithoutARunningCopyFails)
{
    SingleInstance lonely(testProgram() + QStringLiteral("-none"));
    // The short 500 ms timeout lets the failure come back quickly when nobody is listening.
    EXPECT_FALSE(lonely.notifyRunning(500));
}
