// SPDX-FileCopyrightText: The memorykeymodel developers
// SPDX-License-Identifier: Apache-2.0

#include "support/fault_proxy.h"
#include "support/parsed_reply.h"
#include "support/redis_robot.h"
#include "support/scripted_server.h"

#include <connections/redis/redis_robot_writer.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace Velk;

namespace {

constexpr int patienceMs = 60000;

std::unique_ptr<RedisRobotWriter> writerFor(const QString& url)
{
    QString error;
    std::unique_ptr<RedisRobotWriter> writer =
        RedisRobotWriter::fromUrl(url + QStringLiteral("?pong-timeout=60000"), &error);
    if (!writer)
        qFatal("%s", qPrintable(error));
    return writer;
}

bool connectWriter(RedisRobotWriter& writer)
{
    writer.open();
    return QTest::qWaitFor([&writer] { return writer.isConnected(); }, patienceMs);
}

} // namespace

class TestRedisRobotWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qunsetenv("VELK_REDIS_PASSWORD"); }
    void init()
    {
        m_robot = std::make_unique<RedisRobot>();
        QVERIFY2(m_robot->start(), qPrintable(m_robot->server().errorString()));
        m_writer = writerFor(m_robot->url());
    }
    void cleanup() { m_writer.reset(); }

    void plainModeIsRefused()
    {
        QString error;
        QVERIFY(!RedisRobotWriter::fromUrl("redis://lab?plain=*", &error));
        QCOMPARE(error, QString("A memory in plain mode is only read: leave out the option \"plain\" to write."));
    }

    void declaredNamesAreListedByTheirKind()
    {
        QVERIFY(connectWriter(*m_writer));

        m_writer->declare({{"Angle", "both"}, {"Bumper", "both"}, {"Touch"}});

        QTRY_COMPARE_WITH_TIMEOUT(members("data"), QByteArrayList{"Angle"}, patienceMs);
        QCOMPARE(members("event"), (QByteArrayList{"Bumper", "both"}));
        QCOMPARE(members("microevent"), QByteArrayList{"Touch"});
    }

    void keysThatAreDeclaredNoMoreAreRemoved()
    {
        m_robot->client().command({"SADD", "mem:{arm1}:data", "of another producer"});
        QVERIFY(connectWriter(*m_writer));
        m_writer->declare({{"Stays", "Goes"}, {"Bumper"}, {}});
        m_writer->put("Stays", 1);
        m_writer->put("Goes", 2);
        m_writer->raise("Bumper", 3);
        QTRY_COMPARE_WITH_TIMEOUT(command({"XLEN", "mem:{arm1}:e:Bumper"}), QByteArray("1"), patienceMs);

        m_writer->declare({{"Stays"}, {}, {}});

        QTRY_COMPARE_WITH_TIMEOUT(members("data"), (QByteArrayList{"Stays", "of another producer"}), patienceMs);
        QCOMPARE(members("event"), QByteArrayList());
        QCOMPARE(command({"EXISTS", "mem:{arm1}:v:Goes", "mem:{arm1}:e:Bumper"}), QByteArray("0"));
        QCOMPARE(command({"GET", "mem:{arm1}:v:Stays"}), QByteArray("1"));
    }

    void aKeyThatLeavesWithoutAConnectionIsRemovedByTheNextOne()
    {
        FaultProxy proxy(m_robot->server().port());
        m_writer = writerFor(proxy.url());
        QVERIFY(connectWriter(*m_writer));
        m_writer->declare({{"Stays", "Goes"}, {}, {}});
        m_writer->put("Goes", 2);
        QTRY_COMPARE_WITH_TIMEOUT(command({"GET", "mem:{arm1}:v:Goes"}), QByteArray("2"), patienceMs);
        QSignalSpy lost(m_writer.get(), &RobotWriter::connectionLost);

        proxy.closeAll();
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, patienceMs);
        m_writer->declare({{"Stays"}, {}, {}});

        QTRY_COMPARE_WITH_TIMEOUT(members("data"), QByteArrayList{"Stays"}, patienceMs);
        QCOMPARE(command({"EXISTS", "mem:{arm1}:v:Goes"}), QByteArray("0"));
    }

    void aKeyThatChangesItsKindLeavesTheFormerOne()
    {
        QVERIFY(connectWriter(*m_writer));
        m_writer->declare({{"Key"}, {}, {}});
        m_writer->put("Key", 1);
        QTRY_COMPARE_WITH_TIMEOUT(command({"GET", "mem:{arm1}:v:Key"}), QByteArray("1"), patienceMs);

        m_writer->declare({{}, {"Key"}, {}});

        QTRY_COMPARE_WITH_TIMEOUT(members("event"), QByteArrayList{"Key"}, patienceMs);
        QCOMPARE(members("data"), QByteArrayList());
        QCOMPARE(command({"EXISTS", "mem:{arm1}:v:Key"}), QByteArray("0"));
    }

    void removedKeysAreGoneWhateverTheirKind()
    {
        QVERIFY(connectWriter(*m_writer));
        m_writer->put("Angle", 1);
        m_writer->raise("Bumper", 2);
        QStringList outcomes;
        QTRY_COMPARE_WITH_TIMEOUT(members("event"), QByteArrayList{"Bumper"}, patienceMs);

        m_writer->remove({"Angle", "Bumper", "never written"}, [&](const QString& error) { outcomes << error; });

        QTRY_COMPARE_WITH_TIMEOUT(outcomes, QStringList{QString()}, patienceMs);
        QCOMPARE(command({"EXISTS", "mem:{arm1}:v:Angle", "mem:{arm1}:e:Bumper"}), QByteArray("0"));
        QCOMPARE(members("data") + members("event"), QByteArrayList());
    }

    void allWritesOfATurnAreOneTransactionAndNamesAreListedOnce()
    {
        ScriptedServer server([](const QByteArrayList& sent) {
            const QByteArray name = sent.front();
            if (name == "EXEC")
                return list(QByteArrayList(10, ":1\r\n"));
            return name == "HMGET" ? list({"$-1\r\n", "$-1\r\n"})
                                   : '+' +
                                         QByteArray(name == "TYPE"  ? "none"
                                                    : name == "SET" ? "QUEUED"
                                                                    : "OK") +
                                         "\r\n";
        });
        m_writer = writerFor(QStringLiteral("redis://127.0.0.1:%1/arm1").arg(server.serverPort()));
        QVERIFY(connectWriter(*m_writer));
        m_writer->put("A", 1);
        m_writer->put("B", 2);
        QTRY_VERIFY_WITH_TIMEOUT(server.commands().contains("EXEC"), patienceMs);
        const qsizetype first = server.commands().indexOf("MULTI");
        QCOMPARE(server.commands().mid(first),
                 (QByteArrayList{"MULTI", "SADD mem:{arm1}:data A", "SET mem:{arm1}:v:A 1", "SADD mem:{arm1}:data B",
                                 "SET mem:{arm1}:v:B 2", "EXEC"}));
        const qsizetype count = server.commands().size();

        m_writer->put("A", 3);
        m_writer->put("B", 4);

        QTRY_VERIFY_WITH_TIMEOUT(server.commands().mid(count).contains("EXEC"), patienceMs);
        QByteArrayList second = server.commands().mid(count);
        second.removeAll("PING");
        QCOMPARE(second, (QByteArrayList{"MULTI", "SET mem:{arm1}:v:A 3", "SET mem:{arm1}:v:B 4", "EXEC"}));
    }

    void aStreamStaysAStream()
    {
        m_robot->client().command({"XADD", "mem:{arm1}:v:Angle", "*", "v", "1"});
        QVERIFY(connectWriter(*m_writer));

        m_writer->put("Angle", 2);

        QTRY_COMPARE_WITH_TIMEOUT(command({"XLEN", "mem:{arm1}:v:Angle"}), QByteArray("2"), patienceMs);
    }

    void aTimeStampIsThatOfTheOccurrence()
    {
        QVERIFY(connectWriter(*m_writer));

        m_writer->raise("Bumper", "left", 12.5);

        QTRY_COMPARE_WITH_TIMEOUT(command({"XLEN", "mem:{arm1}:e:Bumper"}), QByteArray("1"), patienceMs);
        const QByteArrayList entry = m_robot->client().list({"XRANGE", "mem:{arm1}:e:Bumper", "-", "+"});
        QVERIFY2(entry.join(' ').replace('\n', ' ').contains("t 12.500000 v \"left\""), entry.join(' ').constData());
    }

    void anOutcomeIsReportedToTheCaller()
    {
        m_robot->client().command({"SET", "mem:{arm1}:e:Bumper", "no stream"});
        m_robot->client().command({"LPUSH", "mem:{arm1}:v:Bad", "1"});
        QVERIFY(connectWriter(*m_writer));
        QSignalSpy failed(m_writer.get(), &RobotWriter::failed);
        QMap<QString, QString> outcomes;
        const auto into = [&outcomes](const QString& name) {
            return [&outcomes, name](const QString& error) { outcomes[name] = error; };
        };

        m_writer->put("Good", 1, into("Good"));
        m_writer->put("Bad", 1, into("Bad"));
        m_writer->raise("Bumper", 1, {}, into("Bumper"));
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 3, patienceMs);

        QCOMPARE(outcomes["Good"], QString());
        QVERIFY2(outcomes["Bad"].contains("mem:{arm1}:v:Bad on the server holds a list"), qPrintable(outcomes["Bad"]));
        QVERIFY2(outcomes["Bumper"].contains("WRONGTYPE"), qPrintable(outcomes["Bumper"]));
        QCOMPARE(m_writer->lostCount(), qint64(2));
        QCOMPARE(failed.count(), 0);
    }

    void aRefusedWriteIsCountedAndReportedOnce()
    {
        m_robot->client().command({"SET", "mem:{arm1}:e:Bumper", "no stream"});
        QVERIFY(connectWriter(*m_writer));
        QSignalSpy failed(m_writer.get(), &RobotWriter::failed);

        for (int i = 0; i < 20; ++i)
            m_writer->raise("Bumper", i);

        QTRY_COMPARE_WITH_TIMEOUT(m_writer->lostCount(), qint64(20), patienceMs);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), QString("Redis: key of another type"));
    }

    void aServerOutOfMemoryIsCounted()
    {
        QVERIFY(connectWriter(*m_writer));
        QSignalSpy failed(m_writer.get(), &RobotWriter::failed);
        m_robot->client().command({"CONFIG", "SET", "maxmemory", "1"});

        m_writer->raise("Bumper", 1);

        QTRY_COMPARE_WITH_TIMEOUT(m_writer->lostCount(), qint64(1), patienceMs);
        QVERIFY(failed.count() >= 1);
    }

    void namesAreListedWhenTheServerHasMemoryAgain()
    {
        QVERIFY(connectWriter(*m_writer));
        m_robot->client().command({"CONFIG", "SET", "maxmemory", "1"});
        m_writer->declare({{"Angle", "Speed"}, {}, {}});
        m_writer->put("Angle", 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_writer->lostCount(), qint64(1), patienceMs);

        m_robot->client().command({"CONFIG", "SET", "maxmemory", "0"});

        QTRY_COMPARE_WITH_TIMEOUT(members("data"), (QByteArrayList{"Angle", "Speed"}), patienceMs);
        m_writer->put("Angle", 2);
        QTRY_COMPARE_WITH_TIMEOUT(command({"GET", "mem:{arm1}:v:Angle"}), QByteArray("2"), patienceMs);
    }

    void aRemovalThatWasRefusedIsRepeated()
    {
        m_robot->client().command({"ACL", "SETUSER", "arm", "on", ">pw", "~*", "+@all"});
        m_writer = writerFor(m_robot->url().replace("redis://", "redis://arm:pw@"));
        QVERIFY(connectWriter(*m_writer));
        m_writer->declare({{"Stays", "Goes"}, {}, {}});
        m_writer->put("Goes", 1);
        QTRY_COMPARE_WITH_TIMEOUT(command({"EXISTS", "mem:{arm1}:v:Goes"}), QByteArray("1"), patienceMs);
        QSignalSpy failed(m_writer.get(), &RobotWriter::failed);
        m_robot->client().command({"ACL", "SETUSER", "arm", "-del"});
        m_writer->declare({{"Stays"}, {}, {}});
        QTRY_VERIFY_WITH_TIMEOUT(failed.count() > 0, patienceMs);

        m_robot->client().command({"ACL", "SETUSER", "arm", "+del"});

        QTRY_COMPARE_WITH_TIMEOUT(command({"EXISTS", "mem:{arm1}:v:Goes"}), QByteArray("0"), patienceMs);
        QCOMPARE(members("data"), QByteArrayList{"Stays"});
    }

    void aRefusedWriteDoesNotStopTheOthersOfItsTurn()
    {
        m_robot->client().command({"ACL", "SETUSER", "arm", "on", ">pw", "~mem:{arm1}:v:*", "~mem:{arm1}:data",
                                   "~mem:{arm1}:meta", "~mem:{arm1}:event", "+@all"});
        m_writer = writerFor(m_robot->url().replace("redis://", "redis://arm:pw@"));
        QVERIFY(connectWriter(*m_writer));

        m_writer->put("Angle", 1);
        m_writer->raise("Bumper", 2);
        m_writer->put("Speed", 3);

        QTRY_COMPARE_WITH_TIMEOUT(command({"MGET", "mem:{arm1}:v:Angle", "mem:{arm1}:v:Speed"}), QByteArray("1\n3"),
                                  patienceMs);
        QCOMPARE(m_writer->lostCount(), qint64(1));
        QCOMPARE(members("data"), (QByteArrayList{"Angle", "Speed"}));
    }

    void whatIsWrittenAndRemovedInOneTurnIsGone()
    {
        QVERIFY(connectWriter(*m_writer));
        QStringList outcomes;
        const auto keep = [&outcomes](const QString& error) { outcomes << error; };

        m_writer->put("Angle", 1, keep);
        m_writer->remove({"Angle"}, keep);
        m_writer->put("Speed", 2, keep);

        QTRY_COMPARE_WITH_TIMEOUT(outcomes, (QStringList{QString(), QString(), QString()}), patienceMs);
        QCOMPARE(members("data"), QByteArrayList{"Speed"});
        QCOMPARE(command({"EXISTS", "mem:{arm1}:v:Angle"}), QByteArray("0"));
    }

    void removingNothingEnds()
    {
        QVERIFY(connectWriter(*m_writer));
        QStringList outcomes;

        m_writer->remove({}, [&outcomes](const QString& error) { outcomes << error; });

        QTRY_COMPARE_WITH_TIMEOUT(outcomes, QStringList{QString()}, patienceMs);
    }

    void occurrencesWithoutAnAnswerAreCountedAtALoss()
    {
        FaultProxy proxy(m_robot->server().port());
        m_writer = writerFor(proxy.url());
        QVERIFY(connectWriter(*m_writer));
        QSignalSpy lost(m_writer.get(), &RobotWriter::connectionLost);
        bool isAnswered = false;
        m_writer->raise("Bumper", 0, {}, [&isAnswered](const QString&) { isAnswered = true; });
        QTRY_VERIFY_WITH_TIMEOUT(isAnswered, patienceMs);

        proxy.setSwallowing(true);
        m_writer->raise("Bumper", 1);
        m_writer->raise("Bumper", 2);
        QCoreApplication::processEvents(); // they are sent, and go nowhere
        m_writer->raise("Bumper", 3);
        proxy.closeAll();
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, patienceMs);
        m_writer->raise("Bumper", 4);

        QTRY_COMPARE_WITH_TIMEOUT(m_writer->lostCount(), qint64(4), patienceMs);
    }

    void aProducersPermissionsOfTheDocumentationSuffice()
    {
        QFile page(QStringLiteral(DOCS_DIR "/redis-robot-memory.md"));
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.errorString()));
        QByteArrayList acl;
        const QByteArrayList lines = page.readAll().split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith("    ACL SETUSER arm1 "))
                acl = line.trimmed().replace(">PASSWORD", ">secret").split(' ');
        }
        QCOMPARE(m_robot->client().command(acl), QByteArray("OK"));
        m_writer = writerFor(QStringLiteral("redis://arm1:secret@127.0.0.1:%1/arm1").arg(m_robot->server().port()));
        QSignalSpy failed(m_writer.get(), &RobotWriter::failed);
        QStringList outcomes;
        const auto note = [&outcomes](const QString& error) { outcomes << error; };
        QVERIFY(connectWriter(*m_writer));

        m_writer->declare({{"Angle"}, {"Bumper"}, {"Touch"}});
        m_writer->setRealTimeSupported(true);
        m_writer->put("Angle", 1, note);
        m_writer->raise("Bumper", 2, {}, note);
        m_writer->raise("Touch", 3, {}, note);
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 3, patienceMs);
        m_writer->remove({"Angle"}, note);
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 4, patienceMs);

        QCOMPARE(outcomes, (QStringList{QString(), QString(), QString(), QString()}));
        QCOMPARE(failed.count(), 0);
        QCOMPARE(m_writer->lostCount(), qint64(0));
        QCOMPARE(command({"XLEN", "mem:{arm1}:m:Touch"}), QByteArray("1"));
    }

    void theNewestValuesAreWrittenAgainAfterAReconnection()
    {
        QVERIFY(connectWriter(*m_writer));
        m_writer->declare({{"Angle"}, {"Bumper"}, {}});
        m_writer->setRealTimeSupported(true);
        m_writer->put("Angle", 1);
        m_writer->put("Angle", 2);
        QTRY_COMPARE_WITH_TIMEOUT(command({"GET", "mem:{arm1}:v:Angle"}), QByteArray("2"), patienceMs);

        m_robot->server().kill();
        QVERIFY(m_robot->server().start());

        QTRY_COMPARE_WITH_TIMEOUT(command({"GET", "mem:{arm1}:v:Angle"}), QByteArray("2"), patienceMs);
        QCOMPARE(members("data"), QByteArrayList{"Angle"});
        QCOMPARE(members("event"), QByteArrayList{"Bumper"});
        QCOMPARE(command({"HGET", "mem:{arm1}:meta", "realtime"}), QByteArray("1"));
    }

    void aStreamIsNotGivenItsNewestValueAgainAfterAReconnection()
    {
        FaultProxy proxy(m_robot->server().port());
        m_writer = writerFor(proxy.url());
        m_robot->client().command({"XADD", "mem:{arm1}:v:Angle", "*", "v", "1"});
        QVERIFY(connectWriter(*m_writer));
        m_writer->put("Angle", 2);
        QTRY_COMPARE_WITH_TIMEOUT(command({"XLEN", "mem:{arm1}:v:Angle"}), QByteArray("2"), patienceMs);
        QSignalSpy connected(m_writer.get(), &RobotWriter::connected);

        proxy.closeAll();
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, patienceMs);
        m_writer->put("Marker", 1);
        QTRY_COMPARE_WITH_TIMEOUT(command({"GET", "mem:{arm1}:v:Marker"}), QByteArray("1"), patienceMs);

        QCOMPARE(command({"XLEN", "mem:{arm1}:v:Angle"}), QByteArray("2"));
    }

private:
    QByteArray command(const QByteArrayList& command) { return m_robot->client().command(command); }
    QByteArrayList members(const QByteArray& index)
    {
        QByteArrayList names = m_robot->client().list({"SMEMBERS", "mem:{arm1}:" + index});
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<RedisRobot> m_robot;
    std::unique_ptr<RedisRobotWriter> m_writer;
};

QTEST_GUILESS_MAIN(TestRedisRobotWriter)
#include "tst_redis_robot_writer.moc"
