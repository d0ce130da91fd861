// SPDX-FileCopyrightText: The memorykeymodel developers
// SPDX-License-Identifier: Apache-2.0

#include "support/fault_proxy.h"
#include "support/parsed_reply.h"
#include "support/redis_robot_test.h"
#include "support/redis_viewer.h"
#include "support/scripted_server.h"

#include <QThread>

using namespace Velk;

class TestRedisSampling : public RedisRobotTest
{
    Q_OBJECT

private Q_SLOTS:
    void everyTickIsASampleWithTheServersTime();
    void keysHaveTheirOwnPeriodsWhenTheWatcherHasNone();
    void anUnwatchedKeyIsDeliveredNoMore();
    void aWatcherThatDoesNotRunDeliversNothing();
    void aBatchIsDeliveredAlsoWhenThereIsNothing();
    void aKeyThatAppearsLaterIsDelivered();
    void aKeyOfAnotherTypeIsReportedAndTheOthersGoOn();
    void aValueThatIsTooLongIsReportedAndTheOthersGoOn();
    void moreKeysThanOneCommandTakesAreAllSampled();
    void aTickWithoutAnswerToTheOneBeforeIsSkippedAndCounted();
    void ticksThatABusyProgramMissesAreCounted();
    void ticksThatTheServerRefusesAreCounted_data();
    void ticksThatTheServerRefusesAreCounted();
    void aTickThatAMoveToAnotherNodeInterruptsIsCounted();
};

void TestRedisSampling::everyTickIsASampleWithTheServersTime()
{
    m_robot->put("Arm/Angle", "1");
    const double before = m_robot->client().list({"TIME"}).first().toDouble();
    RedisViewer viewer(m_robot->url());
    QVERIFY(viewer.connectToRobot());

    viewer.watch({"Arm/Angle"});
    QTRY_VERIFY_WITH_TIMEOUT(viewer.texts("Arm/Angle").size() >= 5, patienceMs);
    m_robot->client().command({"SET", "mem:{arm1}:v:Arm/Angle", "2"});
    QTRY_COMPARE_WITH_TIMEOUT(viewer.changes("Arm/Angle"), (QStringList{"1", "2"}), patienceMs);

    const double after = m_robot->client().list({"TIME"}).first().toDouble() + 1.0;
    QVERIFY(viewer.stamps("Arm/Angle").constFirst() >= before);
    QVERIFY(viewer.stamps("Arm/Angle").constLast() <= after);
    QCOMPARE(viewer.disorder(), QString());
}

void TestRedisSampling::keysHaveTheirOwnPeriodsWhenTheWatcherHasNone()
{
    m_robot->put("Fast", "1");
    m_robot->put("Slow", "1");
    RedisViewer viewer(m_robot->url());
    QVERIFY(viewer.connectToRobot());
    const boost::shared_ptr<MemoryInterface> memory = viewer.memory();
    int fastCount = 0;
    int slowCount = 0;
    QObject::connect(memory.get(), &MemoryInterface::dataGathered, &viewer,
                     [&](const QMap<QString, QMap<double, QVariant>>& data) {
                         fastCount += int(data.value("Fast").size());
                         slowCount += int(data.value("Slow").size());
                     });

    memory->watchKey("Fast", 10);
    memory->watchKey("Slow", 3600000);
    memory->startWatcher(20, 0);
    QTRY_VERIFY_WITH_TIMEOUT(fastCount >= 10, patienceMs);
    QCOMPARE(slowCount, 0);
    memory->watchKey("Slow", 20);
    QTRY_VERIFY_WITH_TIMEOUT(slowCount >= 2, patienceMs);
}

void TestRedisSampling::anUnwatchedKeyIsDeliveredNoMore()
{
    m_robot->put("A", "1");
    m_robot->put("B", "1");
    RedisViewer viewer(m_robot->url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"A", "B"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.texts("A").isEmpty() && !viewer.texts("B").isEmpty(), patienceMs);

    viewer.memory()->unwatchKey("A");
    viewer.memory()->unwatchKey("never watched");
    const qsizetype countA = viewer.texts("A").size();
    const qsizetype countB = viewer.texts("B").size();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.texts("B").size() >= countB + 10, patienceMs);

    QCOMPARE(viewer.texts("A").size(), countA);
}

void TestRedisSampling::aWatcherThatDoesNotRunDeliversNothing()
{
    m_robot->put("A", "1");
    RedisViewer viewer(m_robot->url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"A"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.texts("A").isEmpty(), patienceMs);

    viewer.memory()->stopWatcher();
    const int batches = viewer.batchCount();
    // Two round trips: ticks and deliveries that were on their way would be here.
    RedisViewer::names(viewer.memory()->getDataList());
    RedisViewer::names(viewer.memory()->getDataList());

    QCOMPARE(viewer.batchCount(), batches);
}

