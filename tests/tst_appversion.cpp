/*
 * Checks that appVersion equals one exact text, so changing either fails here.
 */
#include <QtTest>
#include "appversion.h"

class TestAppVersion : public QObject
{
    Q_OBJECT
private slots:
    void versionText() { QCOMPARE(appVersion, QStringLiteral("0.22 novembre 2013")); }
};

QTEST_GUILESS_MAIN(TestAppVersion)
#include "tst_appversion.moc"
