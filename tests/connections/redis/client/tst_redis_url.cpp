// SPDX-FileCopyrightText: The memorykeymodel developers
// SPDX-License-Identifier: Apache-2.0

#include <connections/redis/support/url_meaning.h>
#include <connections/redis/support/url_rows.h>

#include <QTest>

class TestRedisUrl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aUrlSaysWhereTheMemoryIs_data()
    {
        const UrlRows row;
        row("host only", "redis://lab", "lab port 6379; robot robot");
        row("a slash that names nothing", "redis://lab/", "lab port 6379; robot robot");
        row("robot", "redis://lab/arm1", "lab port 6379; robot arm1");
        row("a slash after the robot", "redis://lab/arm1/", "lab port 6379; robot arm1");
        row("port", "redis://lab:7001/arm1", "lab port 7001; robot arm1");
        row("an empty port is the usual one", "redis://lab:/arm1", "lab port 6379; robot arm1");
        row("highest port", "redis://lab:65535", "lab port 65535; robot robot");
        row("the scheme's case does not matter", "REDIS://lab", "lab port 6379; robot robot");
        row("nor the host's", "redis://LAB.Example", "lab.example port 6379; robot robot");
        row("IPv4", "redis://127.0.0.1:6380", "127.0.0.1 port 6380; robot robot");
        row("IPv6", "redis://[::1]/arm1", "::1 port 6379; robot arm1");
        row("IPv6 with port", "redis://[fd00::12]:7/arm1", "fd00::12 port 7; robot arm1");
        row("IPv6 with a zone", "redis://[fe80::1%25eth0]/arm1", "fe80::1%eth0 port 6379; robot arm1");
        row("name with an underscore", "redis://robot_db", "robot_db port 6379; robot robot");
        row("name beyond ASCII", "redis://büro.example", "xn--bro-hoa.example port 6379; robot robot");
        row("user and password", "redis://viewer:secret@lab", "lab port 6379; robot robot");
        row("nodes of a cluster", "redis://n1:7001,n2,[::1]:7003/arm1",
            "n1 port 7001; n2 port 6379; ::1 port 7003; robot arm1");
        row("robot beyond ASCII", "redis://lab/J%C3%BCrgen", "lab port 6379; robot Jürgen");
        row("robot as typed", "redis://lab/Jürgen", "lab port 6379; robot Jürgen");
        row("robot with a slash and an @", "redis://lab/hall%2Farm%401", "lab port 6379; robot hall/arm@1");
        row("a plus is a plus", "redis://lab/a+b", "lab port 6379; robot a+b");
        row("database", "redis://lab/arm1?db=3", "lab port 6379; robot arm1; db 3");
        row("patience", "redis://lab?pong-timeout=10", "lab port 6379; robot robot; pong 10");
        row("plain mode", "redis://lab?plain=*", "lab port 6379; robot robot; plain *");
        row("plain mode, pattern encoded", "redis://lab?plain=a%26b%3D%5B12%5D&db=1",
            "lab port 6379; robot robot; plain a&b=[12]; db 1");
        row("an & too many", "redis://lab?&db=1&", "lab port 6379; robot robot; db 1");
        row("an @ in an option", "redis://lab?plain=user@*", "lab port 6379; robot robot; plain user@*");
        row("TLS", "rediss://lab:6390/arm1", "lab port 6390; tls; robot arm1");
        row("TLS with all files",
            "rediss://lab?ca-file=/etc/ca.pem&cert-file=me.pem&key-file=me%20key.pem&tls-name=lab.example",
            "lab port 6379; tls; robot robot; ca /etc/ca.pem; cert me.pem; key me key.pem; tls-name lab.example");
        row("key in the certificate's file", "rediss://lab?cert-file=me.pem",
            "lab port 6379; tls; robot robot; cert me.pem");
        row("sentinel", "redis+sentinel://s1/main/arm1", "s1 port 26379; sentinel; service main; robot arm1");
        row("sentinels", "redis+sentinel://s1:26380,s2,[::1]/main/arm1",
            "s1 port 26380; s2 port 26379; ::1 port 26379; sentinel; service main; robot arm1");
        row("sentinel without robot", "redis+sentinel://s1/main", "s1 port 26379; sentinel; service main; robot robot");
        row("sentinel over TLS", "rediss+sentinel://s1/main/arm1",
            "s1 port 26379; tls; sentinel; service main; robot arm1");
    }
    void aUrlSaysWhereTheMemoryIs()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);

        QCOMPARE(meaning(parsed(url)), expected);
    }

    void aWrongUrlIsExplainedInOneSentence_data()
    {
        const UrlRows row;
        row("empty", "", "This is no URL of a Redis memory: write redis://host/robot.");
        row("no slashes", "redis:lab", "This is no URL of a Redis memory: write redis://host/robot.");
        row("another scheme", "http://lab/arm1",
            "The URL of a Redis memory starts with one of redis://, rediss://, redis+sentinel:// and "
            "rediss+sentinel://.");
        row("no host", "redis:///arm1", "The URL names no host: write redis://host/….");
        row("user without host", "redis://viewer@/arm1", "The URL names no host: write redis://host/….");
        row("nothing between two commas", "redis://a,,b/arm1",
            "The host \"\" is neither a host name nor an IP address.");
        row("blank in the host", "redis://my lab/arm1",
            "The host \"my lab\" is neither a host name nor an IP address.");
        row("host begins with a dash", "redis://-lab/arm1",
            "The host \"-lab\" is neither a host name nor an IP address.");
        row("line feed in the host", "redis://lab%0A/arm1",
            "The host \"lab%0A\" is neither a host name nor an IP address.");
        row("port in words", "redis://lab:redis/arm1", "The port after the colon is not a number from 1 to 65535.");
        row("port zero", "redis://lab:0/arm1", "The port after the colon is not a number from 1 to 65535.");
        row("port too high", "redis://lab:65536/arm1", "The port after the colon is not a number from 1 to 65535.");
        row("port with a sign", "redis://lab:+1/arm1", "The port after the colon is not a number from 1 to 65535.");
        row("IPv6 without brackets", "redis://::1/arm1",
            "An address has more than one colon: write an IPv6 address in brackets, [::1].");
        row("bracket not closed", "redis://[::1/arm1",
            "The bracket that opens the IPv6 address \"[::1\" is not closed.");
        row("no address in brackets", "redis://[lab]/arm1", "The text in brackets, \"[lab]\", is no IPv6 address.");
        row("IPv4 in brackets", "redis://[127.0.0.1]/arm1",
            "The text in brackets, \"[127.0.0.1]\", is no IPv6 address.");
        row("no colon after the bracket", "redis://[::1]6379/arm1",
            "After the IPv6 address \"[::1]\" only a port can follow: [::1]:6379.");
        row("a stray percent sign in the password", "redis://viewer:50%@lab",
            "The user or the password before the \"@\" is not percent-encoded correctly: write % as %25.");
        row("a stray percent sign in the robot", "redis://lab/50%",
            "The robot's name is not percent-encoded UTF-8 text: write % as %25.");
        row("the robot's name is not UTF-8", "redis://lab/%FF",
            "The robot's name is not percent-encoded UTF-8 text: write % as %25.");
        row("the robot's name has a NUL", "redis://lab/a%00b",
            "The robot's name is not percent-encoded UTF-8 text: write % as %25.");
        row("a slash in the robot", "redis://lab/hall/arm1",
            "The path \"hall/arm1\" has too many parts: a robot has one name, with / written as %2F.");
        row("two slashes", "redis://lab//arm1",
            "The path \"/arm1\" has too many parts: a robot has one name, with / written as %2F.");
        row("brace in the robot", "redis://lab/%7Barm1%7D",
            "The robot's name \"{arm1}\" holds a brace, which no robot's name can.");
        row("fragment", "redis://lab/arm1#2", "A URL of a Redis memory holds no \"#\": write it as %23.");
        row("unknown option", "redis://lab/arm1?timeout=3",
            "There is no option \"timeout\"; there are plain, db, pong-timeout, password-file, password-env, ca-file, "
            "cert-file, "
            "key-file, tls-name, sentinel-user, sentinel-password-file and sentinel-password-env.");
        row("option twice", "redis://lab?db=1&db=2", "The option \"db\" is given twice.");
        row("option without value", "redis://lab?plain", "The option \"plain\" needs a value: plain=….");
        row("option with an empty value", "redis://lab?plain=", "The option \"plain\" needs a value: plain=….");
        row("stray percent sign in an option", "redis://lab?plain=%",
            "The value of \"plain\" is not percent-encoded UTF-8 text: write % as %25 and & as %26.");
        row("database in words", "redis://lab?db=main", "The database \"main\" is not a number from 0 to 2147483647.");
        row("negative database", "redis://lab?db=-1", "The database \"-1\" is not a number from 0 to 2147483647.");
        row("no patience", "redis://lab?pong-timeout=9",
            "The pong-timeout \"9\" is not a number of milliseconds from 10 to 3600000.");
        row("too much patience", "redis://lab?pong-timeout=3600001",
            "The pong-timeout \"3600001\" is not a number of milliseconds from 10 to 3600000.");
        row("no name of a variable", "redis://lab?password-env=A-B",
            "The value of \"password-env\" is not the name of an environment variable.");
        row("password twice", "redis://:x@lab?password-file=/p",
            "The URL says in more than one way what the password is: keep one of the password before the \"@\", the "
            "file and the environment variable.");
        row("certificate without TLS", "redis://lab?ca-file=ca.pem",
            "The option \"ca-file\" is about TLS: write rediss:// instead of redis:// at the start.");
        row("certificate without TLS, sentinel", "redis+sentinel://lab/main?ca-file=ca.pem",
            "The option \"ca-file\" is about TLS: write rediss+sentinel:// instead of redis+sentinel:// at the start.");
        row("key without certificate", "rediss://lab?key-file=k.pem",
            "There is a key-file without the certificate that it belongs to: add cert-file=PATH.");
        row("sentinel without service", "redis+sentinel://s1",
            "The URL does not say which service the sentinels are to be asked for: write "
            "redis+sentinel://host/service/robot.");
        row("sentinel's user without sentinel", "redis://lab?sentinel-user=x",
            "The option \"sentinel-user\" is about sentinels: it goes with redis+sentinel:// only.");
    }
    void aWrongUrlIsExplainedInOneSentence()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);

        QCOMPARE(errorOf(url), expected);
    }
};

QTEST_GUILESS_MAIN(TestRedisUrl)
#include "tst_redis_url.moc"
