// SPDX-FileCopyrightText: The memorykeymodel developers
// SPDX-License-Identifier: Apache-2.0

#include "support/parsed_reply.h"
#include "support/redis_writer_test.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <utility>

using namespace Velk;

class TestRedisWriteRefusals : public RedisWriterTest
{
    Q_OBJECT

private Q_SLOTS:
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

        m_writer->put("Good", 1, {}, into("Good"));
        m_writer->put("Bad", 1, {}, into("Bad"));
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

    void everyOpenBeginsANewCountOfFailures()
    {
        const int count = FailureFilter::maxPerInterval;
        for (const QByteArray& name : keyNames(count))
            m_robot->client().command({"LPUSH", "mem:{arm1}:v:" + name, "1"});
        QSignalSpy failed(m_writer.get(), &RobotWriter::failed);

        for (int run = 1; run <= 2; ++run) {
            QVERIFY(connectWriter(*m_writer));
            for (const QByteArray& name : keyNames(count))
                m_writer->put(name, 1);
            QTRY_COMPARE_WITH_TIMEOUT(failed.count(), run * count, patienceMs);
            m_writer->close();
        }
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

    void aRefusedChangeOfTheListsIsRepeatedAfterAPause_data()
    {
        QTest::addColumn<QByteArray>("refusedCommand");
        QTest::newRow("a declaration") << QByteArray("SADD mem:{arm1}:data Added");
        QTest::newRow("a removal") << QByteArray("DEL mem:{arm1}:v:Gone");
    }
    void aRefusedChangeOfTheListsIsRepeatedAfterAPause()
    {
        QFETCH(QByteArray, refusedCommand);
        bool isRefused = false;
        ScriptedServer server([&](const QByteArrayList& sent) -> QByteArray {
            if (sent.front() == "HMGET")
                return list({"$-1\r\n", "$-1\r\n"});
            if (sent.front() == "TYPE")
                return "+none\r\n";
            if (sent.front() == "EXEC")
                return std::exchange(isRefused, false) ? QByteArray("-EXECABORT\r\n")
                                                       : list(QByteArrayList(10, ":1\r\n"));
            isRefused = isRefused || sent.join(' ') == refusedCommand;
            return sent.join(' ') == refusedCommand ? "-NOPERM\r\n" : "+QUEUED\r\n";
        });
        m_writer = writerFor(server);
        QVERIFY(connectWriter(*m_writer));
        m_writer->declare({{"Stays", "Gone"}, {}, {}});
        m_writer->put("Stays", 1);
        QTRY_VERIFY_WITH_TIMEOUT(server.commands().contains("EXEC"), patienceMs);
        const qsizetype first = server.commands().size();
        const auto laterCommands = [&server, first] {
            QByteArrayList commands = server.commands().mid(first);
            commands.removeAll("PING");
            return commands;
        };

        // Put as soon as the refusal is known: whatever is to be written at once is in the transaction with it. A timer
        // that begins with the pause and is shorter fires before its end, however busy the machine is.
        bool isPut = false;
        QTimer duringPause;
        duringPause.setSingleShot(true);
        connect(m_writer.get(), &RobotWriter::failed, &duringPause, [this, &isPut, &duringPause] {
            if (std::exchange(isPut, true))
                return;
            m_writer->put("Stays", 2);
            duringPause.start(200);
        });
        qsizetype attemptsDuringPause = 0;
        connect(&duringPause, &QTimer::timeout, &duringPause,
                [&] { attemptsDuringPause = laterCommands().count(refusedCommand); });
        m_writer->declare({{"Stays", "Added"}, {}, {}});

        QTRY_VERIFY_WITH_TIMEOUT(laterCommands().count(refusedCommand) >= 2, patienceMs);
        QCOMPARE(attemptsDuringPause, qsizetype(1));
        const qsizetype value = laterCommands().indexOf("SET mem:{arm1}:v:Stays 2");
        QCOMPARE(laterCommands().mid(value - 1, 3), (QByteArrayList{"MULTI", "SET mem:{arm1}:v:Stays 2", "EXEC"}));
    }

    void aRefusedNameDoesNotStopTheOthers()
    {
        m_robot->client().command({"ACL", "SETUSER", "arm", "on", ">pw", "~mem:{arm1}:v:Goes", "~mem:{arm1}:v:Angle",
                                   "~mem:{arm1}:data", "~mem:{arm1}:meta", "+@all"});
        m_writer = writerFor(m_robot->url().replace("redis://", "redis://arm:pw@"));
        QVERIFY(connectWriter(*m_writer));

        m_writer->declare({{"Goes", "Forbidden"}, {"Refused"}, {}});
        m_writer->setRealTimeSupported(true);
        m_writer->put("Goes", 1);
        QTRY_COMPARE_WITH_TIMEOUT(command({"GET", "mem:{arm1}:v:Goes"}), QByteArray("1"), patienceMs);
        QCOMPARE(members("data"), (QByteArrayList{"Forbidden", "Goes"}));
        QCOMPARE(command({"HGET", "mem:{arm1}:meta", "realtime"}), QByteArray("1"));
        m_writer->declare({{"Angle"}, {"Refused"}, {}});

        QTRY_COMPARE_WITH_TIMEOUT(members("data"), (QByteArrayList{"Angle", "Forbidden"}), patienceMs);
        QCOMPARE(command({"EXISTS", "mem:{arm1}:v:Goes"}), QByteArray("0"));
    }

    void whetherTheDeclarationsAreWrittenIsKnown_data()
    {
        QTest::addColumn<QByteArray>("permission");
        QTest::newRow("a refused list") << QByteArray("sadd");
        QTest::newRow("a refused removal") << QByteArray("del");
        QTest::newRow("refused metadata") << QByteArray("hset");
    }
    void whetherTheDeclarationsAreWrittenIsKnown()
    {
        QFETCH(QByteArray, permission);
        m_robot->client().command({"ACL", "SETUSER", "arm", "on", ">pw", "~*", "+@all"});
        m_writer = writerFor(m_robot->url().replace("redis://", "redis://arm:pw@"));
        QVERIFY(!m_writer->areDeclarationsWritten());
        QVERIFY(connectWriter(*m_writer));
        m_writer->declare({{"Goes"}, {}, {}});
        QVERIFY(!m_writer->areDeclarationsWritten());
        QTRY_VERIFY_WITH_TIMEOUT(m_writer->isIdle(), patienceMs);
        QVERIFY(m_writer->areDeclarationsWritten());
        QSignalSpy failed(m_writer.get(), &RobotWriter::failed);

        m_robot->client().command({"ACL", "SETUSER", "arm", "-" + permission});
        m_writer->declare({{"Angle"}, {}, {}});
        m_writer->setRealTimeSupported(true);
        QTRY_VERIFY_WITH_TIMEOUT(failed.count() > 0 && m_writer->isIdle(), patienceMs);
        QVERIFY(!m_writer->areDeclarationsWritten());

        m_robot->client().command({"ACL", "SETUSER", "arm", "+" + permission});
        QTRY_VERIFY_WITH_TIMEOUT(m_writer->areDeclarationsWritten(), patienceMs);
        QCOMPARE(members("data"), QByteArrayList{"Angle"});
    }

    void aRemovalComesBeforeWhatIsWrittenAfterItAlsoDuringThePause()
    {
        m_robot->client().command({"ACL", "SETUSER", "arm", "on", ">pw", "~mem:{arm1}:?:Bumper", "~mem:{arm1}:data",
                                   "~mem:{arm1}:event", "~mem:{arm1}:microevent", "~mem:{arm1}:meta", "+@all"});
        m_writer = writerFor(m_robot->url().replace("redis://", "redis://arm:pw@"));
        QVERIFY(connectWriter(*m_writer));
        m_writer->raise("Bumper", 1, 1.0);
        QTRY_COMPARE_WITH_TIMEOUT(command({"XLEN", "mem:{arm1}:e:Bumper"}), QByteArray("1"), patienceMs);
        QStringList outcomes;

        m_writer->remove({"Forbidden"}, [this, &outcomes](const QString& error) {
            outcomes << error;
            m_writer->remove({"Bumper"}, [&outcomes](const QString& nextError) { outcomes << nextError; });
            m_writer->raise("Bumper", 2, 2.0);
        });

        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 2, patienceMs);
        QVERIFY2(outcomes.first().contains("NOPERM"), qPrintable(outcomes.first()));
        QCOMPARE(outcomes.last(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(m_writer->openCount(), qint64(0), patienceMs);
        const QByteArrayList entries = m_robot->client().list({"XRANGE", "mem:{arm1}:e:Bumper", "-", "+"});
        QCOMPARE(int(entries.size()), 1);
        QVERIFY2(QByteArray(entries.first()).replace('\n', ' ').contains("v 2"), entries.first());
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
        m_writer->put("Angle", 1, {}, note);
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
};

QTEST_GUILESS_MAIN(TestRedisWriteRefusals)
#include "tst_redis_write_refusals.moc"
