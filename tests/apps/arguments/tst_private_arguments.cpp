// SPDX-FileCopyrightText: The memorykeymodel developers
// SPDX-License-Identifier: Apache-2.0

#include <apps/arguments/private_arguments.h>

#include <QtTest>

using namespace Velk;

class TestPrivateArguments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thePasswordIsOverwrittenInTheOriginalOnly_data();
    void thePasswordIsOverwrittenInTheOriginalOnly();
    void noArgumentsAreBorne();
};

void TestPrivateArguments::thePasswordIsOverwrittenInTheOriginalOnly_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("user and password") << QByteArray("redis://me:secret@host/lab")
                                       << QByteArray("redis://me:******@host/lab");
    QTest::newRow("password only") << QByteArray("rediss://:secret@host") << QByteArray("rediss://:******@host");
    QTest::newRow("with the option") << QByteArray("--robot=redis://me:pw@host")
                                     << QByteArray("--robot=redis://me:**@host");
    QTest::newRow("a colon in the password") << QByteArray("redis://me:a:b@host") << QByteArray("redis://me:***@host");
    QTest::newRow("a slash that is not encoded")
        << QByteArray("redis://me:a/b@host") << QByteArray("redis://me:***@host");
    QTest::newRow("an at sign that is not encoded")
        << QByteArray("redis://me:a@b@host") << QByteArray("redis://me:***@host");
    QTest::newRow("user only") << QByteArray("redis://me@host:6379/lab") << QByteArray("redis://me@host:6379/lab");
    QTest::newRow("port only") << QByteArray("redis://host:6379/lab") << QByteArray("redis://host:6379/lab");
    QTest::newRow("no URL") << QByteArray("Arm:Elbow@Position") << QByteArray("Arm:Elbow@Position");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
}

void TestPrivateArguments::thePasswordIsOverwrittenInTheOriginalOnly()
{
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, shown);
    QByteArray original = argument;
    QByteArray program = "velk";
    char* argv[] = {program.data(), original.data(), nullptr};

    PrivateArguments arguments(2, argv);

    QCOMPARE(original, shown);
    QCOMPARE(arguments.count(), 2);
    QCOMPARE(QByteArray(arguments.values()[0]), QByteArray("velk"));
    QCOMPARE(QByteArray(arguments.values()[1]), argument);
    QVERIFY(!arguments.values()[2]);
}

void TestPrivateArguments::noArgumentsAreBorne()
{
    char* argv[] = {nullptr};

    PrivateArguments arguments(0, argv);

    QCOMPARE(arguments.count(), 0);
    QVERIFY(!arguments.values()[0]);
}

QTEST_APPLESS_MAIN(TestPrivateArguments)
#include "tst_private_arguments.moc"
