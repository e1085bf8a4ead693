/*
 * Checks the text a flight plan is saved as: the .fpl writer and its reader, the .SIT situation
 * text, the startup line put into an ini file, and the function that writes pieces to disk.
 * Writers return lists of text pieces, writeTextPieces stores them, and the outcome is compared
 * byte for byte with a fixture or read back and flattened by describe into one string. The reader
 * gets its points from a callback, here backed by a Store, which must outlive the content pointing
 * into it. Fixtures are found through an environment variable that names the source folder.
 */
#include <QtTest>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <vector>

#include "cfpwaypoint.h"
#include "cglobalvar.h"
#include "planfiles.h"
#include "filesizelimit.h"

namespace {
// A file that can't be opened gives an empty array, so the golden tests check for that first; a
// missing fixture then fails as such and not as a difference in content.
QByteArray fixture(const QString &name)
{
    QFile f(qEnvironmentVariable("BRISANEL_SOURCE_DIR") + "/tests/data/" + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The marker text keeps an unreadable file apart from an empty one, so a missing output can't pass
// for an expected empty result.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// QVERIFY leaves only this helper when it fails: the failure is recorded, but the calling test
// runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Owns the points that tests and reader handle as raw pointers. Each point is allocated on its
// own, so its address stays valid when the vector grows.
struct Store
{
    std::vector<std::unique_ptr<CFpWaypoint>> owned;
    CFpWaypoint *make()
    {
        owned.push_back(std::make_unique<CFpWaypoint>());
        // The reader is expected to leave this speed alone, which is why the expected point lines
        // end in 77.
        owned.back()->speed = 77;   // as a plan's new point would get it
        return owned.back().get();
    }
};

// Joins the fields in a fixed order that the expected strings rely on. Latitude and longitude are
// rounded to three decimals, so -12.3456 shows as -12.346, and an empty text leaves two bars side
// by side.
QString describe(const CFpWaypoint &p)
{
    return QStringList{p.kind, p.usage, p.name, p.ident, QString::number(p.latitude, 'f', 3),
                       QString::number(p.longitude, 'f', 3), QString::number(p.elevation), p.dbKey,
                       QString::number(p.altitude), p.takeoffRunway, p.landingRunway, p.mark,
                       QString::number(p.speed)}
        .join('|');
}

QString describe(const FplContent &c)
{
    // "v-" means that no version was read, while "v0" means a version line was there but held no
    // number.
    QStringList out{c.hasVersion ? QStringLiteral("v%1").arg(c.version) : QStringLiteral("v-")};
    for (const CFpWaypoint *p : c.points)
        out << describe(*p);
    if (c.leftOut > 0)
        out << QStringLiteral("left out %1").arg(c.leftOut);
    return out.join('\n');
}

// The callback holds the store by reference and is called for new points during the read; the
// returned content then points into that store.
FplContent readText(const QByteArray &bytes, Store &store)
{
    QTextStream in(bytes);
    return readFplText(in, [&store] { return store.make(); });
}

// The two points of tests/data/two-points.fpl.
void twoPoints(Store &store, QList<CFpWaypoint *> &points)
{
    CFpWaypoint *a = store.make();
    a->kind = "airp";
    a->usage = "airp";
    a->name = "Paris Orly";
    a->ident = "LFPO";
    a->latitude = 175464;
    a->longitude = 8565.5;
    a->elevation = 291;
    a->dbKey = "LFPO";
    a->altitude = 291;
    // Empty texts are set on purpose: they come back empty, whereas the second point leaves its
    // runways unset and gets NONE for them.
    a->takeoffRunway = a->landingRunway = a->mark = "";
    CFpWaypoint *b = store.make();
    b->kind = "wayp";
    b->usage = "uswp";
    b->name = "RWY 27";
    b->ident = "27";
    b->latitude = -12.3456;
    b->longitude = -0.25;
    b->elevation = -5;
    b->dbKey = "NONE";
    b->altitude = 3500;
    b->mark = "END";
    points << a << b;
}

// What describe gives for the golden file. The second point was built with kind "wayp" but comes
// back as "uswp", so its kind does not survive being written and read.
const char *kGoldenPoints =
    "v3\n"
    "airp|airp|Paris Orly|LFPO|175464.000|8565.500|291|LFPO|291||||77\n"
    "uswp|uswp|RWY 27|27|-12.346|-0.250|-5|NONE|3500|NONE|NONE|END|77";
}

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. Tests make their own stores and folders, so they don't depend on their order.
class TestPlanFiles : public QObject
{
    Q_OBJECT
private slots:
    // Compares raw bytes, so line ends, tabs and number formats count as much as the values do.
    void fplGoldenBytes()
    {
        Store store;
        QList<CFpWaypoint *> points;
        twoPoints(store, points);
        QTemporaryDir dir;
        const QString path = dir.filePath("LFPO_27.fpl");
        QVERIFY(writeTextPieces(path, fplTextPieces(points, 3, 12000)));
        const QByteArray golden = fixture("two-points.fpl");
        QVERIFY(!golden.isEmpty());
        QCOMPARE(readAll(path), golden);
    }

    // With a single point, the first and the last point are the same, so the title line names it
    // as both start and end.
    void fplOnePointNamesItTwice()
    {
        Store store;
        CFpWaypoint *p = store.make();
        p->ident = "LFMN";
        const QStringList pieces = fplTextPieces({p}, 1, 0);
        // value() gives an empty string when the list is too short, so a missing piece fails the
        // comparison without an index error.
        QCOMPARE(pieces.value(3), QStringLiteral("\tFlight plan from LFMN to LFMN\n"));
        QCOMPARE(pieces.join(QString()).count('\n'), 9 + 22 + 1);
        QVERIFY(pieces.join(QString()).contains("\t\t<tkof> --- Take off runway --------------\n\t\tNONE\n"));
    }

    // The reader takes one line as a tag's value, so a line break inside a value would shift what
    // follows. Each CR and each LF becomes a space of its own: "lines\r\nhere" turns into "lines
    // here" with two spaces, and the number of line feeds stays the same as for a plain point.
    void fplValuesKeepOneLine()
    {
        Store store;
        CFpWaypoint *p = store.make();
        p->name = "Two\nlines\r\nhere";
        p->mark = "a\rb";
        const QString text = fplTextPieces({p}, 1, 0).join(QString());
        QCOMPARE(text.count('\n'), 9 + 22 + 1);
        QVERIFY(text.contains("\t\tTwo lines  here\n"));
        QVERIFY(text.contains("\t\ta b\n"));
        QVERIFY(!text.contains('\r'));
    }

    void fplReader_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        const QByteArray golden = fixture("two-points.fpl");
        QTest::newRow("golden file") << golden << kGoldenPoints;
        QByteArray crlf = golden;
        crlf.replace("\n", "\r\n");
        QTest::newRow("CRLF line ends") << crlf << kGoldenPoints;
        QByteArray mixed = golden;
        // Lines with two tabs have to be replaced first. The one-tab pattern matches them too and
        // would leave their second tab behind.
        mixed.replace("\n\t\t", "\n \t  ");
        mixed.replace("\n\t", "\n    ");
        QTest::newRow("mixed indents") << mixed << kGoldenPoints;

        const QByteArray head = "<wpnt>\nuswp\n";
        // The line after a known tag is its value even if it looks like a tag. Here "<endo>"
        // becomes the ident and "<vers>" the mark, so no version is read.
        QTest::newRow("tag-like values are values")
            << head + "<name>\n<wpnt> not a point\n<iden>\n<endo>\n<mark>\n<vers>\n"
            << "v-\nuswp||<wpnt> not a point|<endo>|0.000|0.000|0||0|NONE|NONE|<vers>|77";
        // The tags skipped here still use up their value line: the "<wpnt>" after "<iden>" starts
        // no point, and the one in head does. The version belongs to the plan, so it is kept.
        QTest::newRow("point tags before the first point are skipped")
            << QByteArray("<name>\nGhost\n<llps>\n1,2,3\n<vers>\n7\n<iden>\n<wpnt>\n") + head + "<iden>\nX\n"
            << "v7\nuswp|||X|0.000|0.000|0||0|NONE|NONE||77";
        // Tags are case-sensitive, and text after a tag on its own line is ignored. An unknown tag
        // doesn't use up the next line, or "<iden>" after "<nam>" would be lost.
        QTest::newRow("stray and unknown lines")
            << head + "garbage\n\n<NAME>\nlower\n<nam>\n<iden>ABC trailing\nID1\n<zzzz>\n<name>\nN\n"
            << "v-\nuswp||N|ID1|0.000|0.000|0||0|NONE|NONE||77";
        // A position with a part missing or no number names no place: the point is left out.
        QTest::newRow("llps with one part") << head + "<llps>\n12.5\n" << "v-\nleft out 1";
        QTest::newRow("llps with a blank longitude") << head + "<llps>\n12.5, \n" << "v-\nleft out 1";
        // Blanks around a number, a plus sign and an exponent are accepted, but trailing letters
        // are not. The first point is dropped for "-3.25x" and the second is kept.
        QTest::newRow("llps of number text beside a point without")
            << head + "<llps>\n 12.5 ,-3.25x\n" + head + "<llps>\n+12.5e0, 3\n"
            << "v-\nuswp||||12.500|3.000|0||0|NONE|NONE||77\nleft out 1";
        // Two parts are enough for a place; the missing elevation stays 0.
        QTest::newRow("llps with two parts") << head + "<llps>\n12.5, -3.25\n"
                                             << "v-\nuswp||||12.500|-3.250|0||0|NONE|NONE||77";
        QTest::newRow("llps on the last line") << head + "<llps>" << "v-\nleft out 1";
        QTest::newRow("positions that do not parse") << head + "<llps>\nx,1.5.2,abc\n<altd>\nhigh\n<vers>\nv2\n"
                                                     << "v0\nleft out 1";
        // Only latitude and longitude decide whether a point is kept. A bad elevation, altitude or
        // version just becomes 0.
        QTest::newRow("other numbers that do not parse") << head + "<llps>\n1,2,abc\n<altd>\nhigh\n<vers>\nv2\n"
                                                         << "v0\nuswp||||1.000|2.000|0||0|NONE|NONE||77";
        QTest::newRow("values trimmed") << head + "<name>\n \t Le Bourget  \r\n<mark>\n\t\t\n"
                                        << "v-\nuswp||Le Bourget||0.000|0.000|0||0|NONE|NONE||77";
        QTest::newRow("no point") << QByteArray("<bgno> x\n<vers>\n4\n<ceil>\n9\n") << "v4";
        QTest::newRow("empty file") << QByteArray() << "v-";
    }
    void fplReader()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        Store store;
        QCOMPARE(describe(readText(text, store)), expected);
    }

