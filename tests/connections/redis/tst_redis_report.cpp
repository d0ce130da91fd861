// SPDX-FileCopyrightText: The memorykeymodel developers
// SPDX-License-Identifier: Apache-2.0

#include "support/redis_robot_test.h"
#include "support/redis_viewer.h"

using namespace Velk;

class TestRedisReport : public RedisRobotTest
{
    Q_OBJECT

private Q_SLOTS:
    void aRefusedPermissionIsReportedOnce();
    void theReportStatesTheServerAndItsPermissions();
};

void TestRedisReport::aRefusedPermissionIsReportedOnce()
{
    m_robot->put("Arm/Angle", "1");
    m_robot->raise("Bumper", "0");
    m_robot->client().command(
        {"ACL", "SETUSER", "guest", "on", ">pass", "~mem:*", "+@read", "+@connection", "+time", "-mget"});
    RedisViewer viewer(QString("redis://guest:pass@127.0.0.1:%1/arm1").arg(m_robot->server().port()));
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"Arm/Angle", "Bumper"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.failures().isEmpty(), patienceMs);

    m_robot->raise("Bumper", "1");
    QTRY_COMPARE_WITH_TIMEOUT(viewer.texts("Bumper"), QStringList{"1"}, patienceMs);

    QCOMPARE(viewer.failures().size(), 1);
    QVERIFY2(viewer.failures().first().contains("mget"), qPrintable(viewer.failures().first()));
    QVERIFY(viewer.link().isConnected());
}

void TestRedisReport::theReportStatesTheServerAndItsPermissions()
{
    m_robot->client().command({"HSET", "mem:{arm1}:meta", "name", "Arm One"});
    m_robot->client().command({"ACL", "SETUSER", "guest", "on", ">pass", "~mem:*", "+@all", "-xread"});
    RedisViewer viewer(QString("redis://guest:pass@127.0.0.1:%1/arm1").arg(m_robot->server().port()));
    QVERIFY(viewer.connectToRobot());
    QList<RedisServerReport> reports;

    viewer.link().requestServerReport([&reports](const RedisServerReport& report) { reports.append(report); });
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, patienceMs);

    const RedisServerReport report = reports.first();
    QCOMPARE(report.address, QString("127.0.0.1:%1").arg(m_robot->server().port()));
    QVERIFY2(report.version.startsWith("7."), qPrintable(report.version));
    QCOMPARE(report.mode, QString("standalone"));
    QCOMPARE(report.role, QString("master"));
    QCOMPARE(report.robotName, QString("Arm One"));
    QCOMPARE(report.user, QString("guest"));
    QCOMPARE(report.refused, QStringList{"XREAD"});
    QVERIFY(report.granted.contains("MGET"));
    QVERIFY(report.roundTripMedianMs > 0.0);
    QVERIFY(report.roundTripLongestMs >= report.roundTripMedianMs);
    QVERIFY(report.clockOffsetSeconds > -3600.0 && report.clockOffsetSeconds < 3600.0);
    // The question is no error of the user's.
    QCOMPARE(viewer.failures(), QStringList());
}

QTEST_GUILESS_MAIN(TestRedisReport)
#include "tst_redis_report.moc"