void TestRedisSampling::aBatchIsDeliveredAlsoWhenThereIsNothing()
{
    RedisViewer viewer(m_robot->url());
    QVERIFY(viewer.connectToRobot());

    viewer.watch({"unknown to the robot"});

    QTRY_VERIFY_WITH_TIMEOUT(viewer.batchCount() >= 3, patienceMs);
    QCOMPARE(viewer.texts("unknown to the robot"), QStringList());
}

void TestRedisSampling::aKeyThatAppearsLaterIsDelivered()
{
    RedisViewer viewer(m_robot->url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"Value", "Stream", "Event"});
    QTRY_VERIFY_WITH_TIMEOUT(viewer.batchCount() >= 1, patienceMs);

    m_robot->put("Value", "1");
    m_robot->raise("Event", "2");
    m_robot->client().command({"SADD", "mem:{arm1}:data", "Stream"});
    m_robot->client().command({"XADD", "mem:{arm1}:v:Stream", "*", "v", "3"});

    QTRY_COMPARE_WITH_TIMEOUT(viewer.changes("Value"), QStringList{"1"}, patienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.texts("Event"), QStringList{"2"}, patienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.texts("Stream"), QStringList{"3"}, patienceMs);
}

void TestRedisSampling::aKeyOfAnotherTypeIsReportedAndTheOthersGoOn()
{
    m_robot->put("Good", "1");
    m_robot->raise("Bumper", "1");
    m_robot->client().command({"SADD", "mem:{arm1}:data", "Bad"});
    m_robot->client().command({"LPUSH", "mem:{arm1}:v:Bad", "1"});
    m_robot->client().command({"SADD", "mem:{arm1}:event", "Worse"});
    m_robot->client().command({"SET", "mem:{arm1}:e:Worse", "1"});
    RedisViewer viewer(m_robot->url());
    QVERIFY(viewer.connectToRobot());

    viewer.watch({"Good", "Bad", "Worse", "Bumper"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.texts("Good").isEmpty(), patienceMs);
    m_robot->raise("Bumper", "2");

    QTRY_COMPARE_WITH_TIMEOUT(viewer.texts("Bumper"), QStringList{"2"}, patienceMs);
    QCOMPARE(viewer.failures().size(), 2);
    QVERIFY2(viewer.failures().at(0).contains("mem:{arm1}:v:Bad"), qPrintable(viewer.failures().at(0)));
    QVERIFY2(viewer.failures().at(1).contains("mem:{arm1}:e:Worse"), qPrintable(viewer.failures().at(1)));
    QVERIFY(viewer.link().isConnected());

    // One that changes its type while it is read is found as well.
    m_robot->client().command({"DEL", "mem:{arm1}:e:Bumper"});
    m_robot->client().command({"SET", "mem:{arm1}:e:Bumper", "1"});
    QTRY_COMPARE_WITH_TIMEOUT(viewer.failures().size(), 3, patienceMs);
}

void TestRedisSampling::aValueThatIsTooLongIsReportedAndTheOthersGoOn()
{
    m_robot->put("Image", "1");
    m_robot->put("Good", "1");
    RedisViewer viewer(m_robot->url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"Good", "Image"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.texts("Image").isEmpty(), patienceMs);

    // The largest value that the server takes.
    m_robot->client().command({"SETRANGE", "mem:{arm1}:v:Image", QByteArray::number(512 * 1024 * 1024 - 1), "1"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.failures().isEmpty(), patienceMs);
    QVERIFY2(viewer.failures().first().contains("\"Image\""), qPrintable(viewer.failures().first()));
    QVERIFY2(viewer.failures().first().contains("512 MiB"), qPrintable(viewer.failures().first()));
    QVERIFY(viewer.link().isConnected());
    m_robot->client().command({"SET", "mem:{arm1}:v:Good", "2"});
    QTRY_COMPARE_WITH_TIMEOUT(viewer.changes("Good"), (QStringList{"1", "2"}), patienceMs);

    m_robot->client().command({"SET", "mem:{arm1}:v:Image", "2"});
    QTRY_COMPARE_WITH_TIMEOUT(viewer.changes("Image"), (QStringList{"1", "2"}), patienceMs);
}

void TestRedisSampling::moreKeysThanOneCommandTakesAreAllSampled()
{
    const QByteArrayList keys = keyNames(2500);
    QByteArrayList command = {"MSET"};
    for (const QByteArray& key : keys)
        command << "mem:{arm1}:v:" + key << key;
    m_robot->client().command(command);
    m_robot->client().command(QByteArrayList{"SADD", "mem:{arm1}:data"} + keys);
    RedisViewer viewer(m_robot->url());
    QVERIFY(viewer.connectToRobot());
    QStringList watched;
    for (const QByteArray& key : keys)
        watched.append(QString::fromUtf8(key));

    viewer.watch(watched, 100);

    QTRY_VERIFY_WITH_TIMEOUT(!viewer.texts(watched.last()).isEmpty() && !viewer.texts(watched.first()).isEmpty(),
                             patienceMs);
    for (const QString& name : watched)
        QTRY_COMPARE_WITH_TIMEOUT(viewer.changes(name), QStringList{name}, patienceMs);
}

void TestRedisSampling::aTickWithoutAnswerToTheOneBeforeIsSkippedAndCounted()
{
    m_robot->put("A", "1");
    FaultProxy proxy(m_robot->server().port());
    RedisViewer viewer(proxy.url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"A"}, 20);
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.texts("A").isEmpty(), patienceMs);

    proxy.setSwallowing(true);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.link().losses().skippedTicks >= 5, patienceMs);

    QVERIFY(viewer.link().losses("A").skippedTicks >= 5);
    QCOMPARE(viewer.link().losses("A"), viewer.link().losses());
    QCOMPARE(viewer.link().losses("never watched"), SampleLosses());
    QVERIFY(viewer.link().isConnected());
}

