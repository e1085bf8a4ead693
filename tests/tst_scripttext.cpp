/*
 * Checks, row by row, the helpers that turn text, angles and numbers into pieces of JavaScript and
 * HTML, and the two predicates that accept a position or a file name. Qt Test runs each test slot
 * once per row of the table built by its partner with the _data suffix; the slot fetches columns
 * by name, so names and types must agree. The rows share no state but the default locale, which
 * three slots change before comparing and set to C afterwards.
 */
#include <QtTest>
#include <QLocale>

#include "filename.h"
#include "scripttext.h"

class TestScriptText : public QObject
{
    Q_OBJECT
private slots:
    // The test slots for the script and HTML helpers hide the global functions of the same name,
    // hence the leading :: in their calls.
    void jsString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "Paris Orly" << "\"Paris Orly\"";
        QTest::newRow("empty") << "" << "\"\"";
        QTest::newRow("quote") << "Le \"Bourget\"" << "\"Le \\\"Bourget\\\"\"";
        QTest::newRow("backslash") << "A\\B" << "\"A\\\\B\"";
        // Backslash and quote become four characters between the outer quotes. Doubling
        // backslashes after escaping quotes would leave the quote bare and end the literal early.
        QTest::newRow("backslash before quote") << "\\\"" << "\"\\\\\\\"\"";
        QTest::newRow("line breaks") << "a\nb\r\nc" << "\"a\\nb\\r\\nc\"";
        // Older JavaScript takes U+2028 and U+2029 as line ends, which break a string literal, so
        // they are expected as escapes.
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
        // The input is in seconds of arc: 175464 / 3600 = 48.74.
        QTest::newRow("north") << 175464.0 << "48.74000";
        QTest::newRow("negative") << -4500.0 << "-1.25000";
        QTest::newRow("rounded") << 1.0 << "0.00028";
        QTest::newRow("large") << 648000.0 << "180.00000";
    }
    void jsDegrees()
    {
        QFETCH(double, arcsec);
        QFETCH(QString, degrees);
        // French writes a decimal comma; in a script that would split one number into two.
        QLocale::setDefault(QLocale(QLocale::French));
        QCOMPARE(::jsDegrees(arcsec), degrees);
        QLocale::setDefault(QLocale::c());
    }

    void htmlText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain") << "PARIS ORLY" << "PARIS ORLY";
        // The ampersand has to be replaced first, or the one in each new entity would be escaped
        // again.
        QTest::newRow("markup") << "<b>A & B</b>" << "&lt;b&gt;A &amp; B&lt;/b&gt;";
        QTest::newRow("entity stays text") << "&amp;" << "&amp;amp;";
        QTest::newRow("quotes left to jsString") << "\"'\\" << "\"'\\";
    }
    void htmlText()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(::htmlText(text), html);
    }

    void jsLongitude_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QString>("folded");
        QTest::newRow("east") << 2.365 << "2.36500";
        QTest::newRow("west") << -2.25 << "-2.25000";
        QTest::newRow("190") << 190.0 << "-170.00000";
        QTest::newRow("-190") << -190.0 << "170.00000";
        // The folded range excludes -180 and includes 180, so this meridian has a single spelling.
        QTest::newRow("-180") << -180.0 << "180.00000";
        QTest::newRow("180") << 180.0 << "180.00000";
        QTest::newRow("360") << 360.0 << "0.00000";
        QTest::newRow("540") << 540.0 << "180.00000";
        QTest::newRow("stored west") << 357.75 << "-2.25000";
        // Times 3600 this is 1.296e15 + 5400, below 2^53, so the double is exact and 1.5 survives
        // the fold.
        QTest::newRow("many turns") << 360.0 * 1e9 + 1.5 << "1.50000";
    }
    void jsLongitude()
    {
        QFETCH(double, degrees);
        QFETCH(QString, folded);
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(::jsLongitude(degrees * 3600.0), folded);
        // The numeric fold must agree with the text form; QString::number ignores the default
        // locale.
        QCOMPARE(QString::number(foldedLongitudeDeg(degrees * 3600.0), 'f', 5), folded);
        QLocale::setDefault(QLocale::c());
    }

    void jsNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zoom") << 6.0 << "6";
        QTest::newRow("vor") << 117.95 << "117.95";
        QTest::newRow("ndb") << 415.0 << "415";
        QTest::newRow("six digits") << 123.4567 << "123.457";
        QTest::newRow("negative") << -0.5 << "-0.5";
        QTest::newRow("large") << 1.5e7 << "1.5e+07";
    }
    void jsNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QLocale::French));
        QCOMPARE(::jsNumber(value), text);
        QLocale::setDefault(QLocale::c());
    }

    void sendablePosition_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<bool>("sendable");
        // Both columns are seconds of arc: 90° is 324000, 180° is 648000, the full turn 1296000.
        // The limits themselves pass, 0.01 beyond them does not.
        QTest::newRow("finite") << 175464.0 << 1287900.0 << true;
        // A place: latitude within ±90°, longitude from -180° up to the full turn.
        QTest::newRow("beyond the pole") << 327600.0 << 0.0 << false;
        QTest::newRow("north pole") << 324000.0 << 0.0 << true;
        QTest::newRow("just past the north pole") << 324000.01 << 0.0 << false;
        QTest::newRow("south pole") << -324000.0 << 0.0 << true;
        QTest::newRow("just past the south pole") << -324000.01 << 0.0 << false;
        QTest::newRow("180 west") << 0.0 << -648000.0 << true;
        QTest::newRow("just past 180 west") << 0.0 << -648000.01 << false;
        QTest::newRow("full turn") << 0.0 << 1296000.0 << true;
        QTest::newRow("just past the full turn") << 0.0 << 1296000.01 << false;
        QTest::newRow("inf lat") << qInf() << 0.0 << false;
        QTest::newRow("-inf lon") << 0.0 << -qInf() << false;
        // Ordered comparisons with NaN are false, so a check that only refuses values outside the
        // limits would let it through.
        QTest::newRow("nan lon") << 0.0 << qQNaN() << false;
    }
    void sendablePosition()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(bool, sendable);
        QCOMPARE(isSendablePosition(lat, lon), sendable);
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
        // On Windows a letter and colon name a drive, so this is a path even without a slash.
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
