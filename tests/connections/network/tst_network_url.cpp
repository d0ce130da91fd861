// SPDX-FileCopyrightText: The memorykeymodel developers
// SPDX-License-Identifier: Apache-2.0

#include <connections/network/network_url.h>

#include <QTest>

using Velk::NetworkAddress;
using Velk::NetworkUrl;

namespace {

// A connection of another protocol than those of this project.
const NetworkUrl::Syntax syntax = {"a broker", "bus://host/robot", {{"bus", 1883}, {"buss", 8883}}};

QString textOf(const NetworkUrl& url)
{
    QStringList parts = {url.scheme()};
    for (const NetworkAddress& address : url.addresses())
        parts << address.text();
    parts << "user " + url.secret().user;
    parts << "password " + QString::fromLatin1(url.secret().password.value_or("none"));
    parts << "path " + url.path().join('|');
    return parts.join("; ");
}

QString meaning(const QString& text)
{
    QString error;
    const std::optional<NetworkUrl> url = NetworkUrl::parse(text, syntax, &error);
    return url ? textOf(*url) : error;
}

// The options as "a=1 b=2", or the error.
QString options(const QString& text)
{
    QString error;
    std::optional<NetworkUrl> url = NetworkUrl::parse(text, syntax, &error);
    if (!url)
        return error;
    QStringList taken;
    const bool isTaken = url->takeOptions(
        {"a", "b", "refused"},
        [&](const QString& name, const QString& value) {
            taken << name + '=' + value;
            if (name == "refused")
                error = "refused " + url->quoted(value);
            return name != "refused";
        },
        &error);
    return isTaken ? taken.join(' ') + " shown " + url->displayStart() + url->displayOptions() : error;
}

} // namespace

class TestNetworkUrl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aUrlIsTakenApart_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("host only") << "bus://lab"
                                   << "bus; lab:1883; user ; password none; path ";
        QTest::newRow("the usual port of the scheme") << "BUSS://lab/"
                                                      << "buss; lab:8883; user ; password none; path ";
        QTest::newRow("path") << "bus://lab/a/b%2Fc/"
                              << "bus; lab:1883; user ; password none; path a|b%2Fc|";
        QTest::newRow("hosts") << "bus://a,b:7,[::1]/x"
                               << "bus; a:1883; b:7; [::1]:1883; user ; password none; path x";
        QTest::newRow("user") << "bus://joe@lab"
                              << "bus; lab:1883; user joe; password none; path ";
        QTest::newRow("password") << "bus://joe:a:b%40@lab"
                                  << "bus; lab:1883; user joe; password a:b@; path ";
        QTest::newRow("an @ in the password") << "bus://:a@b@lab"
                                              << "bus; lab:1883; user ; password a@b; path ";

        QTest::newRow("no scheme") << "lab"
                                   << "This is no URL of a broker: write bus://host/robot.";
        QTest::newRow("another scheme") << "http://lab"
                                        << "The URL of a broker starts with one of bus:// and buss://.";
        QTest::newRow("no host") << "bus:///x"
                                 << "The URL names no host: write bus://host/….";
        QTest::newRow("fragment") << "bus://lab#1"
                                  << "A URL of a broker holds no \"#\": write it as %23.";
        QTest::newRow("wrong host") << "bus://a b"
                                    << "The host \"a b\" is neither a host name nor an IP address.";
        QTest::newRow("stray percent sign in the password")
            << "bus://joe:50%@lab"
            << "The user or the password before the \"@\" is not percent-encoded correctly: write % as %25.";
    }
    void aUrlIsTakenApart()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);

        QCOMPARE(meaning(url), expected);
    }

    void optionsAreTakenInTheirOrder_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << "bus://lab"
                              << " shown bus://lab";
        QTest::newRow("two") << "bus://lab:1883/x?b=2&a=%2F%26"
                             << "b=2 a=/& shown bus://lab?b=2&a=/%26";
        QTest::newRow("an & too many") << "bus://lab?&a=1&"
                                       << "a=1 shown bus://lab?a=1";
        QTest::newRow("no password is shown") << "bus://joe:secret@lab:7?a=1"
                                              << "a=1 shown bus://joe@lab:7?a=1";
        QTest::newRow("unknown") << "bus://lab?c=1"
                                 << "There is no option \"c\"; there are a, b and refused.";
        QTest::newRow("twice") << "bus://lab?a=1&a=2"
                               << "The option \"a\" is given twice.";
        QTest::newRow("no value") << "bus://lab?a"
                                  << "The option \"a\" needs a value: a=….";
        QTest::newRow("empty value") << "bus://lab?a="
                                     << "The option \"a\" needs a value: a=….";
        QTest::newRow("no text")
            << "bus://lab?a=%FF"
            << "The value of \"a\" is not percent-encoded UTF-8 text: write % as %25 and & as %26.";
        QTest::newRow("refused by the caller") << "bus://lab?a=1&refused=x&b=1"
                                               << "refused \"x\"";
    }
    void optionsAreTakenInTheirOrder()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);

        QCOMPARE(options(url), expected);
    }

    // Passwords are often pasted as they are, and then end where a reader of URLs does not expect it.
    void noErrorHoldsAPasswordThatIsNotEncoded_data()
    {
        QTest::addColumn<QString>("url");
        const char* const urls[] = {
            "bus://joe:hunter2/x@lab", "bus://joe:1?hunter2@lab",     "bus://joe:1?a=hunter2&hunter2@lab",
            "bus://joe:hunter2",       "bus:joe:hunter2@lab",         "bus://joe:hunter2#@lab",
            "bus://:[hunter2/@lab",    "bus://:1?refused=hunter2@lab"};
        for (const char* url : urls)
            QTest::newRow(url) << QString::fromUtf8(url);
    }
    void noErrorHoldsAPasswordThatIsNotEncoded()
    {
        QFETCH(QString, url);

        const QString error = options(url);

        QVERIFY2(!error.contains("hunter2"), qPrintable(error));
        QVERIFY2(!error.contains(" shown "), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestNetworkUrl)
#include "tst_network_url.moc"
