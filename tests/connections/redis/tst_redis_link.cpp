#include "support/fault_proxy.h"
#include "support/redis_server.h"
#include "support/redis_test_client.h"
#include "support/redis_viewer.h"

#include <memorykeymodel/displayed_memory_key_list_model.h>
#include <memorykeymodel/memory_key_list_model.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace Velk;

namespace {

constexpr int patienceMs = 60000;

QByteArrayList names(int count)
{
    QByteArrayList list;
    for (int i = 0; i < count; ++i)
        list.append("Key/" + QByteArray::number(i));
    return list;
}

} // namespace

// The receiver of the answer to the question for real time.
class RealTimeAnswer : public QObject
{
    Q_OBJECT

public:
    QList<bool> answers;

public Q_SLOTS:
    void take(bool isSupported) { answers.append(isSupported); }
};

class TestRedisLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    // Connection
    void aLinkThatWasNeverOpenedDoesNothing();
    void anInvalidUrlGivesNoLinkAndASentence();
    void theConnectionStandsAfterThePing();
    void closingTellsDisconnectedOnce();
    void aRefusedConnectionSaysWhereAndIsTriedAgain();
    void aHostThatSpeaksSomethingElseIsSaidToDoSo();
    void aWrongPasswordIsToldWithoutThePassword();
    void aMissingPasswordSaysWhereToGiveIt();
    void aServerThatIsLoadingIsWaitedFor();
    void aKilledServerIsLostAndComesBack();
    void aServerThatDoesNotAnswerIsLost();
    void aServerThatDoesNotAnswerAtFirstIsTriedAgain();
    void aLinkDeletedByItsOwnSignalIsNoHarm_data();
    void aLinkDeletedByItsOwnSignalIsNoHarm();
    void theShownUrlHoldsNoPassword();

    // Lists
    void theThreeListsAreTheIndexSets();
    void aListThatCannotBeReadIsEmptyAndSaysWhy();
    void aListOfManyNamesIsCompleteAndWithoutRepetitions();
    void listsFinishEmptyWhenTheServerGoesAway();
    void listsFinishEmptyWhenTheLinkIsClosed();
    void anInterfaceThatOutlivesItsConnectionAnswersEmpty();

    // Sampling
    void valuesAreVariants_data();
    void valuesAreVariants();
    void everyTickIsASampleWithTheServersTime();
    void keysHaveTheirOwnPeriodsWhenTheWatcherHasNone();
    void anUnwatchedKeyIsDeliveredNoMore();
    void aWatcherThatDoesNotRunDeliversNothing();
    void aBatchIsDeliveredAlsoWhenThereIsNothing();
    void aKeyThatAppearsLaterIsDelivered();
    void aKeyOfAnotherTypeIsToldAndTheOthersGoOn();
    void aValueThatIsTooLongIsToldAndTheOthersGoOn();
    void moreKeysThanOneCommandTakesAreAllSampled();
    void aTickWithoutAnswerToTheOneBeforeIsSkippedAndCounted();

    // Streams
    void aStreamDataKeyStartsWithItsNewestValueAndKeepsEverySample();
    void eventsAreDeliveredOnceFromTheWatchOn();
    void aNameThatIsEventAndMicroEventGetsBoth();
    void theProducersTimeIsTheTimeStamp();
    void timeStampsAscendWhateverTheProducerSays();
    void eventsOfALossAreDeliveredAfterIt();
    void eventsThatWereTrimmedDuringALossAreCounted();
    void eventsThatAreTrimmedBetweenTicksAreCounted();
    void aStoppedWatcherDoesNotCatchUp();
    void aServerWithOtherDataIsReadFromItsStart();

    // Real time
    void realTimeIsWhatTheMetadataSay_data();
    void realTimeIsWhatTheMetadataSay();
    void realTimeIsMeasuredWithoutMetadata();
    void aSlowConnectionIsNotRealTime();

    // Models
    void theCatalogueAndTheDisplayedKeysWork();

    // Permissions
    void whatAnAclForbidsIsToldOnce();
    void theReportSaysWhatTheServerIsAndGrants();

private:
    // Puts a name in an index set and a value behind it.
    void put(const QByteArray& name, const QByteArray& value);
    void raise(const QByteArray& name, const QByteArray& value, const QByteArray& time = "");

    std::unique_ptr<RedisServer> m_server;
    std::unique_ptr<RedisTestClient> m_client;
};

void TestRedisLink::initTestCase()
{
    qputenv("VELK_REDIS_PASSWORD", QByteArray());
    qunsetenv("VELK_REDIS_PASSWORD");
}

