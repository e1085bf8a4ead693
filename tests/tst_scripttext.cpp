#include <QtTest>
#include <QLocale>

#include "filename.h"
#include "scripttext.h"

class TestScriptText : public QObject
{
    Q_OBJECT
private slots:
    void jsString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "Paris Orly" << "\"Paris Orly\"";
        QTest::newRow("empty") << "" << "\"\"";
        QTest::newRow("quote") << "Le \"Bourget\"" << "\"Le \\\"Bourget\\\"\"";
        QTest::newRow("backslash") << "A\\B" << "\"A\\\\B\"";
        QTest::newRow("backslash before quote") << "\\\"" << "\"\\\\\\\"\"";
        QTest::newRow("line breaks") << "a\nb\r\nc" << "\"a\\nb\\r\\nc\"";
        QTest::newRow("separators") << QString("x") + QChar(0x2028) + QChar(0x2029)
                                    << "\"x\\u2028\\u2029\"";
        QTest::newRow("accents kept") << "Aéroport" << "\"Aéroport\"";
    }
    void jsString()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        QCOMPARE(::jsString(text), literal);
    }

    void jsDegrees_data()
    {
        QTest::addColumn<double>("arcsec");
        QTest::addColumn<QString>("degrees");
        QTest::newRow("zero") << 0.0 << "0.00000";
        QTest::newRow("north") << 175464.0 << "48.74000";
        QTest::newRow("negative") << -4500.0 << "-1.25000";
        QTest::newRow("rounded") << 1.0 << "0.00028";
        QTest::newRow("large") << 648000.0 << "180.00000";
    }
    void jsDegrees()
    {
        QFETCH(double, arcsec);
        QFETCH(QString, degrees);
        QLocale::setDefault(QLocale(QLocale::French));
        QCOMPARE(::jsDegrees(arcsec), degrees);
        QLocale::setDefault(QLocale::c());
    }

    void singleFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("single");
        QTest::newRow("plain") << "LFPO_LFMN.fpl" << true;
        QTest::newRow("blanks") << "PARIS ORLY.SIT" << true;
        QTest::newRow("one dot ext") << "a.b.c" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "../x.fpl" << false;
        QTest::newRow("inner slash") << "A/B.fpl" << false;
        QTest::newRow("backslash") << "A\\B.fpl" << false;
        QTest::newRow("drive") << "C:X.SIT" << false;
        QTest::newRow("dot dot") << "..SIT" << false;
        QTest::newRow("only dots") << ".." << false;
    }
    void singleFileName()
    {
        QFETCH(QString, name);
        QFETCH(bool, single);
        QCOMPARE(isSingleFileName(name), single);
    }
};

QTEST_GUILESS_MAIN(TestScriptText)
#include "tst_scripttext.moc"
