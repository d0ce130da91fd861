// SPDX-FileCopyrightText: The memorykeymodel developers
// SPDX-License-Identifier: Apache-2.0

#include "support/fault_proxy.h"
#include "support/redis_robot_test.h"
#include "support/redis_viewer.h"

#include <memorykeymodel/displayed_memory_key_list_model.h>
#include <memorykeymodel/memory_key_list_model.h>

#include <QSignalSpy>

using namespace Velk;

// Deletes a link in a slot.
class Deleter : public QObject
{
    Q_OBJECT

public:
    std::unique_ptr<RedisLink> link;

public Q_SLOTS:
    void deleteLink() { link.reset(); }
};

class TestRedisLink : public RedisRobotTest
{
    Q_OBJECT

private Q_SLOTS:
    void aLinkThatWasNeverOpenedDoesNothing();
    void anInvalidUrlGivesNoLinkAndASentence();
    void theConnectionStandsAfterThePing();
    void closingEmitsDisconnectedOnce();
    void aRefusedConnectionSaysWhereAndIsTriedAgain();
    void aHostOfAnotherProtocolIsReported();
    void aWrongPasswordIsReportedWithoutThePassword();
    void aMissingPasswordSaysWhereToGiveIt();
    void aServerThatIsLoadingIsWaitedFor();
    void aKilledServerIsLostAndComesBack();
    void aServerThatDoesNotAnswerIsLost();
    void aServerThatDoesNotAnswerAtFirstIsTriedAgain();
    void aLinkDeletedByItsOwnSignalIsNoHarm_data();
    void aLinkDeletedByItsOwnSignalIsNoHarm();
    void theShownUrlHoldsNoPassword();
    void theCatalogueAndTheDisplayedKeysWork();
};

void TestRedisLink::aLinkThatWasNeverOpenedDoesNothing()
{
    RedisViewer viewer(m_robot->url());

    QCOMPARE(viewer.link().state(), RobotLink::Disconnected);
    QVERIFY(!viewer.memory());
    viewer.link().close();
    QCOMPARE(viewer.connectionSignals(), QStringList());
}

void TestRedisLink::anInvalidUrlGivesNoLinkAndASentence()
{
    QString error;

    QVERIFY(!RedisLink::fromUrl("redis://", &error));
    QCOMPARE(error, QString("The URL names no host: write redis://host/…."));
    QVERIFY(!RedisLink::fromUrl("redis://", nullptr));
}

void TestRedisLink::theConnectionStandsAfterThePing()
{
    RedisViewer viewer(m_robot->url());
    QList<RobotLink::State> states;
    QObject::connect(&viewer.link(), &RobotLink::stateChanged, &viewer,
                     [&states](RobotLink::State state) { states.append(state); });

    viewer.link().open();
    QVERIFY(!viewer.link().isConnected());
    QVERIFY(!viewer.memory());
    QTRY_VERIFY_WITH_TIMEOUT(viewer.link().isConnected(), patienceMs);

    QVERIFY(viewer.memory());
    QCOMPARE(states, (QList<RobotLink::State>{RobotLink::Connecting, RobotLink::Connected}));
    QCOMPARE(viewer.connectionSignals(), QStringList{"connected"});
    QCOMPARE(viewer.failures(), QStringList());
}

void TestRedisLink::closingEmitsDisconnectedOnce()
{
    RedisViewer viewer(m_robot->url());
    QVERIFY(viewer.connectToRobot());

    viewer.link().close();
    QCOMPARE(viewer.link().state(), RobotLink::Disconnected);
    QVERIFY(!viewer.memory());
    viewer.link().close();
    QCOMPARE(viewer.connectionSignals(), (QStringList{"connected", "disconnected"}));

    QVERIFY(viewer.connectToRobot());
    QCOMPARE(viewer.connectionSignals(), (QStringList{"connected", "disconnected", "connected"}));
}

void TestRedisLink::aRefusedConnectionSaysWhereAndIsTriedAgain()
{
    m_robot->server().kill();
    RedisViewer viewer(m_robot->url());

    viewer.link().open();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.failures().size(), 1, patienceMs);
    QCOMPARE(viewer.failures().first(),
             QString("Redis: cannot connect: 127.0.0.1:%1 refuses the connection. Check that the server is running and "
                     "that host and port are right.")
                 .arg(m_robot->server().port()));
    QCOMPARE(viewer.link().state(), RobotLink::Connecting);

    QVERIFY(m_robot->server().start());
    QTRY_VERIFY_WITH_TIMEOUT(viewer.link().isConnected(), patienceMs);
}

