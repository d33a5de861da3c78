// A second copy of the real program ends at once while the first goes on running.
#include "MainWindowTestWorld.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace sonvark::app::testing {
namespace {

const QString kProgram = QStringLiteral(SONVARK_PROGRAM_DIR "/sonvark");

QProcessEnvironment environmentFor(const WindowWorld& world, const std::string& staging) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("SONVARK_PROGRAM_FOLDER"),
                       QString::fromStdString(world.programFolder));
    environment.insert(QStringLiteral("SONVARK_STAGING_FOLDER"), QString::fromStdString(staging));
    environment.insert(QStringLiteral("SONVARK_LOCK_PATH"), QString::fromStdString(world.lockPath));
    environment.insert(QStringLiteral("SONVARK_OUTPUT_FOLDER"),
                       QString::fromStdString(world.outputFolder));
    // The settings folder is the world's own, never the real user's.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QString::fromStdString(world.path("config")));
    return environment;
}

TEST(SingleInstance, ASecondCopyEndsAtOnceAndTouchesNothing) {
    if (!exists(kProgram.toStdString())) {
        GTEST_SKIP() << "the program has not been built: " << kProgram.toStdString();
    }
    WindowWorld world;

    // The first copy empties its staging folder as the last step of its start-up, long after
    // it has taken the lock; the marker's going tells that it is up.
    const std::string firstStaging = world.path("first-staging");
    makeFolder(firstStaging, 0700);
    writeFile(firstStaging + "/marker", "x");
    QProcess first;
    first.setProcessEnvironment(environmentFor(world, firstStaging));
    first.start(kProgram, {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(processEventsUntil([&] { return !exists(firstStaging + "/marker"); }))
        << first.readAllStandardError().toStdString();

    // The second copy would empty a staging folder of its own, if it got that far.
    const std::string secondStaging = world.path("second-staging");
    makeFolder(secondStaging, 0700);
    writeFile(secondStaging + "/marker", "x");
    QProcess second;
    second.setProcessEnvironment(environmentFor(world, secondStaging));
    second.start(kProgram, {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(exists(secondStaging + "/marker")) << "the second copy touched no file";

    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy is untouched";
    EXPECT_FALSE(exists(world.programFolder + "/setup.ini"));
    EXPECT_FALSE(exists(world.configFolder + "/setup.ini"));

    first.kill();
    first.waitForFinished();
}

} // namespace
} // namespace sonvark::app::testing