    void fplRoundTrip()
    {
        Store store;
        QList<CFpWaypoint *> points;
        twoPoints(store, points);
        points[0]->name = "  padded \"name\" \\ ";
        // The file keeps three decimals, so this comes back as 322245.123. Six significant digits,
        // a common default, would have lost the decimals altogether.
        points[1]->latitude = 322245.1234;
        QTemporaryDir dir;
        const QString path = dir.filePath("trip.fpl");
        QVERIFY(writeTextPieces(path, fplTextPieces(points, 8, 0)));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTextStream in(&f);
        Store readStore;
        const FplContent c = readFplText(in, [&readStore] { return readStore.make(); });
        QCOMPARE(c.version, 8);
        // Has to pass before the points are indexed below; a failure ends the test here.
        QCOMPARE(c.points.size(), 2);
        QCOMPARE(c.points[0]->name, QStringLiteral("padded \"name\" \\"));
        QCOMPARE(c.points[1]->latitude, 322245.123);
        QCOMPARE(c.points[1]->kind, QStringLiteral("uswp"));
        // Compares from the third field on, leaving out kind and usage. The replace gives the
        // expected name the trimmed form that the reader returns.
        QCOMPARE(describe(*c.points[0]).section('|', 2), describe(*points[0]).section('|', 2).replace(
                     "  padded \"name\" \\ ", "padded \"name\" \\"));
    }