void TestRedisLink::init()
{
    m_server = std::make_unique<RedisServer>();
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    m_client = std::make_unique<RedisTestClient>(m_server->port());
}

void TestRedisLink::put(const QByteArray& name, const QByteArray& value)
{
    m_client->command({"SADD", "mem:{arm1}:data", name});
    m_client->command({"SET", "mem:{arm1}:v:" + name, value});
}

void TestRedisLink::raise(const QByteArray& name, const QByteArray& value, const QByteArray& time)
{
    m_client->command({"SADD", "mem:{arm1}:event", name});
    QByteArrayList command = {"XADD", "mem:{arm1}:e:" + name, "*", "v", value};
    if (!time.isEmpty())
        command << "t" << time;
    m_client->command(command);
}

// Connection

void TestRedisLink::aLinkThatWasNeverOpenedDoesNothing()
{
    RedisViewer viewer(m_server->url());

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
    RedisViewer viewer(m_server->url());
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
    QCOMPARE(viewer.messages(), QStringList());
}

void TestRedisLink::closingTellsDisconnectedOnce()
{
    RedisViewer viewer(m_server->url());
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
    m_server->kill();
    RedisViewer viewer(m_server->url());

    viewer.link().open();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.messages().size(), 1, patienceMs);
    QCOMPARE(
        viewer.messages().first(),
        QString("Redis: cannot connect | 127.0.0.1:%1 refuses the connection. Check that the server is running and "
                "that host and port are right.")
            .arg(m_server->port()));
    QCOMPARE(viewer.link().state(), RobotLink::Connecting);

    QVERIFY(m_server->start());
    QTRY_VERIFY_WITH_TIMEOUT(viewer.link().isConnected(), patienceMs);
}

void TestRedisLink::aHostThatSpeaksSomethingElseIsSaidToDoSo()
{
    FaultProxy proxy(m_server->port());
    proxy.setSwallowing(true);
    RedisViewer viewer(proxy.url());
    viewer.link().open();
    QTRY_COMPARE_WITH_TIMEOUT(proxy.connectionCount(), 1, patienceMs);

    // A swallowed connection takes what the test puts into it.
    QTRY_VERIFY_WITH_TIMEOUT((proxy.inject("220 mail.example ESMTP\r\n"), !viewer.messages().isEmpty()), patienceMs);

    QVERIFY2(viewer.messages().first().contains("does not speak the Redis protocol"),
             qPrintable(viewer.messages().first()));
}

void TestRedisLink::aWrongPasswordIsToldWithoutThePassword()
{
    m_client->command({"CONFIG", "SET", "requirepass", "correct"});
    RedisViewer viewer(QString("redis://:mistaken@127.0.0.1:%1/arm1").arg(m_server->port()));

    viewer.link().open();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.messages().size(), 1, patienceMs);

    QVERIFY2(viewer.messages().first().startsWith("Redis: password refused | 127.0.0.1"),
             qPrintable(viewer.messages().first()));
    QVERIFY(!viewer.messages().first().contains("mistaken"));
    QVERIFY(!viewer.link().isConnected());
}

void TestRedisLink::aMissingPasswordSaysWhereToGiveIt()
{
    m_client->command({"CONFIG", "SET", "requirepass", "correct"});
    RedisViewer viewer(m_server->url());

    viewer.link().open();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.messages().size(), 1, patienceMs);
    QVERIFY2(viewer.messages().first().contains("asks for a password"), qPrintable(viewer.messages().first()));
}

void TestRedisLink::aServerThatIsLoadingIsWaitedFor()
{
    // The server says LOADING for as long as a slow load goes on; here the proxy says it once in its place.
    FaultProxy proxy(m_server->port());
    proxy.setSwallowing(true);
    RedisViewer viewer(proxy.url());
    viewer.link().open();
    QTRY_COMPARE_WITH_TIMEOUT(proxy.connectionCount(), 1, patienceMs);

    QTRY_VERIFY_WITH_TIMEOUT(
        (proxy.inject("-LOADING Redis is loading the dataset in memory\r\n"), !viewer.messages().isEmpty()),
        patienceMs);
    QVERIFY2(viewer.messages().first().contains("is still loading its data"), qPrintable(viewer.messages().first()));

    proxy.setSwallowing(false);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.link().isConnected(), patienceMs);
}

void TestRedisLink::aKilledServerIsLostAndComesBack()
{
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());

    m_server->kill();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.link().state(), RobotLink::Lost, patienceMs);
    QVERIFY(!viewer.memory());
    QCOMPARE(viewer.connectionSignals(), (QStringList{"connected", "lost"}));
    QVERIFY(m_server->start());
    QTRY_VERIFY_WITH_TIMEOUT(viewer.link().isConnected(), patienceMs);

    QCOMPARE(viewer.connectionSignals(), (QStringList{"connected", "lost", "connected"}));
}

