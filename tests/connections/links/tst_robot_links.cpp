// SPDX-FileCopyrightText: The memorykeymodel developers
// SPDX-License-Identifier: Apache-2.0

#include <connections/links/robot_links.h>

#include <QSet>
#include <QTest>

using namespace Velk;

class TestRobotLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everySchemeIsDescribed();
    void theRobotsOfThisProcessAreAlwaysThere();
    void aUrlGivesAClosedLink_data();
    void aUrlGivesAClosedLink();
    void aWrongUrlIsToldWithWhatIsPossible_data();
    void aWrongUrlIsToldWithWhatIsPossible();
    void aPasswordIsNotRepeated();
    void theErrorMayBeLeftOut();
};

void TestRobotLinks::everySchemeIsDescribed()
{
    QSet<QString> names;
    for (const UrlScheme& scheme : RobotLinks::schemes()) {
        QVERIFY2(scheme.synopsis.startsWith(scheme.name + QLatin1Char(':')), qPrintable(scheme.synopsis));
        QVERIFY2(!scheme.description.isEmpty(), qPrintable(scheme.name));
        QCOMPARE(scheme.name, scheme.name.toLower());
        names.insert(scheme.name);
    }
    QCOMPARE(names.size(), RobotLinks::schemes().size());
}

void TestRobotLinks::theRobotsOfThisProcessAreAlwaysThere()
{
    const QList<UrlScheme> schemes = RobotLinks::schemes();

    QVERIFY(schemes.size() >= 2);
    QCOMPARE(schemes.at(0).name, QStringLiteral("sim"));
    QCOMPARE(schemes.at(1).name, QStringLiteral("host"));
}

void TestRobotLinks::aUrlGivesAClosedLink_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("shown");
    QTest::newRow("simulated") << QStringLiteral("sim:") << QStringLiteral("sim:");
    QTest::newRow("with parameters") << QStringLiteral("sim:?seed=7&keys=3") << QStringLiteral("sim:?seed=7&keys=3");
    QTest::newRow("in capitals") << QStringLiteral("SIM:?seed=7") << QStringLiteral("sim:?seed=7");
    QTest::newRow("this computer") << QStringLiteral("host:") << QStringLiteral("host:");
}

void TestRobotLinks::aUrlGivesAClosedLink()
{
    QFETCH(QString, url);
    QFETCH(QString, shown);
    QString error;

    const std::unique_ptr<RobotLink> link = RobotLinks::createLink(url, &error);

    QVERIFY2(link, qPrintable(error));
    QCOMPARE(link->url(), shown);
    QCOMPARE(link->state(), RobotLink::Disconnected);
    QCOMPARE(error, QString());
}

void TestRobotLinks::aWrongUrlIsToldWithWhatIsPossible_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("complaint");
    QTest::addColumn<QString>("advice");
    QTest::newRow("nothing") << QStringLiteral("") << QStringLiteral("No robot is named")
                             << QStringLiteral("sim:[?seed=N][&keys=N], host:");
    QTest::newRow("no scheme") << QStringLiteral("sim") << QStringLiteral("“sim”")
                               << QStringLiteral("does not begin with a scheme");
    QTest::newRow("only a colon") << QStringLiteral(":") << QStringLiteral("“:”")
                                  << QStringLiteral("sim:[?seed=N][&keys=N], host:");
    QTest::newRow("a path with a colon") << QStringLiteral("/tmp/a:b") << QStringLiteral("“/tmp/a:b”")
                                         << QStringLiteral("does not begin with a scheme");
    QTest::newRow("blanks around") << QStringLiteral(" sim:") << QStringLiteral("“ sim:”")
                                   << QStringLiteral("does not begin with a scheme");
    QTest::newRow("unknown scheme") << QStringLiteral("simulation:") << QStringLiteral("scheme “simulation”")
                                    << QStringLiteral("sim:[?seed=N][&keys=N], host:");
    QTest::newRow("host and port") << QStringLiteral("localhost:80") << QStringLiteral("scheme “localhost”")
                                   << QStringLiteral("sim:[?seed=N][&keys=N], host:");
    QTest::newRow("unknown parameter") << QStringLiteral("sim:?sead=7") << QStringLiteral("“sead”")
                                       << QStringLiteral("seed, keys");
    QTest::newRow("parameter of none") << QStringLiteral("host:?interval=1") << QStringLiteral("“interval=1”")
                                       << QStringLiteral("written host:");
    QTest::newRow("more than this computer")
        << QStringLiteral("host:other") << QStringLiteral("“host:other”") << QStringLiteral("written host:");
}

void TestRobotLinks::aWrongUrlIsToldWithWhatIsPossible()
{
    QFETCH(QString, url);
    QFETCH(QString, complaint);
    QFETCH(QString, advice);
    QString error;

    QVERIFY(!RobotLinks::createLink(url, &error));

    QVERIFY2(error.contains(complaint), qPrintable(error));
    QVERIFY2(error.contains(advice), qPrintable(error));
}

void TestRobotLinks::aPasswordIsNotRepeated()
{
    QString error;

    QVERIFY(!RobotLinks::createLink(QStringLiteral("unheardof://user:secret@robot/"), &error));

    QVERIFY(error.contains(QStringLiteral("unheardof")));
    QVERIFY(!error.contains(QStringLiteral("secret")));
}

void TestRobotLinks::theErrorMayBeLeftOut()
{
    QVERIFY(!RobotLinks::createLink(QString(), nullptr));
    QVERIFY(!RobotLinks::createLink(QStringLiteral("sim:?keys=x"), nullptr));
    QVERIFY(RobotLinks::createLink(QStringLiteral("sim:"), nullptr));
}

QTEST_GUILESS_MAIN(TestRobotLinks)
#include "tst_robot_links.moc"