void TestRedisSampling::ticksThatABusyProgramMissesAreCounted()
{
    m_robot->put("A", "1");
    RedisViewer viewer(m_robot->url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"A"}, 10);
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.texts("A").isEmpty(), patienceMs);
    const qint64 before = viewer.link().losses("A").missedTicks;

    QThread::msleep(500); // the program is busy

    // 50 ticks have come due, and the first one after them is sampled.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.link().losses("A").missedTicks >= before + 48, patienceMs);
    QCOMPARE(viewer.link().losses("A").missedTicks, viewer.link().losses().missedTicks);
}

void TestRedisSampling::ticksThatTheServerRefusesAreCounted_data()
{
    QTest::addColumn<QByteArray>("refusedCommand");
    QTest::newRow("the values") << QByteArray("mget");
    QTest::newRow("the time") << QByteArray("time");
}

void TestRedisSampling::ticksThatTheServerRefusesAreCounted()
{
    QFETCH(QByteArray, refusedCommand);
    m_robot->put("A", "1");
    m_robot->client().command({"ACL", "SETUSER", "guest", "on", ">pass", "~*", "+@all", '-' + refusedCommand});
    RedisViewer viewer(QString("redis://guest:pass@127.0.0.1:%1/arm1").arg(m_robot->server().port()));
    QVERIFY(viewer.connectToRobot());
    const auto refusedCount = [&] {
        const QByteArray statistics = m_robot->client().command({"INFO", "commandstats"});
        const QByteArray line = statistics.mid(statistics.indexOf("cmdstat_" + refusedCommand)).split('\r').first();
        return line.mid(line.indexOf("rejected_calls=") + 15).split(',').first().toInt();
    };

    viewer.watch({"A", "no key of the robot"}, 100);

    QTRY_VERIFY_WITH_TIMEOUT(refusedCount() >= 5, patienceMs);
    const int refused = refusedCount();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.link().losses("A").skippedTicks >= refused, patienceMs);
    viewer.memory()->stopWatcher();
    QCOMPARE(viewer.link().losses("A").skippedTicks, viewer.link().losses().skippedTicks);
    QCOMPARE(viewer.link().losses("no key of the robot"), SampleLosses());
    QCOMPARE(viewer.values("A").size(), 0);
}

void TestRedisSampling::aTickThatAMoveToAnotherNodeInterruptsIsCounted()
{
    const auto answer = [](const QByteArrayList& sent) -> QByteArray {
        const QByteArray name = sent.front();
        if (name == "HMGET")
            return list({"$-1\r\n", "$-1\r\n"});
        if (name == "TIME")
            return list({bulk("1700000000"), bulk("0")});
        if (name == "SMISMEMBER")
            return list({sent.at(1).endsWith(":data") ? ":1\r\n" : ":0\r\n"});
        if (name == "TYPE")
            return sent.at(1).contains(":v:") ? "+string\r\n" : "+none\r\n";
        if (name == "STRLEN")
            return ":1\r\n";
        return name == "MGET" ? list({bulk("1")}) : QByteArray("+OK\r\n");
    };
    ScriptedServer target(answer);
    ScriptedServer source([&](const QByteArrayList& sent) {
        return sent.front() == "MGET" ? "-MOVED 1 127.0.0.1:" + QByteArray::number(target.serverPort()) + "\r\n"
                                      : answer(sent);
    });
    RedisViewer viewer(QStringLiteral("redis://127.0.0.1:%1/arm1").arg(source.serverPort()));
    QVERIFY(viewer.connectToRobot());

    viewer.watch({"A"}, 500);

    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values("A").isEmpty(), patienceMs);
    QVERIFY(viewer.link().losses("A").skippedTicks >= 1);
    QCOMPARE(viewer.connectionSignals(), QStringList{"connected"});
}

QTEST_GUILESS_MAIN(TestRedisSampling)
#include "tst_redis_sampling.moc"