void TestRedisLink::aServerThatDoesNotAnswerIsLost()
{
    RedisViewer viewer(m_server->url(), 1000);
    QVERIFY(viewer.connectToRobot());

    m_server->pause();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.link().state(), RobotLink::Lost, patienceMs);
    QVERIFY2(viewer.messages().constLast().contains("has not answered for 1 seconds"),
             qPrintable(viewer.messages().constLast()));

    m_server->resume();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.link().isConnected(), patienceMs);
}

void TestRedisLink::aServerThatDoesNotAnswerAtFirstIsTriedAgain()
{
    m_server->pause();
    RedisViewer viewer(m_server->url());

    viewer.link().open();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.messages().size(), 1, patienceMs);
    QVERIFY2(viewer.messages().first().contains("did not answer within"), qPrintable(viewer.messages().first()));

    m_server->resume();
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

// Deletes an object when it is told to.
class Deleter : public QObject
{
    Q_OBJECT

public:
    std::unique_ptr<RedisLink> link;

public Q_SLOTS:
    void deleteLink() { link.reset(); }
};

void TestRedisLink::aLinkDeletedByItsOwnSignalIsNoHarm()
{
    QFETCH(QByteArray, signal);
    Deleter deleter;
    deleter.link = RedisLink::fromUrl(m_server->url() + "?pong-timeout=30000", nullptr);
    QVERIFY(QObject::connect(deleter.link.get(), signal.constData(), &deleter, SLOT(deleteLink())));

    deleter.link->open();
    QTRY_VERIFY_WITH_TIMEOUT(!deleter.link || deleter.link->isConnected(), patienceMs);
    m_server->kill();

    QTRY_VERIFY_WITH_TIMEOUT(!deleter.link, patienceMs);
}

void TestRedisLink::theShownUrlHoldsNoPassword()
{
    RedisViewer viewer(QString("redis://joe:secret@127.0.0.1:%1/arm1").arg(m_server->port()));

    QVERIFY2(!viewer.link().url().contains("secret"), qPrintable(viewer.link().url()));
    QVERIFY2(viewer.link().url().startsWith("redis://joe@127.0.0.1"), qPrintable(viewer.link().url()));
}

// Lists

void TestRedisLink::theThreeListsAreTheIndexSets()
{
    m_client->command({"SADD", "mem:{arm1}:data", "Arm/Angle", "Gripper"});
    m_client->command({"SADD", "mem:{arm1}:event", "Bumper"});
    m_client->command({"SADD", "mem:{arm1}:microevent", "Touch"});
    m_client->command({"SADD", "mem:{arm2}:data", "of another robot"});
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());

    const QFuture<QStringList> data = viewer.memory()->getDataList();
    const QFuture<QStringList> events = viewer.memory()->getEventList();
    const QFuture<QStringList> microEvents = viewer.memory()->getMicroEventList();

    QCOMPARE(RedisViewer::names(data), (QStringList{"Arm/Angle", "Gripper"}));
    QCOMPARE(RedisViewer::names(events), QStringList{"Bumper"});
    QCOMPARE(RedisViewer::names(microEvents), QStringList{"Touch"});
}

void TestRedisLink::aListThatCannotBeReadIsEmptyAndSaysWhy()
{
    m_client->command({"SET", "mem:{arm1}:data", "not a set"});
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());

    QCOMPARE(RedisViewer::names(viewer.memory()->getDataList()), QStringList());
    QCOMPARE(viewer.messages().size(), 1);
    QVERIFY2(viewer.messages().first().contains("mem:{arm1}:data"), qPrintable(viewer.messages().first()));
}

void TestRedisLink::aListOfManyNamesIsCompleteAndWithoutRepetitions()
{
    // More than are asked for at once, so that the set is walked through.
    const int count = 100001;
    m_client->command(QByteArrayList{"SADD", "mem:{arm1}:data"} + names(count));
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());

    const QStringList list = RedisViewer::names(viewer.memory()->getDataList());

    QCOMPARE(list.size(), count);
    QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), count);
}

void TestRedisLink::listsFinishEmptyWhenTheServerGoesAway()
{
    m_client->command({"SADD", "mem:{arm1}:data", "Arm/Angle"});
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());

    m_server->pause();
    const QFuture<QStringList> data = viewer.memory()->getDataList();
    m_server->kill();

    QCOMPARE(RedisViewer::names(data), QStringList());
}

