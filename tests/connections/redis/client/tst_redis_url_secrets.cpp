// SPDX-FileCopyrightText: The memorykeymodel developers
// SPDX-License-Identifier: Apache-2.0

#include <connections/redis/support/url_meaning.h>
#include <connections/redis/support/url_rows.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Velk::NetworkCredentials;
using Velk::RedisUrl;

namespace {

QString text(const std::optional<NetworkCredentials>& credentials)
{
    if (!credentials)
        return QStringLiteral("none");
    return QString::fromLatin1(credentials->user + '/' + credentials->password.toPercentEncoding());
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

class TestRedisUrlSecrets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        qunsetenv("VELK_REDIS_PASSWORD");
        qunsetenv("VELK_REDIS_SENTINEL_PASSWORD");
        qunsetenv("VELK_TEST_SECRET");
    }

    void thePasswordOfAUrlIsTakenAsBytes_data()
    {
        const UrlRows row;
        row("none", "redis://lab", "/");
        row("password only", "redis://:secret@lab", "/secret");
        row("user only", "redis://viewer@lab", "viewer/");
        row("both", "redis://viewer:secret@lab", "viewer/secret");
        row("encoded", "redis://viewer:%2F%3f%00%FF@lab", "viewer/%2F%3F%00%FF");
        row("a colon in it", "redis://viewer:a:b@lab", "viewer/a%3Ab");
        row("an @ in it", "redis://viewer:a@b@lab", "viewer/a%40b");
        row("sentinel", "redis+sentinel://viewer:secret@s1,s2/main", "viewer/secret");
    }
    void thePasswordOfAUrlIsTakenAsBytes()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QString error;

