// SPDX-FileCopyrightText: The memorykeymodel developers
// SPDX-License-Identifier: Apache-2.0

#include "support/fault_proxy.h"
#include "support/model_viewer.h"
#include "support/redis_server.h"
#include "support/redis_test_client.h"

#include <memorykeymodel/memory_key_list_model.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Velk;

namespace {

constexpr int patience = 60000;

// Everything that a user can get to see of the viewer's link.
QString everythingShown(ModelViewer& viewer)
{
    return (viewer.failures() + viewer.errors).join(QLatin1Char('\n')) + viewer.link().url();
}

// Somebody else's server: what it sends when it is connected to, and then when it is spoken to.
class StrangeServer : public QTcpServer
{
public:
    explicit StrangeServer(const QByteArray& answer)
    {
        connect(this, &QTcpServer::newConnection, this, [this, answer] {
            QTcpSocket* const client = nextPendingConnection();
            connect(client, &QTcpSocket::readyRead, client, [client, answer] {
                client->readAll();
                client->write(answer);
            });
        });
        listen(QHostAddress::LocalHost);
    }

    QString url() const { return QStringLiteral("redis://127.0.0.1:%1/arm1").arg(serverPort()); }
};

} // namespace

class TestRedisRefusals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { qunsetenv("VELK_REDIS_PASSWORD"); }

    void aWrongPasswordIsExplainedAndNotShownAndTheRightOneConnects()
    {
        RedisServer server({QStringLiteral("--requirepass"), QStringLiteral("right")});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const QString url = QStringLiteral("redis://:hunter2@127.0.0.1:%1/arm1").arg(server.port());
        ModelViewer viewer(url);

        viewer.link().open();

        QTRY_VERIFY_WITH_TIMEOUT(viewer.hasFailure(QStringLiteral("does not take the user name or the password")),
                                 patience);
        QVERIFY2(!everythingShown(viewer).contains(QStringLiteral("hunter2")), qPrintable(everythingShown(viewer)));
        QVERIFY(viewer.hasFailure(QStringLiteral("127.0.0.1:%1").arg(server.port())));
        QCOMPARE(viewer.link().state(), RobotLink::Connecting);
        QCOMPARE(viewer.states, QStringList());

        RedisTestClient(server.port(), "right").command({"CONFIG", "SET", "requirepass", "hunter2"});
        QTRY_COMPARE_WITH_TIMEOUT(viewer.states, QStringList({QStringLiteral("robotConnected true")}), patience);
    }

    void aServerThatQuotesThePasswordIsExplainedWithoutIt_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("short") << QStringLiteral("hunter2");
        QTest::newRow("longer than the server quotes") << QStringLiteral("hunter2").repeated(30);
    }
    void aServerThatQuotesThePasswordIsExplainedWithoutIt()
    {
        QFETCH(QString, password);
        // It answers that it does not know AUTH, and with which arguments.
        RedisServer server({QStringLiteral("--rename-command"), QStringLiteral("AUTH"), QString()});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ModelViewer viewer(QStringLiteral("redis://viewer:%1@127.0.0.1:%2/arm1").arg(password).arg(server.port()));

        viewer.link().open();

        QTRY_VERIFY_WITH_TIMEOUT(viewer.hasFailure(QStringLiteral("does not take a user name or a password")),
                                 patience);
        QVERIFY2(!everythingShown(viewer).contains(QStringLiteral("hunter2")), qPrintable(everythingShown(viewer)));
    }

    void aWrongPasswordThatIsAWordOfTheErrorIsStillAWrongPassword()
    {
        RedisServer server({QStringLiteral("--requirepass"), QStringLiteral("right")});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ModelViewer viewer(QStringLiteral("redis://:password@127.0.0.1:%1/arm1").arg(server.port()));

        viewer.link().open();

        QTRY_VERIFY2_WITH_TIMEOUT(viewer.hasFailure(QStringLiteral("does not take the user name or the password")),
                                  qPrintable(viewer.failures().join(QLatin1Char('\n'))), patience);
    }

    void aMissingPasswordIsExplained()
    {
        RedisServer server({QStringLiteral("--requirepass"), QStringLiteral("right")});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ModelViewer viewer(server.url());

        viewer.link().open();

        QTRY_VERIFY_WITH_TIMEOUT(viewer.hasFailure(QStringLiteral("asks for a password")), patience);
        qputenv("VELK_REDIS_PASSWORD", "right");
        QTRY_VERIFY_WITH_TIMEOUT(viewer.link().isConnected(), patience);
    }

    void aUserOfAnAccessListConnectsWithHisOwnPassword()
    {
        RedisServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        RedisTestClient(server.port()).command({"ACL", "SETUSER", "viewer", "on", ">se/cret", "~*", "+@all"});
        ModelViewer viewer(QStringLiteral("redis://viewer:se%2Fcret@127.0.0.1:%1/arm1").arg(server.port()));

        viewer.link().open();

        QTRY_VERIFY_WITH_TIMEOUT(viewer.link().isConnected(), patience);
        QVERIFY2(viewer.link().url().startsWith(QStringLiteral("redis://viewer@127.0.0.1:%1/arm1").arg(server.port())),
                 qPrintable(viewer.link().url()));
        QCOMPARE(viewer.failures(), QStringList());
    }

    void aPasswordFileThatIsMissingIsExplained()
    {
        RedisServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ModelViewer viewer(server.url() + QStringLiteral("?password-file=/nonexistent/password"));

        viewer.link().open();

        QTRY_VERIFY_WITH_TIMEOUT(viewer.hasFailure(QStringLiteral("/nonexistent/password")), patience);
        QVERIFY(!viewer.link().isConnected());
    }

    void aRefusedConnectionIsExplainedAndMadeAsSoonAsTheServerIsThere()
    {
        RedisServer server;
        ModelViewer viewer(server.url());
        viewer.link().open();
        QTRY_VERIFY_WITH_TIMEOUT(viewer.hasFailure(QStringLiteral("refuses the connection")), patience);
        QVERIFY(viewer.hasFailure(QStringLiteral("127.0.0.1:%1").arg(server.port())));
        QCOMPARE(viewer.link().state(), RobotLink::Connecting);

        QVERIFY2(server.start(), qPrintable(server.errorString()));

        QTRY_COMPARE_WITH_TIMEOUT(viewer.states, QStringList({QStringLiteral("robotConnected true")}), patience);
    }

    void aHostWithoutAnAddressIsExplained()
    {
        ModelViewer viewer(QStringLiteral("redis://robot.invalid/arm1"));

        viewer.link().open();

        QTRY_VERIFY_WITH_TIMEOUT(viewer.hasFailure(QStringLiteral("no host of the name robot.invalid")), patience);
    }

    void aServerThatIsLoadingIsWaitedFor()
    {
        RedisServer server({QStringLiteral("--rdbcompression"), QStringLiteral("no")});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        RedisTestClient robot(server.port());
        for (int i = 0; i < 30; ++i)
            robot.command({"SET", "mem:{arm1}:v:" + QByteArray::number(i), QByteArray(10000, 'x')});
        QCOMPARE(robot.command({"SAVE"}), QByteArray("OK"));
        server.stop();
        // Each key takes 100 ms to load, and the server's clients are served in between.
        server.setArguments({QStringLiteral("--key-load-delay"), QStringLiteral("100000"),
                             QStringLiteral("--loading-process-events-interval-bytes"), QStringLiteral("1024")});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ModelViewer viewer(server.url());

        viewer.link().open();
        viewer.display({QStringLiteral("7")});

        QTRY_VERIFY_WITH_TIMEOUT(viewer.hasFailure(QStringLiteral("still loading its data")), patience);
        QTRY_COMPARE_WITH_TIMEOUT(viewer.newestValue(QStringLiteral("7")).toString().size(), 10000, patience);
        QCOMPARE(viewer.states, QStringList({QStringLiteral("robotConnected true")}));
    }

    void aUserWhoMayDoNothingIsToldWhatIsMissing()
    {
        RedisServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        RedisTestClient(server.port()).command({"ACL", "SETUSER", "nobody", "on", ">x", "resetkeys", "-@all"});
        ModelViewer viewer(QStringLiteral("redis://nobody:x@127.0.0.1:%1/arm1").arg(server.port()));

        viewer.link().open();

        QTRY_VERIFY_WITH_TIMEOUT(viewer.hasFailure(QStringLiteral("does not permit")), patience);
        QVERIFY2(viewer.hasFailure(QStringLiteral("ping")), qPrintable(everythingShown(viewer)));
        QVERIFY(!viewer.link().isConnected());
    }

    void aUserWhoMayNotReadTheValuesIsToldSoAndHasTheCatalogue()
    {
        RedisServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        RedisTestClient robot(server.port());
        robot.command({"SADD", "mem:{arm1}:data", "A"});
        robot.command({"SET", "mem:{arm1}:v:A", "1"});
        robot.command({"ACL", "SETUSER", "lister", "on", ">x", "~*", "+@all", "-mget"});
        ModelViewer viewer(QStringLiteral("redis://lister:x@127.0.0.1:%1/arm1").arg(server.port()));
        viewer.link().open();
        viewer.display({QStringLiteral("A")});

        QTRY_VERIFY_WITH_TIMEOUT(viewer.hasFailure(QStringLiteral("does not permit")), patience);
        QVERIFY2(viewer.hasFailure(QStringLiteral("mget")), qPrintable(everythingShown(viewer)));
        MemoryKeyListModel catalogue(&viewer.link(), {});
        QTRY_VERIFY_WITH_TIMEOUT(catalogue.isReady(), patience);
        QCOMPARE(catalogue.keys(DataNature).size(), 1);
        QCOMPARE(viewer.values(QStringLiteral("A")), QList<QVariant>());
        QVERIFY(viewer.link().isConnected());

        robot.command({"ACL", "SETUSER", "lister", "+mget"});
        QTRY_COMPARE_WITH_TIMEOUT(viewer.newestValue(QStringLiteral("A")), QVariant(1LL), patience);
    }

    void aUserWhoMayNotListGetsAnEmptyCatalogue()
    {
        RedisServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        RedisTestClient robot(server.port());
        robot.command({"SADD", "mem:{arm1}:data", "A"});
        robot.command({"ACL", "SETUSER", "reader", "on", ">x", "~mem:{arm1}:v:*", "+@all"});
        ModelViewer viewer(QStringLiteral("redis://reader:x@127.0.0.1:%1/arm1").arg(server.port()));
        viewer.link().open();
        QTRY_VERIFY_WITH_TIMEOUT(viewer.link().isConnected(), patience);

        MemoryKeyListModel catalogue(&viewer.link(), {});

        QTRY_VERIFY_WITH_TIMEOUT(catalogue.isReady(), patience);
        QCOMPARE(catalogue.keys().size(), 0);
        QVERIFY(viewer.hasFailure(QStringLiteral("does not permit")));
    }

    // The lines of docs/redis-robot-memory.md.
    void thePermissionsThatAreDocumentedAreEnough()
    {
        RedisServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        RedisTestClient admin(server.port());
        QCOMPARE(admin.command({"ACL", "SETUSER", "viewer", "on", ">x", "resetkeys", "%R~mem:{arm1}:*", "resetchannels",
                                "-@all", "+@read", "+@connection", "+time", "+role", "+info", "+cluster|slots", "-keys",
                                "-randomkey"}),
                 QByteArray("OK"));
        QCOMPARE(admin.command({"ACL", "SETUSER", "default", "resetkeys", "~mem:{arm1}:*", "resetchannels", "-@all",
                                "+@connection", "+@transaction", "+set", "+mset", "+xadd", "+sadd", "+srem", "+del",
                                "+hset"}),
                 QByteArray("OK"));
        RedisTestClient robot(server.port());
        QCOMPARE(robot.pipeline({{"MULTI"},
                                 {"SADD", "mem:{arm1}:data", "A", "S"},
                                 {"SADD", "mem:{arm1}:event", "E"},
                                 {"SET", "mem:{arm1}:v:A", "1"},
                                 {"XADD", "mem:{arm1}:v:S", "MAXLEN", "~", "100", "*", "v", "2"},
                                 {"HSET", "mem:{arm1}:meta", "name", "Arm"},
                                 {"EXEC"}}),
                 7);
        ModelViewer viewer(QStringLiteral("redis://viewer:x@127.0.0.1:%1/arm1").arg(server.port()));
        viewer.link().open();
        viewer.display({QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("E")});
        QTRY_VERIFY_WITH_TIMEOUT(viewer.newestValue(QStringLiteral("A")).isValid(), patience);
        robot.command({"XADD", "mem:{arm1}:e:E", "MAXLEN", "~", "100", "*", "v", "3"});

        QTRY_COMPARE_WITH_TIMEOUT(viewer.newestValue(QStringLiteral("A")), QVariant(1LL), patience);
        QTRY_COMPARE_WITH_TIMEOUT(viewer.newestValue(QStringLiteral("S")), QVariant(2LL), patience);
        QTRY_COMPARE_WITH_TIMEOUT(viewer.newestValue(QStringLiteral("E")), QVariant(3LL), patience);
        MemoryKeyListModel catalogue(&viewer.link(), {});
        QTRY_VERIFY_WITH_TIMEOUT(catalogue.isReady(), patience);
        QCOMPARE(catalogue.keys().size(), 3);
        QCOMPARE(viewer.failures(), QStringList());
    }

    void aServerThatSpeaksSomethingElseIsExplained_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("a web server") << QByteArray("HTTP/1.1 400 Bad Request\r\n\r\n");
        QTest::newRow("a mail server") << QByteArray("220 mail.example ESMTP\r\n");
        QTest::newRow("TLS") << QByteArray("\x15\x03\x01\x00\x02\x02\x46", 7);
        QTest::newRow("a length that is no number") << QByteArray("*x\r\n");
        QTest::newRow("a negative length") << QByteArray("$-2\r\n");
        QTest::newRow("a list too long to be believed") << QByteArray("*2147483647\r\n");
        QTest::newRow("lists without end") << QByteArray("*1\r\n").repeated(100);
        QTest::newRow("a line without end") << QByteArray("+").leftJustified(100000, 'x');
        QTest::newRow("replies that nobody asked for") << QByteArray("+PONG\r\n").repeated(1000);
        QTest::newRow("a newer protocol") << QByteArray("%1\r\n+a\r\n+b\r\n");
    }
    void aServerThatSpeaksSomethingElseIsExplained()
    {
        QFETCH(QByteArray, answer);
        StrangeServer server(answer);
        ModelViewer viewer(server.url());

        viewer.link().open();

        QTRY_VERIFY_WITH_TIMEOUT(!viewer.failures().isEmpty(), patience);
        QVERIFY2(viewer.hasFailure(QStringLiteral("protocol error")) || viewer.hasFailure(QStringLiteral("protocol")),
                 qPrintable(everythingShown(viewer)));
        QVERIFY(viewer.hasFailure(QStringLiteral("127.0.0.1:%1").arg(server.serverPort())));
        QVERIFY(viewer.hasFailure(QStringLiteral("Check the address")));
        QVERIFY(!viewer.link().isConnected());
    }

    void aHostThatSwallowsEverythingIsExplainedAndAnswersLater()
    {
        RedisServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        FaultProxy proxy(server.port());
        proxy.setSwallowing(true);
        ModelViewer viewer(proxy.url());

        viewer.link().open();

        QTRY_VERIFY_WITH_TIMEOUT(viewer.hasFailure(QStringLiteral("did not answer within")), patience);
        QVERIFY(viewer.hasFailure(QStringLiteral("127.0.0.1:%1").arg(proxy.port())));
        proxy.setSwallowing(false);
        QTRY_VERIFY_WITH_TIMEOUT(viewer.link().isConnected(), patience);
    }

    void closingWhileNothingAnswersIsSilent()
    {
        RedisServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        FaultProxy proxy(server.port());
        proxy.setSwallowing(true);
        ModelViewer viewer(proxy.url());
        viewer.link().open();
        QTRY_COMPARE_WITH_TIMEOUT(proxy.connectionCount(), 1, patience);

        viewer.link().close();
        proxy.setSwallowing(false);
        ModelViewer other(proxy.url());
        other.link().open();
        QTRY_VERIFY_WITH_TIMEOUT(other.link().isConnected(), patience);

        QCOMPARE(viewer.link().state(), RobotLink::Disconnected);
        QCOMPARE(viewer.states, QStringList());
        QCOMPARE(viewer.failures(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestRedisRefusals)
#include "tst_redis_refusals.moc"