void TestRedisLink::listsFinishEmptyWhenTheLinkIsClosed()
{
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    const QFuture<QStringList> data = viewer.memory()->getDataList();

    viewer.link().close();

    QVERIFY(data.isFinished());
    QCOMPARE(RedisViewer::names(data), QStringList());
}

void TestRedisLink::anInterfaceThatOutlivesItsConnectionAnswersEmpty()
{
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    const boost::shared_ptr<MemoryInterface> memory = viewer.memory();
    viewer.link().close();
    RealTimeAnswer answer;

    memory->watchKey("Arm/Angle", 100);
    memory->startWatcher(200, 100);
    memory->setGatherPeriod(200);
    memory->setSamplingPeriod(100);
    memory->isRealTimeSupported(&answer, "take");
    memory->unwatchKey("Arm/Angle");
    memory->unwatchAll();
    memory->stopWatcher();

    QCOMPARE(RedisViewer::names(memory->getDataList()), QStringList());
    QCOMPARE(RedisViewer::names(memory->getEventList()), QStringList());
    QCOMPARE(RedisViewer::names(memory->getMicroEventList()), QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(answer.answers, QList<bool>{false}, patienceMs);
}

// Sampling

void TestRedisLink::valuesAreVariants_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("boolean") << QByteArray("true") << QVariant(true);
    QTest::newRow("whole number") << QByteArray("-42") << QVariant(qlonglong(-42));
    QTest::newRow("large whole number") << QByteArray("9007199254740993") << QVariant(qlonglong(9007199254740993));
    QTest::newRow("number") << QByteArray("36.5") << QVariant(36.5);
    QTest::newRow("text") << QByteArray("\"open\"") << QVariant(QString("open"));
    QTest::newRow("list") << QByteArray("[1,2.5,\"a\"]") << QVariant(QVariantList{qlonglong(1), 2.5, QString("a")});
    QTest::newRow("map") << QByteArray("{\"x\":1}") << QVariant(QVariantMap{{"x", qlonglong(1)}});
    QTest::newRow("null") << QByteArray("null") << QVariant();
    QTest::newRow("not JSON") << QByteArray("open the gripper") << QVariant(QString("open the gripper"));
    QTest::newRow("two values are no JSON") << QByteArray("1,2") << QVariant(QString("1,2"));
    QTest::newRow("empty") << QByteArray("") << QVariant(QString(""));
    QTest::newRow("not UTF-8") << QByteArray("caf\xe9") << QVariant(QString("caf\xef\xbf\xbd"));
}

void TestRedisLink::valuesAreVariants()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, value);
    put("Key", bytes);
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());

    viewer.watch({"Key"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.samples("Key").isEmpty(), patienceMs);

    const QVariant sample = viewer.samples("Key").first();
    QCOMPARE(sample, value);
    QCOMPARE(sample.userType(), value.userType());
}

void TestRedisLink::everyTickIsASampleWithTheServersTime()
{
    put("Arm/Angle", "1");
    const double before = m_client->list({"TIME"}).first().toDouble();
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());

    viewer.watch({"Arm/Angle"});
    QTRY_VERIFY_WITH_TIMEOUT(viewer.values("Arm/Angle").size() >= 5, patienceMs);
    m_client->command({"SET", "mem:{arm1}:v:Arm/Angle", "2"});
    QTRY_COMPARE_WITH_TIMEOUT(viewer.changes("Arm/Angle"), (QStringList{"1", "2"}), patienceMs);

    const double after = m_client->list({"TIME"}).first().toDouble() + 1.0;
    QVERIFY(viewer.samples("Arm/Angle").firstKey() >= before);
    QVERIFY(viewer.samples("Arm/Angle").lastKey() <= after);
    QVERIFY(!viewer.hasDisorder());
}

void TestRedisLink::keysHaveTheirOwnPeriodsWhenTheWatcherHasNone()
{
    put("Fast", "1");
    put("Slow", "1");
    RedisViewer viewer(m_server->url());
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

void TestRedisLink::anUnwatchedKeyIsDeliveredNoMore()
{
    put("A", "1");
    put("B", "1");
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"A", "B"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values("A").isEmpty() && !viewer.values("B").isEmpty(), patienceMs);

    viewer.memory()->unwatchKey("A");
    viewer.memory()->unwatchKey("never watched");
    const qsizetype countA = viewer.values("A").size();
    const qsizetype countB = viewer.values("B").size();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.values("B").size() >= countB + 10, patienceMs);

    QCOMPARE(viewer.values("A").size(), countA);
}