        QCOMPARE(text(parsed(url).credentials(&error)), expected);
        QCOMPARE(error, QString());
    }

    void aPasswordFileIsReadEachTimeWithoutItsLineEnd_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no line end") << QByteArray("secret") << QStringLiteral("viewer/secret");
        QTest::newRow("line feed") << QByteArray("secret\n") << QStringLiteral("viewer/secret");
        QTest::newRow("carriage return") << QByteArray("secret\r\n") << QStringLiteral("viewer/secret");
        QTest::newRow("only the last one goes")
            << QByteArray(" se\ncret \n\n") << QStringLiteral("viewer/%20se%0Acret%20%0A");
    }
    void aPasswordFileIsReadEachTimeWithoutItsLineEnd()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("password"));
        const RedisUrl url = parsed(QStringLiteral("redis://viewer@lab?password-file=") + path);
        QString error;

        writeFile(path, "another one");
        QCOMPARE(text(url.credentials(&error)), QStringLiteral("viewer/another%20one"));
        writeFile(path, content);
        QCOMPARE(text(url.credentials(&error)), expected);
        QCOMPARE(error, QString());
    }

    void aPasswordFileThatCannotBeUsedIsAnError()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("password"));
        const RedisUrl url = parsed(QStringLiteral("redis://lab?password-file=") + path);
        const RedisUrl device = parsed(QStringLiteral("redis://lab?password-file=/dev/zero"));
        QString error;

        QCOMPARE(text(url.credentials(&error)), QStringLiteral("none"));
        QCOMPARE(error, QStringLiteral("The password file %1 does not exist or is no regular file: correct the path in "
                                       "the URL.")
                            .arg(path));
        QCOMPARE(text(device.credentials(&error)), QStringLiteral("none"));
        QCOMPARE(error, QStringLiteral("The password file /dev/zero does not exist or is no regular file: correct the "
                                       "path in the URL."));
        writeFile(path, "\n");
        QCOMPARE(text(url.credentials(&error)), QStringLiteral("none"));
        QCOMPARE(error, QStringLiteral("The password file %1 is empty: it must hold the password.").arg(path));
        writeFile(path, QByteArray(4097, 'x'));
        QCOMPARE(text(url.credentials(&error)), QStringLiteral("none"));
        QCOMPARE(error, QStringLiteral("The password file %1 is longer than 4096 bytes: it must hold the password and "
                                       "nothing else.")
                            .arg(path));
    }

    void thePasswordCanStayInTheEnvironment()
    {
        const RedisUrl named = parsed(QStringLiteral("redis://viewer@lab?password-env=VELK_TEST_SECRET"));
        const RedisUrl unnamed = parsed(QStringLiteral("redis://viewer@lab"));
        const RedisUrl withPassword = parsed(QStringLiteral("redis://viewer:own@lab"));
        QString error;
        qputenv("VELK_TEST_SECRET", "named");
        qputenv("VELK_REDIS_PASSWORD", "usual");

        QCOMPARE(text(named.credentials(&error)), QStringLiteral("viewer/named"));
        QCOMPARE(text(unnamed.credentials(&error)), QStringLiteral("viewer/usual"));
        QCOMPARE(text(withPassword.credentials(&error)), QStringLiteral("viewer/own"));
        QCOMPARE(error, QString());
    }

    void aVariableThatTheUrlNamesMustBeSet()
    {
        const RedisUrl url = parsed(QStringLiteral("redis://lab?password-env=VELK_TEST_SECRET"));
        QString error;

        QCOMPARE(text(url.credentials(&error)), QStringLiteral("none"));
        QCOMPARE(error, QStringLiteral(
                            "The environment variable VELK_TEST_SECRET, which is to hold the password, is not set."));
    }

    void sentinelsHaveTheirOwnCredentials()
    {
        const RedisUrl url = parsed(QStringLiteral(
            "redis+sentinel://viewer:secret@s1/main?sentinel-user=guard&sentinel-password-env=VELK_TEST_SECRET"));
        const RedisUrl plain = parsed(QStringLiteral("redis+sentinel://viewer:secret@s1/main"));
        QString error;
        qputenv("VELK_TEST_SECRET", "guarded");

        QCOMPARE(text(url.sentinelCredentials(&error)), QStringLiteral("guard/guarded"));
        QCOMPARE(text(url.credentials(&error)), QStringLiteral("viewer/secret"));
        QCOMPARE(text(plain.sentinelCredentials(&error)), QStringLiteral("/"));
        qputenv("VELK_REDIS_SENTINEL_PASSWORD", "usual");
        QCOMPARE(text(plain.sentinelCredentials(&error)), QStringLiteral("/usual"));
    }

    void theDisplayedTextHoldsNoPassword_data()
    {
        const UrlRows row;
        row("nothing to hide", "redis://lab/arm1", "redis://lab/arm1");
        row("usual port and no robot", "redis://lab:6379/", "redis://lab");
        row("user and password", "redis://viewer:secret@lab:7001/arm1", "redis://viewer@lab:7001/arm1");
        row("password only", "redis://:secret@lab", "redis://lab");
        row("IPv6", "redis://:secret@[fe80::1%25eth0]:7/arm1", "redis://[fe80::1%25eth0]:7/arm1");
        row("encoded parts", "redis://v%40w:secret@lab/hall%2Farm%201?plain=a%26*",
            "redis://v%40w@lab/hall%2Farm%201?plain=a%26*");
        row("options as given", "rediss://lab?password-file=/run/p&ca-file=ca.pem&db=0",
            "rediss://lab?password-file=/run/p&ca-file=ca.pem&db=0");
        row("sentinels", "redis+sentinel://:secret@s1:26379,s2:7/main/arm1", "redis+sentinel://s1,s2:7/main/arm1");
    }
    void theDisplayedTextHoldsNoPassword()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);

        const RedisUrl first = parsed(url);
        QCOMPARE(first.displayText(), expected);
        // It is a URL of the same memory.
        QCOMPARE(meaning(parsed(first.displayText())), meaning(first));
    }

    // Passwords are often pasted as they are, and then end where a reader of URLs does not expect it.
    void noErrorHoldsAPasswordThatIsNotEncoded_data()
    {
        QTest::addColumn<QString>("url");
        const char* const urls[] = {"redis://viewer:hunter2/x@lab/arm1",
                                    "redis://viewer:12/hunter2@lab/arm1",
                                    "redis://viewer:12?hunter2@lab/arm1",
                                    "redis://viewer:hunter2?x@lab/arm1",
                                    "redis://viewer:hunter2#x@lab/arm1",
                                    "redis://viewer:hunter2%@lab/arm1",
                                    "redis://viewer:hunter2",
                                    "redis://viewer:hunter2:lab",
                                    "redis:viewer:hunter2@lab",
                                    "viewer:hunter2@lab",
                                    "redis://viewer:hunter2@lab/a/b",
                                    "redis://viewer:hunter2@la b",
                                    "redis://viewer:hunter2@lab?db=x",
                                    "redis://viewer:hunter2@lab:x",
                                    "redis://:[hunter2/@lab",
                                    "redis://viewer:1?plain=hunter2&hunter2@lab",
                                    "redis://viewer:1?db=hunter2@lab"};
        for (const char* url : urls)
            QTest::newRow(url) << QString::fromUtf8(url);
    }
    void noErrorHoldsAPasswordThatIsNotEncoded()
    {
        QFETCH(QString, url);

        const QString error = errorOf(url);

        QVERIFY2(!error.contains(QStringLiteral("hunter2")), qPrintable(error));
        QVERIFY2(!error.startsWith(QStringLiteral("parsed")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestRedisUrlSecrets)
#include "tst_redis_url_secrets.moc"