void TestRedisLink::aHostOfAnotherProtocolIsReported()
{
    FaultProxy proxy(m_robot->server().port());
    proxy.setSwallowing(true);
    RedisViewer viewer(proxy.url());
    viewer.link().open();
    QTRY_COMPARE_WITH_TIMEOUT(proxy.connectionCount(), 1, patienceMs);

    // A swallowed connection takes what the test puts into it.
    QTRY_VERIFY_WITH_TIMEOUT((proxy.inject("220 mail.example ESMTP\r\n"), !viewer.failures().isEmpty()), patienceMs);

    QVERIFY2(viewer.failures().first().contains("does not speak the Redis protocol"),
             qPrintable(viewer.failures().first()));
}

void TestRedisLink::aWrongPasswordIsReportedWithoutThePassword()
{
    m_robot->client().command({"CONFIG", "SET", "requirepass", "correct"});
    RedisViewer viewer(QString("redis://:mistaken@127.0.0.1:%1/arm1").arg(m_robot->server().port()));

    viewer.link().open();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.failures().size(), 1, patienceMs);

    QVERIFY2(viewer.failures().first().startsWith("Redis: password refused: 127.0.0.1"),
             qPrintable(viewer.failures().first()));
    QVERIFY(!viewer.failures().first().contains("mistaken"));
    QVERIFY(!viewer.link().isConnected());
}

void TestRedisLink::aMissingPasswordSaysWhereToGiveIt()
{
    m_robot->client().command({"CONFIG", "SET", "requirepass", "correct"});
    RedisViewer viewer(m_robot->url());

    viewer.link().open();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.failures().size(), 1, patienceMs);
    QVERIFY2(viewer.failures().first().contains("asks for a password"), qPrintable(viewer.failures().first()));
}

void TestRedisLink::aServerThatIsLoadingIsWaitedFor()
{
    // The server says LOADING for as long as a slow load goes on; here the proxy says it once in its place.
    FaultProxy proxy(m_robot->server().port());
    proxy.setSwallowing(true);
    RedisViewer viewer(proxy.url());
    viewer.link().open();
    QTRY_COMPARE_WITH_TIMEOUT(proxy.connectionCount(), 1, patienceMs);

    QTRY_VERIFY_WITH_TIMEOUT(
        (proxy.inject("-LOADING Redis is loading the dataset in memory\r\n"), !viewer.failures().isEmpty()),
        patienceMs);
    QVERIFY2(viewer.failures().first().contains("is still loading its data"), qPrintable(viewer.failures().first()));

    proxy.setSwallowing(false);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.link().isConnected(), patienceMs);
}

void TestRedisLink::aKilledServerIsLostAndComesBack()
{
    RedisViewer viewer(m_robot->url());
    QVERIFY(viewer.connectToRobot());

    m_robot->server().kill();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.link().state(), RobotLink::Lost, patienceMs);
    QVERIFY(!viewer.memory());
    QCOMPARE(viewer.connectionSignals(), (QStringList{"connected", "lost"}));
    QVERIFY(m_robot->server().start());
    QTRY_VERIFY_WITH_TIMEOUT(viewer.link().isConnected(), patienceMs);

    QCOMPARE(viewer.connectionSignals(), (QStringList{"connected", "lost", "connected"}));
}

void TestRedisLink::aServerThatDoesNotAnswerIsLost()
{
    RedisViewer viewer(m_robot->url(), 1000);
    QVERIFY(viewer.connectToRobot());

    m_robot->server().pause();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.link().state(), RobotLink::Lost, patienceMs);
    QVERIFY2(viewer.failures().constLast().contains("has not answered for 1 seconds"),
             qPrintable(viewer.failures().constLast()));

    m_robot->server().resume();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.link().isConnected(), patienceMs);
}

void TestRedisLink::aServerThatDoesNotAnswerAtFirstIsTriedAgain()
{
    m_robot->server().pause();
    RedisViewer viewer(m_robot->url());

    viewer.link().open();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.failures().size(), 1, patienceMs);
    QVERIFY2(viewer.failures().first().contains("did not answer within"), qPrintable(viewer.failures().first()));

    m_robot->server().resume();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.link().isConnected(), patienceMs);
}