void TestRedisLink::aWatcherThatDoesNotRunDeliversNothing()
{
    put("A", "1");
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"A"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values("A").isEmpty(), patienceMs);

    viewer.memory()->stopWatcher();
    const int batches = viewer.batchCount();
    // Two round trips: ticks and deliveries that were on their way would be here.
    RedisViewer::names(viewer.memory()->getDataList());
    RedisViewer::names(viewer.memory()->getDataList());

    QCOMPARE(viewer.batchCount(), batches);
}

void TestRedisLink::aBatchIsDeliveredAlsoWhenThereIsNothing()
{
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());

    viewer.watch({"unknown to the robot"});

    QTRY_VERIFY_WITH_TIMEOUT(viewer.batchCount() >= 3, patienceMs);
    QCOMPARE(viewer.values("unknown to the robot"), QStringList());
}

void TestRedisLink::aKeyThatAppearsLaterIsDelivered()
{
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"Value", "Stream", "Event"});
    QTRY_VERIFY_WITH_TIMEOUT(viewer.batchCount() >= 1, patienceMs);

    put("Value", "1");
    raise("Event", "2");
    m_client->command({"SADD", "mem:{arm1}:data", "Stream"});
    m_client->command({"XADD", "mem:{arm1}:v:Stream", "*", "v", "3"});

    QTRY_COMPARE_WITH_TIMEOUT(viewer.changes("Value"), QStringList{"1"}, patienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Event"), QStringList{"2"}, patienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Stream"), QStringList{"3"}, patienceMs);
}

void TestRedisLink::aKeyOfAnotherTypeIsToldAndTheOthersGoOn()
{
    put("Good", "1");
    raise("Bumper", "1");
    m_client->command({"SADD", "mem:{arm1}:data", "Bad"});
    m_client->command({"LPUSH", "mem:{arm1}:v:Bad", "1"});
    m_client->command({"SADD", "mem:{arm1}:event", "Worse"});
    m_client->command({"SET", "mem:{arm1}:e:Worse", "1"});
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());

    viewer.watch({"Good", "Bad", "Worse", "Bumper"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values("Good").isEmpty(), patienceMs);
    raise("Bumper", "2");

    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Bumper"), QStringList{"2"}, patienceMs);
    QCOMPARE(viewer.messages().size(), 2);
    QVERIFY2(viewer.messages().at(0).contains("mem:{arm1}:v:Bad"), qPrintable(viewer.messages().at(0)));
    QVERIFY2(viewer.messages().at(1).contains("mem:{arm1}:e:Worse"), qPrintable(viewer.messages().at(1)));
    QVERIFY(viewer.link().isConnected());

    // One that changes its type while it is read is found as well.
    m_client->command({"DEL", "mem:{arm1}:e:Bumper"});
    m_client->command({"SET", "mem:{arm1}:e:Bumper", "1"});
    QTRY_COMPARE_WITH_TIMEOUT(viewer.messages().size(), 3, patienceMs);
}

void TestRedisLink::aValueThatIsTooLongIsToldAndTheOthersGoOn()
{
    put("Image", "1");
    put("Good", "1");
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"Good", "Image"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values("Image").isEmpty(), patienceMs);

    // The largest value that the server takes.
    m_client->command({"SETRANGE", "mem:{arm1}:v:Image", QByteArray::number(512 * 1024 * 1024 - 1), "1"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.messages().isEmpty(), patienceMs);
    QVERIFY2(viewer.messages().first().contains("\"Image\""), qPrintable(viewer.messages().first()));
    QVERIFY2(viewer.messages().first().contains("512 MiB"), qPrintable(viewer.messages().first()));
    QVERIFY(viewer.link().isConnected());
    m_client->command({"SET", "mem:{arm1}:v:Good", "2"});
    QTRY_COMPARE_WITH_TIMEOUT(viewer.changes("Good"), (QStringList{"1", "2"}), patienceMs);

    m_client->command({"SET", "mem:{arm1}:v:Image", "2"});
    QTRY_COMPARE_WITH_TIMEOUT(viewer.changes("Image"), (QStringList{"1", "2"}), patienceMs);
}

void TestRedisLink::moreKeysThanOneCommandTakesAreAllSampled()
{
    const QByteArrayList keys = names(2500);
    QByteArrayList command = {"MSET"};
    for (const QByteArray& key : keys)
        command << "mem:{arm1}:v:" + key << key;
    m_client->command(command);
    m_client->command(QByteArrayList{"SADD", "mem:{arm1}:data"} + keys);
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    QStringList watched;
    for (const QByteArray& key : keys)
        watched.append(QString::fromUtf8(key));

    viewer.watch(watched, 100);

    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values(watched.last()).isEmpty() && !viewer.values(watched.first()).isEmpty(),
                             patienceMs);
    for (const QString& name : watched)
        QTRY_COMPARE_WITH_TIMEOUT(viewer.changes(name), QStringList{name}, patienceMs);
}

