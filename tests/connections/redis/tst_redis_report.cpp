// SPDX-FileCopyrightText: The memorykeymodel developers
// SPDX-License-Identifier: Apache-2.0

#include "support/fault_proxy.h"
#include "support/parsed_reply.h"
#include "support/redis_robot_test.h"
#include "support/redis_viewer.h"
#include "support/scripted_server.h"

using namespace Velk;

namespace {

QByteArray answerAsServer(const QByteArrayList& sent)
{
    if (sent.front() == "HMGET")
        return list({"$-1\r\n", "$-1\r\n"});
    return sent.front() == "TIME" ? list({bulk("1700000000"), bulk("0")}) : QByteArray("+OK\r\n");
}

} // namespace

class TestRedisReport : public RedisRobotTest
{
    Q_OBJECT

private Q_SLOTS:
    void aRefusedPermissionIsReportedOnce();
    void theReportStatesTheServerAndItsPermissions();
    void aReportIsAboutTheNodeToWhichTheConnectionMoves_data();
    void aReportIsAboutTheNodeToWhichTheConnectionMoves();
    void aReportEndsWithItsConnection();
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

void TestRedisReport::aReportIsAboutTheNodeToWhichTheConnectionMoves_data()
{
    QTest::addColumn<QByteArray>("lastCommand");
    QTest::newRow("while round trips are measured") << QByteArray("HMGET mem:{arm1}:meta realtime name");
    QTest::newRow("while the server is asked") << QByteArray("INFO server");
}

void TestRedisReport::aReportIsAboutTheNodeToWhichTheConnectionMoves()
{
    QFETCH(QByteArray, lastCommand);
    ScriptedServer target(answerAsServer);
    bool hasMoved = false;
    ScriptedServer source([&](const QByteArrayList& sent) -> QByteArray {
        if (hasMoved)
            return "-MOVED 1 127.0.0.1:" + QByteArray::number(target.serverPort()) + "\r\n";
        hasMoved = sent.join(' ') == lastCommand;
        return answerAsServer(sent);
    });
    RedisViewer viewer(QStringLiteral("redis://127.0.0.1:%1/arm1").arg(source.serverPort()));
    QVERIFY(viewer.connectToRobot());
    QStringList addresses;

    viewer.link().requestServerReport([&](const RedisServerReport& report) { addresses << report.address; });

    QTRY_COMPARE_WITH_TIMEOUT(addresses, QStringList{QStringLiteral("127.0.0.1:%1").arg(target.serverPort())},
                              patienceMs);
    QCOMPARE(viewer.connectionSignals(), QStringList{"connected"});
}

void TestRedisReport::aReportEndsWithItsConnection()
{
    FaultProxy proxy(m_robot->server().port());
    RedisViewer viewer(proxy.url());
    QVERIFY(viewer.connectToRobot());
    const boost::shared_ptr<MemoryInterface> keptService = viewer.memory();
    QStringList reports;

    viewer.link().requestServerReport([&](const RedisServerReport&) { reports << "of the lost connection"; });
    proxy.closeAll();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.connectionSignals(), (QStringList{"connected", "lost", "connected"}), patienceMs);
    viewer.link().requestServerReport([&](const RedisServerReport&) { reports << "of the new connection"; });
    QTRY_VERIFY_WITH_TIMEOUT(reports.contains("of the new connection"), patienceMs);

    QCOMPARE(reports, QStringList{"of the new connection"});
}

QTEST_GUILESS_MAIN(TestRedisReport)
#include "tst_redis_report.moc"