void TestRedisLink::aLinkDeletedByItsOwnSignalIsNoHarm_data()
{
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("stateChanged") << QByteArray(SIGNAL(stateChanged(Velk::RobotLink::State)));
    QTest::newRow("connectionEstablished") << QByteArray(SIGNAL(connectionEstablished()));
    QTest::newRow("connectionLost") << QByteArray(SIGNAL(connectionLost()));
    QTest::newRow("failed") << QByteArray(SIGNAL(failed(QString, QString)));
}

void TestRedisLink::aLinkDeletedByItsOwnSignalIsNoHarm()
{
    QFETCH(QByteArray, signal);
    Deleter deleter;
    deleter.link = RedisLink::fromUrl(m_robot->url() + "?pong-timeout=30000", nullptr);
    QVERIFY(QObject::connect(deleter.link.get(), signal.constData(), &deleter, SLOT(deleteLink())));

    deleter.link->open();
    QTRY_VERIFY_WITH_TIMEOUT(!deleter.link || deleter.link->isConnected(), patienceMs);
    m_robot->server().kill();

    QTRY_VERIFY_WITH_TIMEOUT(!deleter.link, patienceMs);
}

void TestRedisLink::theShownUrlHoldsNoPassword()
{
    RedisViewer viewer(QString("redis://joe:secret@127.0.0.1:%1/arm1").arg(m_robot->server().port()));

    QVERIFY2(!viewer.link().url().contains("secret"), qPrintable(viewer.link().url()));
    QVERIFY2(viewer.link().url().startsWith("redis://joe@127.0.0.1"), qPrintable(viewer.link().url()));
}

void TestRedisLink::theCatalogueAndTheDisplayedKeysWork()
{
    m_robot->put("Arm/Angle", "1.5");
    m_robot->raise("Bumper", "0");
    RedisViewer viewer(m_robot->url());
    auto* const displayed = new DisplayedMemoryKeyListModel(&viewer.link());
    QSignalSpy updated(displayed, &DisplayedMemoryKeyListModel::keysUpdated);
    QVERIFY(viewer.connectToRobot());
    // The catalogue of the connection resolves the displayed keys when it is ready.
    QTRY_VERIFY_WITH_TIMEOUT(!updated.isEmpty(), patienceMs);
    displayed->setSamplingPeriod(200);

    displayed->addKeys({MemoryKey("Arm/Angle", "", UnknownNature), MemoryKey("Bumper", "", UnknownNature)});
    MemoryKeyListModel catalogue(&viewer.link(), displayed->keys());
    QTRY_VERIFY_WITH_TIMEOUT(catalogue.isReady(), patienceMs);
    QCOMPARE(catalogue.keys(DataNature), QSet<MemoryKey>{MemoryKey("Arm/Angle", "", DataNature)});
    QCOMPARE(catalogue.keys(EventNature), QSet<MemoryKey>{MemoryKey("Bumper", "", EventNature)});

    const auto newest = [displayed](const char* name) {
        for (const DisplayedMemoryKey& key : displayed->displayedKeys()) {
            if (key.key().name() == QLatin1String(name) && !key.valueHistory().isEmpty())
                return key.valueHistory().last();
        }
        return QVariant();
    };
    QTRY_COMPARE_WITH_TIMEOUT(newest("Arm/Angle"), QVariant(1.5), patienceMs);
    m_robot->raise("Bumper", "\"hit\"");
    QTRY_COMPARE_WITH_TIMEOUT(newest("Bumper"), QVariant("hit"), patienceMs);

    m_robot->server().kill();
    QTRY_VERIFY_WITH_TIMEOUT(!displayed->isRobotConnected(), patienceMs);
    QVERIFY(m_robot->server().start());
    QTRY_VERIFY_WITH_TIMEOUT(displayed->isRobotConnected(), patienceMs);
    m_robot->put("Arm/Angle", "2.5");
    displayed->startWatcher(false);
    QTRY_COMPARE_WITH_TIMEOUT(newest("Arm/Angle"), QVariant(2.5), patienceMs);
}

QTEST_GUILESS_MAIN(TestRedisLink)
#include "tst_redis_link.moc"