void TestRedisLink::aTickWithoutAnswerToTheOneBeforeIsSkippedAndCounted()
{
    put("A", "1");
    FaultProxy proxy(m_server->port());
    RedisViewer viewer(proxy.url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"A"}, 20);
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values("A").isEmpty(), patienceMs);

    proxy.setSwallowing(true);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.link().losses().skippedTicks >= 5, patienceMs);

    QVERIFY(viewer.link().losses("A").skippedTicks >= 5);
    QCOMPARE(viewer.link().losses("A"), viewer.link().losses());
    QCOMPARE(viewer.link().losses("never watched"), SampleLosses());
    QVERIFY(viewer.link().isConnected());
}

// Streams

void TestRedisLink::aStreamDataKeyStartsWithItsNewestValueAndKeepsEverySample()
{
    m_client->command({"SADD", "mem:{arm1}:data", "Angle"});
    m_client->command({"XADD", "mem:{arm1}:v:Angle", "*", "v", "1"});
    m_client->command({"XADD", "mem:{arm1}:v:Angle", "*", "v", "2"});
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"Angle"}, 200);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Angle"), QStringList{"2"}, patienceMs);

    QList<QByteArrayList> commands;
    QStringList expected = {"2"};
    for (int i = 0; i < 3000; ++i) {
        commands.append({"XADD", "mem:{arm1}:v:Angle", "*", "v", QByteArray::number(i)});
        expected.append(QString::number(i));
    }
    QCOMPARE(m_client->pipeline(commands), 3000);

    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Angle").size(), expected.size(), patienceMs);
    QCOMPARE(viewer.values("Angle"), expected);
    QVERIFY(!viewer.hasDisorder());
    QCOMPARE(viewer.link().losses(), SampleLosses());
}

void TestRedisLink::eventsAreDeliveredOnceFromTheWatchOn()
{
    raise("Bumper", "\"before\"");
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    put("Value", "1");
    viewer.watch({"Bumper", "Value"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values("Value").isEmpty(), patienceMs);

    raise("Bumper", "\"left\"");
    raise("Bumper", "\"right\"");
    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Bumper"), (QStringList{"left", "right"}), patienceMs);
    const int batches = viewer.batchCount();
    QTRY_VERIFY_WITH_TIMEOUT(viewer.batchCount() > batches + 3, patienceMs);

    QCOMPARE(viewer.values("Bumper"), (QStringList{"left", "right"}));
}

void TestRedisLink::aNameThatIsEventAndMicroEventGetsBoth()
{
    raise("Touch", "0");
    m_client->command({"SADD", "mem:{arm1}:microevent", "Touch"});
    put("Touch", "7");
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"Touch"});
    QTRY_COMPARE_WITH_TIMEOUT(viewer.changes("Touch"), QStringList{"7"}, patienceMs);

    raise("Touch", "1");
    m_client->command({"XADD", "mem:{arm1}:m:Touch", "*", "v", "2"});

    QTRY_VERIFY_WITH_TIMEOUT(viewer.values("Touch").contains("1") && viewer.values("Touch").contains("2"), patienceMs);
    QVERIFY(!viewer.hasDisorder());
}

