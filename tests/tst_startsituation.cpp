/*
 * Checks three things a saved start position depends on: the script line that marks it on the map
 * page, the name of its situation file, and the rewrite of the simulator's ini. The marker case is
 * table-driven, while the others call the functions directly, the ini ones on files in a temporary
 * folder. Results are compared as exact text or bytes, so a change in number format or line ends
 * shows up.
 */
#include <QtTest>
#include <QTemporaryDir>

#include "startsituation.h"

class TestStartSituation : public QObject
{
    Q_OBJECT
private slots:
    // Runs before markerScript, which is then called once for each row. Column names and types
    // must match its QFETCH lines. An empty script means that no marker may be drawn.
    void markerScript_data()
    {
        QTest::addColumn<double>("latD");
        QTest::addColumn<double>("lonD");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("heading");
        QTest::addColumn<QString>("script");
        QTest::newRow("plain") << 48.7233 << 2.3794 << "Cessna 172" << 270.0
            << "addSitMarker(new google.maps.LatLng(48.72330000,2.37940000),\"Cessna 172\", 270);";
        // One turn is taken off: 190 - 360 = -170. Accepted longitudes run from -180 to 360, so
        // -190 and 360.001 below give no script.
        QTest::newRow("east of the antimeridian") << -1.5 << 190.0 << "" << 93.25
            << "addSitMarker(new google.maps.LatLng(-1.50000000,-170.00000000),\"\", 93.25);";
        // -180 and 180 are the same meridian, and both must come out as 180.
        QTest::newRow("180 west") << 0.0 << -180.0 << "" << 0.0
            << "addSitMarker(new google.maps.LatLng(0.00000000,180.00000000),\"\", 0);";
        // No place, or no heading: no marker, and no nan or inf in the page.
        QTest::newRow("west of the antimeridian") << 0.0 << -190.0 << "" << 0.0 << "";
        QTest::newRow("past the full turn") << 0.0 << 360.001 << "" << 0.0 << "";
        QTest::newRow("north pole") << 90.0 << 0.0 << "" << 0.0
            << "addSitMarker(new google.maps.LatLng(90.00000000,0.00000000),\"\", 0);";
        // The pole itself is still a place; the latitude is refused just beyond 90 on either side.
        QTest::newRow("past the north pole") << 90.001 << 0.0 << "" << 0.0 << "";
        QTest::newRow("past the south pole") << -90.001 << 0.0 << "" << 0.0 << "";
        QTest::newRow("nan latitude") << qQNaN() << 0.0 << "" << 0.0 << "";
        QTest::newRow("inf longitude") << 0.0 << qInf() << "" << 0.0 << "";
        QTest::newRow("nan heading") << 1.0 << 2.0 << "" << qQNaN() << "";
        QTest::newRow("-inf heading") << 1.0 << 2.0 << "" << -qInf() << "";
        // The heading has at most six significant digits, so 1/3 gives 0.333333 and 359.0 gives
        // 359, while coordinates keep eight decimals.
        QTest::newRow("180 stays") << 0.0 << 180.0 << "" << 1.0 / 3
            << "addSitMarker(new google.maps.LatLng(0.00000000,180.00000000),\"\", 0.333333);";
        QTest::newRow("360 is 0") << 0.0 << 360.0 << "" << 359.0
            << "addSitMarker(new google.maps.LatLng(0.00000000,0.00000000),\"\", 359);";
        // The type lands inside a JavaScript string literal, where a bare quote would end it and a
        // raw newline would be a syntax error.
        QTest::newRow("type with a quote") << 1.0 << 2.0 << "Le \"Jet\"\\1\n" << 10.0
            << "addSitMarker(new google.maps.LatLng(1.00000000,2.00000000),\"Le \\\"Jet\\\"\\\\1\\n\", 10);";
    }
    void markerScript()
    {
        QFETCH(double, latD);
        QFETCH(double, lonD);
        QFETCH(QString, type);
        QFETCH(double, heading);
        QFETCH(QString, script);
        QCOMPARE(startMarkerScript(latD, lonD, type, heading), script);
    }

    void fileName()
    {
        QCOMPARE(startSituationFileName("Paris Orly"), QStringLiteral("PARIS ORLY.SIT"));
        // Upper-casing must reach letters outside ASCII, and the hyphen and apostrophe stay.
        QCOMPARE(startSituationFileName("Nice-Côte d'Azur"), QStringLiteral("NICE-CÔTE D'AZUR.SIT"));
    }

    void iniRewriteKeepsOtherBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Arvandel.ini");
        // The lone \xe9 is not valid UTF-8, so decoding and re-encoding the file as such would
        // alter it. The CRLF ends and the last line without an end must survive too.
        const QByteArray before = "; comment \xe9\r\n[SQL]\r\nsqlGEN=..\\SQL\r\n"
                                  "startupSituation=Saved Simulations/OLD.SIT\r\n\r\ntrailing=1";
        {
            // The block closes the file, which flushes it before the rewrite reads it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        QCOMPARE(setStartupSituation(path, "PARIS ORLY.SIT"), IniRewrite::Written);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("; comment \xe9\r\n[SQL]\r\nsqlGEN=..\\SQL\r\n"
                                         "startupSituation=Saved Simulations/PARIS ORLY.SIT\r\n\r\ntrailing=1"));
        // No temporary or backup file may be left beside the ini.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Arvandel.ini"});
    }

    void iniMissing()
    {
        QTemporaryDir dir;
        QCOMPARE(setStartupSituation(dir.filePath("none.ini"), "X.SIT"), IniRewrite::NotRead);
        QVERIFY(!QFile::exists(dir.filePath("none.ini")));
    }
};

QTEST_GUILESS_MAIN(TestStartSituation)
#include "tst_startsituation.moc"