    void sitGoldenBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("PARIS ORLY.SIT");
        QVERIFY(writeTextPieces(path, sitTextPieces("LFPO", "48 44' 24.00\" N", "002 22' 45.50\" E", 291, 270)));
        const QByteArray golden = fixture("lfpo.sit");
        QVERIFY(!golden.isEmpty());
        QCOMPARE(readAll(path), golden);
    }

    // Degrees are written as radians with two decimals: 270 * pi / 180 = 4.712 gives 4.71.
    // Negative headings are not wrapped, so -90 gives -1.57 and not 4.71.
    void sitHeading_data()
    {
        QTest::addColumn<double>("heading");
        QTest::addColumn<QString>("line");
        QTest::newRow("0") << 0.0 << "\t\t0.0,0.00,0.0\n";
        QTest::newRow("90") << 90.0 << "\t\t0.0,1.57,0.0\n";
        QTest::newRow("270") << 270.0 << "\t\t0.0,4.71,0.0\n";
        QTest::newRow("359") << 359.0 << "\t\t0.0,6.27,0.0\n";
        QTest::newRow("negative") << -90.0 << "\t\t0.0,-1.57,0.0\n";
    }
    void sitHeading()
    {
        QFETCH(double, heading);
        QFETCH(QString, line);
        const QString text = sitTextPieces("X", "a", "b", -5, heading).join(QString());
        QVERIFY2(text.contains("\t\t<iang> ---- Inertial angular position ----\n" + line), qPrintable(text));
        QVERIFY(text.contains("\t\tb\n\t\t-5\n"));
    }

    // The ini is handled as bytes, since it may not be valid UTF-8: the lone \xe9 bytes in the
    // CRLF row would not survive decoding and encoding. A replaced line keeps the line end it had,
    // including none at all.
    void startupSituation_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray line = "startupSituation=Saved Simulations/PARIS ORLY.SIT";
        QTest::newRow("line replaced, others kept")
            << QByteArray("[x]\nsqlDir=..\\SQL\nstartupSituation=Saved Simulations/OLD.SIT\nlast=1")
            << "[x]\nsqlDir=..\\SQL\n" + line + "\nlast=1";
        QTest::newRow("CRLF kept")
            << QByteArray("a=1\r\nstartupSituation=old\r\nb=\xe9t\xe9\r\n")
            << "a=1\r\n" + line + "\r\nb=\xe9t\xe9\r\n";
        QTest::newRow("last line without line end")
            << QByteArray("a=1\nstartupSituation=old") << "a=1\n" + line;
        QTest::newRow("prefix followed by more letters")
            << QByteArray("startupSituationFile=x\n") << line + "\n";
        QTest::newRow("every matching line")
            << QByteArray("startupSituation=a\nmid\nstartupSituation=b\n") << line + "\nmid\n" + line + "\n";
        QTest::newRow("blank before the key is another line, so it is added")
            << QByteArray(" startupSituation=x\n") << " startupSituation=x\n" + line + "\n";
        // The unfinished last line is ended first, and both new line ends follow the CRLF the file
        // already uses. An empty ini gets a plain line feed.
        QTest::newRow("added after a last line without line end")
            << QByteArray("a=1\r\nb=2") << "a=1\r\nb=2\r\n" + line + "\r\n";
        QTest::newRow("empty ini") << QByteArray() << line + "\n";
        QTest::newRow("lone CR ends a line")
            << QByteArray("startupSituation=old\rkeep=1\r") << line + "\rkeep=1\r";
        QTest::newRow("empty lines kept") << QByteArray("\n\r\n\nstartupSituation=\n\n")
                                          << "\n\r\n\n" + line + "\n\n";
        // The mark is set aside before lines are matched; otherwise the key on the first line
        // would not be at the start of its line.
        QTest::newRow("byte-order mark kept, key after it replaced")
            << QByteArray("\xef\xbb\xbfstartupSituation=old\r\nb=1\r\n") << "\xef\xbb\xbf" + line + "\r\nb=1\r\n";
        QTest::newRow("byte-order mark kept, key further down replaced")
            << QByteArray("\xef\xbb\xbf[x]\nstartupSituation=old\n") << "\xef\xbb\xbf[x]\n" + line + "\n";
        QTest::newRow("byte-order mark alone, key added after it")
            << QByteArray("\xef\xbb\xbf") << "\xef\xbb\xbf" + line + "\n";
        // Only a whole mark at the very start is one.
        QTest::newRow("cut mark is part of the line")
            << QByteArray("\xef\xbbstartupSituation=x\n") << "\xef\xbbstartupSituation=x\n" + line + "\n";
        QTest::newRow("mark on a later line is part of it")
            << QByteArray("a=1\n\xef\xbb\xbfstartupSituation=x\n") << "a=1\n\xef\xbb\xbfstartupSituation=x\n" + line + "\n";
        QTest::newRow("other case is another key")
            << QByteArray("StartupSituation=x\n") << "StartupSituation=x\n" + line + "\n";
    }
    void startupSituation()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, expected);
        QCOMPARE(withStartupSituation(ini, "startupSituation=Saved Simulations/PARIS ORLY.SIT"), expected);
    }

    // The simulator reads "." decimals: a French user's default locale changes nothing.
    void filesUnderFrenchLocale()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // Puts the locale back even when a failing check returns early, since the default locale
        // is shared by the whole process.
        struct Restore { ~Restore() { QLocale::setDefault(QLocale::c()); } } restore;
        // Proves that the comma locale is in force; without that, the comparisons below would show
        // nothing.
        QCOMPARE(QLocale().toString(1.5), QStringLiteral("1,5"));

        Store store;
        QList<CFpWaypoint *> points;
        twoPoints(store, points);
        QTemporaryDir dir;
        const QString fpl = dir.filePath("LFPO_27.fpl");
        QVERIFY(writeTextPieces(fpl, fplTextPieces(points, 3, 12000)));
        QCOMPARE(readAll(fpl), fixture("two-points.fpl"));
        Store readStore;
        QCOMPARE(describe(readText(readAll(fpl), readStore)), QString(kGoldenPoints));

        CGlobalVar root;
        const QString sit = dir.filePath("PARIS ORLY.SIT");
        // Positions are in arc seconds: 175464 = 48 * 3600 + 44 * 60 + 24, which is the 48 44'
        // 24.00" N that sitGoldenBytes passes as text.
        QVERIFY(writeTextPieces(sit, sitTextPieces("LFPO", root.formatLatitude(175464, true),
                                                   root.formatLongitude(8565.5, true), 291, 270)));
        QCOMPARE(readAll(sit), fixture("lfpo.sit"));
    }

    void writeFailures()
    {
        QTemporaryDir dir;
        QVERIFY(!writeTextPieces(dir.filePath("missing/x.fpl"), {"a\n"}));
        QVERIFY(!QFile::exists(dir.filePath("missing")));
        QVERIFY(QDir(dir.path()).mkdir("folder.fpl"));
        QVERIFY(!writeTextPieces(dir.filePath("folder.fpl"), {"a\n"}));

        const QString path = dir.filePath("old.fpl");
        // Longer than the text that replaces it, so leftover bytes of the old file would show in
        // the comparison.
        writeBytes(path, "old content\n");
        QVERIFY(writeTextPieces(path, {"new\n", "text\n"}));
        QCOMPARE(readAll(path), QByteArray("new\ntext\n"));

        // A disk that fills up mid-write: the old file stays whole, no temporary file is left.
        const QString big = QString(4096, QLatin1Char('x')) + QLatin1Char('\n');
        // Both pieces are 4097 bytes long, so even the first one goes past the limit of 1024. The
        // 0 is the false returned by the write.
        QCOMPARE(runWithFileSizeLimit(1024, [&] { return writeTextPieces(path, {big, big}); }), 0);
        QCOMPARE(readAll(path), QByteArray("new\ntext\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.fpl"});
        // The same write with room to spare succeeds, so the limit is what failed it.
        QCOMPARE(runWithFileSizeLimit(1 << 20, [&] { return writeTextPieces(path, {big, big}); }), 1);
        QCOMPARE(readAll(path), (big + big).toUtf8());
    }
};

// No widgets are used, so a plain core application is enough. The moc output is included below
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestPlanFiles)
#include "tst_planfiles.moc"