void TestRedisLink::theProducersTimeIsTheTimeStamp()
{
    raise("Bumper", "0");
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    put("Value", "1");
    viewer.watch({"Bumper", "Value"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values("Value").isEmpty(), patienceMs);

    raise("Bumper", "1", "12.5");
    raise("Bumper", "2", "13.25");
    QTRY_COMPARE_WITH_TIMEOUT(viewer.samples("Bumper").keys(), (QList<double>{12.5, 13.25}), patienceMs);

    // Without a time of the producer's, the server's counts.
    m_client->command({"XADD", "mem:{arm1}:e:Bumper", "4000000000500-0", "v", "3", "t", "noon"});
    QTRY_COMPARE_WITH_TIMEOUT(viewer.samples("Bumper").keys(), (QList<double>{12.5, 13.25, 4000000000.5}), patienceMs);
}

void TestRedisLink::timeStampsAscendWhateverTheProducerSays()
{
    raise("Bumper", "0");
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    put("Value", "1");
    viewer.watch({"Bumper", "Value"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values("Value").isEmpty(), patienceMs);

    for (const char* time : {"5", "5", "4", "1e300", "6", "nan", "inf"})
        raise("Bumper", time, time);

    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Bumper").size(), 7, patienceMs);
    QVERIFY(!viewer.hasDisorder());
    QCOMPARE(viewer.values("Bumper"), (QStringList{"5", "5", "4", "1e+300", "6", "nan", "inf"}));
}

void TestRedisLink::eventsOfALossAreDeliveredAfterIt()
{
    raise("Bumper", "0");
    FaultProxy proxy(m_server->port());
    RedisViewer viewer(proxy.url());
    QVERIFY(viewer.connectToRobot());
    put("Value", "1");
    viewer.watch({"Bumper", "Value"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values("Value").isEmpty(), patienceMs);
    raise("Bumper", "1");
    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Bumper"), QStringList{"1"}, patienceMs);

    proxy.closeAll();
    raise("Bumper", "2");
    raise("Bumper", "3");
    QTRY_COMPARE_WITH_TIMEOUT(viewer.connectionSignals(), (QStringList{"connected", "lost", "connected"}), patienceMs);

    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Bumper"), (QStringList{"1", "2", "3"}), patienceMs);
    QCOMPARE(viewer.link().losses("Bumper").trimmed, 0);
    QVERIFY(!viewer.hasDisorder());
}

void TestRedisLink::eventsThatWereTrimmedDuringALossAreCounted()
{
    raise("Bumper", "0");
    FaultProxy proxy(m_server->port());
    RedisViewer viewer(proxy.url());
    QVERIFY(viewer.connectToRobot());
    put("Value", "1");
    viewer.watch({"Bumper", "Value"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values("Value").isEmpty(), patienceMs);
    raise("Bumper", "1");
    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Bumper"), QStringList{"1"}, patienceMs);

    proxy.closeAll();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.link().state(), RobotLink::Lost, patienceMs);
    for (int i = 2; i <= 11; ++i)
        m_client->command({"XADD", "mem:{arm1}:e:Bumper", "MAXLEN", "3", "*", "v", QByteArray::number(i)});

    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Bumper"), (QStringList{"1", "9", "10", "11"}), patienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.link().losses("Bumper").trimmed, 7, patienceMs);
    QCOMPARE(viewer.link().losses().trimmed, 7);
}

void TestRedisLink::eventsThatAreTrimmedBetweenTicksAreCounted()
{
    raise("Bumper", "0");
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    put("Value", "1");
    viewer.watch({"Bumper", "Value"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values("Value").isEmpty(), patienceMs);

    // In one transaction no tick comes in between.
    QList<QByteArrayList> commands = {{"MULTI"}};
    for (int i = 1; i <= 100; ++i)
        commands.append({"XADD", "mem:{arm1}:e:Bumper", "MAXLEN", "10", "*", "v", QByteArray::number(i)});
    commands.append({"EXEC"});
    QCOMPARE(m_client->pipeline(commands), 102);

    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Bumper").size(), 10, patienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.link().losses("Bumper").trimmed, 90, patienceMs);
}

void TestRedisLink::aStoppedWatcherDoesNotCatchUp()
{
    raise("Bumper", "0");
    put("Value", "1");
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"Bumper", "Value"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values("Value").isEmpty(), patienceMs);

    viewer.memory()->stopWatcher();
    raise("Bumper", "1");
    const qsizetype count = viewer.values("Value").size();
    viewer.memory()->startWatcher(20, 10);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.values("Value").size() > count, patienceMs);
    raise("Bumper", "2");

    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Bumper"), QStringList{"2"}, patienceMs);
}

void TestRedisLink::aServerWithOtherDataIsReadFromItsStart()
{
    raise("Bumper", "0");
    put("Value", "1");
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"Bumper", "Value"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.values("Value").isEmpty(), patienceMs);
    raise("Bumper", "1");
    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Bumper"), QStringList{"1"}, patienceMs);

    m_server->kill();
    QVERIFY(m_server->start());
    m_client->command({"SADD", "mem:{arm1}:event", "Bumper"});
    m_client->command({"XADD", "mem:{arm1}:e:Bumper", "1-1", "v", "2"});
    put("Value", "2");

    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Bumper"), (QStringList{"1", "2"}), patienceMs);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.changes("Value"), (QStringList{"1", "2"}), patienceMs);
    QCOMPARE(viewer.link().losses("Bumper").trimmed, 0);
    QVERIFY(!viewer.hasDisorder());
}

// Real time

void TestRedisLink::realTimeIsWhatTheMetadataSay_data()
{
    QTest::addColumn<QByteArray>("said");
    QTest::addColumn<bool>("isSupported");
    QTest::newRow("yes") << QByteArray("1") << true;
    QTest::newRow("no, however near the server is") << QByteArray("0") << false;
    QTest::newRow("in words") << QByteArray("true") << true;
}

void TestRedisLink::realTimeIsWhatTheMetadataSay()
{
    QFETCH(QByteArray, said);
    QFETCH(bool, isSupported);
    m_client->command({"HSET", "mem:{arm1}:meta", "realtime", said});
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    RealTimeAnswer answer;

    viewer.memory()->isRealTimeSupported(&answer, "take");

    QTRY_COMPARE_WITH_TIMEOUT(answer.answers, QList<bool>{isSupported}, patienceMs);
}

void TestRedisLink::realTimeIsMeasuredWithoutMetadata()
{
    RedisViewer viewer(m_server->url());
    QVERIFY(viewer.connectToRobot());
    RealTimeAnswer answer;

    viewer.memory()->isRealTimeSupported(&answer, "take");

    // Which answer depends on how busy this machine is.
    QTRY_COMPARE_WITH_TIMEOUT(answer.answers.size(), 1, patienceMs);
}

void TestRedisLink::aSlowConnectionIsNotRealTime()
{
    FaultProxy proxy(m_server->port());
    proxy.setDelay(20);
    RedisViewer viewer(proxy.url());
    QVERIFY(viewer.connectToRobot());
    RealTimeAnswer answer;

    viewer.memory()->isRealTimeSupported(&answer, "take");

    QTRY_COMPARE_WITH_TIMEOUT(answer.answers, QList<bool>{false}, patienceMs);
}

// Models

void TestRedisLink::theCatalogueAndTheDisplayedKeysWork()
{
    put("Arm/Angle", "1.5");
    raise("Bumper", "0");
    RedisViewer viewer(m_server->url());
    auto* const displayed = new DisplayedMemoryKeyListModel(&viewer.link());
    QSignalSpy updated(displayed, &DisplayedMemoryKeyListModel::keysUpdated);
    QVERIFY(viewer.connectToRobot());
    // The catalogue of the connection settles what is displayed when it is ready.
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
    raise("Bumper", "\"hit\"");
    QTRY_COMPARE_WITH_TIMEOUT(newest("Bumper"), QVariant("hit"), patienceMs);

    m_server->kill();
    QTRY_VERIFY_WITH_TIMEOUT(!displayed->isRobotConnected(), patienceMs);
    QVERIFY(m_server->start());
    QTRY_VERIFY_WITH_TIMEOUT(displayed->isRobotConnected(), patienceMs);
    put("Arm/Angle", "2.5");
    displayed->startWatcher(false);
    QTRY_COMPARE_WITH_TIMEOUT(newest("Arm/Angle"), QVariant(2.5), patienceMs);
}

// Permissions

void TestRedisLink::whatAnAclForbidsIsToldOnce()
{
    put("Arm/Angle", "1");
    raise("Bumper", "0");
    m_client->command({"ACL", "SETUSER", "guest", "on", ">pass", "~mem:*", "+@read", "+@connection", "+time", "-mget"});
    RedisViewer viewer(QString("redis://guest:pass@127.0.0.1:%1/arm1").arg(m_server->port()));
    QVERIFY(viewer.connectToRobot());
    viewer.watch({"Arm/Angle", "Bumper"});
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.messages().isEmpty(), patienceMs);

    raise("Bumper", "1");
    QTRY_COMPARE_WITH_TIMEOUT(viewer.values("Bumper"), QStringList{"1"}, patienceMs);

    QCOMPARE(viewer.messages().size(), 1);
    QVERIFY2(viewer.messages().first().contains("mget"), qPrintable(viewer.messages().first()));
    QVERIFY(viewer.link().isConnected());
}

void TestRedisLink::theReportSaysWhatTheServerIsAndGrants()
{
    m_client->command({"HSET", "mem:{arm1}:meta", "name", "Arm One"});
    m_client->command({"ACL", "SETUSER", "guest", "on", ">pass", "~mem:*", "+@all", "-xread"});
    RedisViewer viewer(QString("redis://guest:pass@127.0.0.1:%1/arm1").arg(m_server->port()));
    QVERIFY(viewer.connectToRobot());
    QList<RedisServerReport> reports;

    viewer.link().requestServerReport([&reports](const RedisServerReport& report) { reports.append(report); });
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, patienceMs);

    const RedisServerReport report = reports.first();
    QCOMPARE(report.address, QString("127.0.0.1:%1").arg(m_server->port()));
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
    QCOMPARE(viewer.messages(), QStringList());
}

QTEST_GUILESS_MAIN(TestRedisLink)
#include "tst_redis_link.moc"
