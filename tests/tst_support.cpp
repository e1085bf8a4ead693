/*
 * Tests the test helpers themselves: the fixture databases, the simulator tree, the dialog helper
 * and the window fixture. Checks in which a helper must make a test fail run in a child process of
 * the same program, because a deliberate failure here would count against this run. runFailureCase
 * starts the child with an environment variable set; main sees it and runs DialogFailureCases
 * instead of TestSupport. The parent then judges the child by its exit code and its log.
 */
#include <QtTest>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QAbstractButton>
#include <QMenu>
#include <QProcess>
#include <QWebView>

#include "fixturedb.h"
#include "mainwindow.h"
#include "modaldialog.h"
#include "simtree.h"
#include "windowfixture.h"

// The declaration holds for one translation unit, so this test program needs its own.
Q_DECLARE_METATYPE(FixtureDb::Kind)

namespace {

// main() only asks whether the variable is set; its value does not matter. It also keeps a child
// from running TestSupport and starting children of its own.
const char childVariable[] = "BRISANEL_SUPPORT_CHILD";

// One function of DialogFailureCases, run in a child of this program.
struct ChildRun
{
    // The exit code means something only when finished is true; check finished first.
    bool finished = false;
    int exitCode = -1;
    qint64 ms = 0;
    QString out;
};

// Starts this program again for a single test function and waits for it. The log is captured as
// text, so the caller can look for the exact failure line.
ChildRun runFailureCase(const QString &function)
{
    QProcess child;
    // setProcessEnvironment replaces the whole environment, so the variable is added to a copy of
    // the current one. Starting from an empty set would take away search paths and display
    // settings.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(childVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    // QtTest takes a function name as an argument and runs only that one.
    child.start(QCoreApplication::applicationFilePath(), {function});
    ChildRun run;
    // Waits up to 60 seconds. On a timeout this gives false, and the child is ended when the
    // QProcess object is destroyed.
    run.finished = child.waitForFinished(60000);
    run.ms = clock.elapsed();
    run.exitCode = child.exitCode();
    run.out = QString::fromUtf8(child.readAllStandardOutput());
    return run;
}

// Returns the first column of the first row as a number, or -1 with a warning in the log if the
// statement fails or gives no row. A text that is not a number comes back as 0.
int scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) {
        qWarning() << sql << q.lastError().text();
        return -1;
    }
    return q.value(0).toInt();
}

} // namespace

class TestSupport : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void refusesExistingFile();
    void affinities_data();
    void affinities();
    void uniqueKeys_data();
    void uniqueKeys();
    void insertRowDefaults();
    void insertRowRejectsUnknownColumn();
    void distinctRowReadsBack_data();
    void distinctRowReadsBack();
    void bothLightTables();

    void simTreeDefault();
    void simTreeOptions();

    void dialogMessageBoxes();
    void dialogNames_data();
    void dialogNames();
    void dialogInputs();
    void dialogFiles();
    void dialogSequence();
    void dialogFailures_data();
    void dialogFailures();
    void windowFixtureChecksAndCleansUp();
    void windowFixtureReportsPageErrors();
};

void TestSupport::kinds_data()
{
    QTest::addColumn<FixtureDb::Kind>("kind");
    QTest::addColumn<int>("version");
    // The order of the names matters: the list is compared with tablesOf() as it stands.
    QTest::addColumn<QStringList>("tables");
    QTest::newRow("GEN") << FixtureDb::GEN << 0 << QStringList{"APT", "RWY", "NAV", "COM", "ILS", "CTY"};
    QTest::newRow("WPT") << FixtureDb::WPT << 0 << QStringList{"WPT"};
    QTest::newRow("ROUTE") << FixtureDb::ROUTE << 0 << QStringList{"SIDSTAR", "ATSROUTE", "BDRY"};
    QTest::newRow("M3D") << FixtureDb::M3D << 3 << QStringList{"MOD", "TEXTURE", "SCN"};
    QTest::newRow("OBJ") << FixtureDb::OBJ << 4 << QStringList{"OBJ", "FNM", "Light"};
    QTest::newRow("TXY") << FixtureDb::TXY << 1 << QStringList{"Arcs", "Node", "Light", "Pave"};
    QTest::newRow("OSM") << FixtureDb::OSM << 0 << QStringList{"OSM_OBJ"};
}

// Every kind opens with its version, holds its tables, and SELECT * gives the
// layout's column codes in order.
void TestSupport::kinds()
{
    QFETCH(FixtureDb::Kind, kind);
    QFETCH(int, version);
    QFETCH(QStringList, tables);

    QTemporaryDir dir;
    const QString path = dir.filePath(FixtureDb::fileName(kind));
    QVERIFY(FixtureDb::create(path, kind));
    QCOMPARE(FixtureDb::userVersion(kind), version);
    QCOMPARE(FixtureDb::tablesOf(kind), tables);

    FixtureConnection conn(path);
    QVERIFY(conn.isOpen());
    QCOMPARE(scalar(conn.db(), "PRAGMA user_version"), version);

    // The order in which the driver lists tables is not part of the test, so both lists are
    // sorted. Equality then shows that no table is missing and none is extra.
    QStringList inFile = conn.db().tables();
    QStringList expected = tables;
    inFile.sort();
    expected.sort();
    QCOMPARE(inFile, expected);

    for (const QString &table : tables) {
        int count = 0;
        const FieldDef *fields = FixtureDb::fieldsOf(kind, table, &count);
        QVERIFY(fields);
        QStringList codes;
        for (int i = 0; i < count; ++i)
            codes << fields[i].code;
        // The order of the columns is compared too, because code that reads a row by position
        // depends on it.
        QSqlQuery q(conn.db());
        QVERIFY2(q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table)), qPrintable(q.lastError().text()));
        QStringList selected;
        for (int i = 0; i < q.record().count(); ++i)
            selected << q.record().fieldName(i);
        QCOMPARE(selected, codes);
    }
}

void TestSupport::refusesExistingFile()
{
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so create() has to make it.
    const QString path = dir.filePath("sub/GEN.db");
    QVERIFY(FixtureDb::create(path, FixtureDb::GEN));
    // Has to come before the call that warns. It also makes the test fail if no such warning
    // arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("existing file"));
    QVERIFY(!FixtureDb::create(path, FixtureDb::GEN));

    // A GEN database starts with version 0, so reading 1 back shows that the value was written to
    // the file.
    QVERIFY(FixtureDb::setUserVersion(path, 1));
    FixtureConnection conn(path);
    QCOMPARE(scalar(conn.db(), "PRAGMA user_version"), 1);
    QCOMPARE(FixtureDb::columnNames(conn.db(), "CTY"), (QStringList{"cuid", "cnam"}));
}

void TestSupport::affinities_data()
{
    QTest::addColumn<FixtureDb::Kind>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // "written" is the value handed to insertRow, "match" an SQL literal that must equal the
    // stored value, and "storedType" the answer of SQLite's typeof().
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QString>("match");
    QTest::addColumn<QString>("storedType");

    // wloc is a text column. SQLite turns the bare literal 78 into text before comparing it with
    // such a column, so the query finds the row whether 78 was written as text or as a number.
    QTest::newRow("wloc text 78 = 78") << FixtureDb::WPT << "WPT" << "wloc" << QVariant("78") << "78" << "text";
    QTest::newRow("wloc int 78 = 78") << FixtureDb::WPT << "WPT" << "wloc" << QVariant(78) << "78" << "text";
    QTest::newRow("I from text") << FixtureDb::GEN << "APT" << "aele" << QVariant("392") << "392" << "integer";
    QTest::newRow("D from text") << FixtureDb::GEN << "APT" << "alat" << QVariant("175320.5") << "175320.5" << "real";
    QTest::newRow("F from text") << FixtureDb::GEN << "NAV" << "nfrq" << QVariant("117.3") << "117.3" << "real";
    // A whole number in a real column is still stored as real: "3600" becomes 3600.0, which equals
    // 3600 in the comparison.
    QTest::newRow("D from integer text") << FixtureDb::WPT << "WPT" << "wlat" << QVariant("3600") << "3600" << "real";
    // The literal has its own quotes because it goes into the statement unchanged.
    QTest::newRow("C keeps digits") << FixtureDb::GEN << "NAV" << "ukey" << QVariant(12) << "'12'" << "text";
    // The length is given, so the array holds exactly the bytes 01 and 0a, matching the blob
    // literal.
    QTest::newRow("B keeps bytes") << FixtureDb::M3D << "MOD" << "vtab" << QVariant(QByteArray("\x01\x0a", 2)) << "x'010a'" << "blob";
}

void TestSupport::affinities()
{
    QFETCH(FixtureDb::Kind, kind);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QVariant, written);
    QFETCH(QString, match);
    QFETCH(QString, storedType);

    QTemporaryDir dir;
    const QString path = dir.filePath("x.db");
    QVERIFY(FixtureDb::create(path, kind));
    FixtureConnection conn(path);
    // Only the tested column is given; insertRow fills in the others.
    QVERIFY(FixtureDb::insertRow(conn.db(), table, {{column, written}}));
    QCOMPARE(scalar(conn.db(), QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2 = %3").arg(table, column, match)), 1);
    QSqlQuery q(conn.db());
    // The count above cannot tell 3600 from 3600.0, since they compare equal; typeof() shows what
    // is really stored.
    QVERIFY(q.exec(QStringLiteral("SELECT typeof(%1) FROM \"%2\"").arg(column, table)) && q.next());
    QCOMPARE(q.value(0).toString(), storedType);
}

void TestSupport::uniqueKeys_data()
{
    QTest::addColumn<FixtureDb::Kind>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("keyColumns");

    QTest::newRow("APT") << FixtureDb::GEN << "APT" << QStringList{"ukey"};
    QTest::newRow("NAV") << FixtureDb::GEN << "NAV" << QStringList{"ukey"};
    // A key of two columns: runways of one airport share rapt and differ in rhid. Only a row that
    // repeats both counts as the same.
    QTest::newRow("RWY") << FixtureDb::GEN << "RWY" << QStringList{"rapt", "rhid"};
    QTest::newRow("COM") << FixtureDb::GEN << "COM" << QStringList{"ckey"};
    QTest::newRow("ILS") << FixtureDb::GEN << "ILS" << QStringList{"ikey"};
    QTest::newRow("CTY") << FixtureDb::GEN << "CTY" << QStringList{"cuid"};
    QTest::newRow("WPT") << FixtureDb::WPT << "WPT" << QStringList{"ukey"};
    QTest::newRow("SIDSTAR") << FixtureDb::ROUTE << "SIDSTAR" << QStringList{"skey"};
    QTest::newRow("ATSROUTE") << FixtureDb::ROUTE << "ATSROUTE" << QStringList{"aaid", "seqn"};
    QTest::newRow("BDRY") << FixtureDb::ROUTE << "BDRY" << QStringList{"bkey", "bseg"};
    QTest::newRow("MOD") << FixtureDb::M3D << "MOD" << QStringList{"name"};
    QTest::newRow("TEXTURE") << FixtureDb::M3D << "TEXTURE" << QStringList{"xname"};
    QTest::newRow("SCN") << FixtureDb::M3D << "SCN" << QStringList{"key"};
    QTest::newRow("FNM") << FixtureDb::OBJ << "FNM" << QStringList{"key"};
}

// REPLACE of a row with the same key replaces it when keys are declared, and
// adds a second row when they are not.
void TestSupport::uniqueKeys()
{
    QFETCH(FixtureDb::Kind, kind);
    QFETCH(QString, table);
    QFETCH(QStringList, keyColumns);

    // Each round has its own folder and file, since create() refuses a file that already exists.
    for (bool withKeys : {true, false}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("x.db");
        QVERIFY(FixtureDb::create(path, kind, withKeys));
        FixtureConnection conn(path);
        QVariantMap row = FixtureDb::distinctRow(kind, table, 1);
        QVERIFY(FixtureDb::insertRow(conn.db(), table, row));

        // Same key, every other column different.
        QVariantMap other = FixtureDb::distinctRow(kind, table, 2);
        // With a key of several columns all of them are copied; one left different would make the
        // row a new one even with keys declared.
        for (const QString &k : keyColumns)
            other[k] = row[k];
        QStringList cols, marks;
        // A QVariantMap is iterated in key order. This loop and the binding loop below walk the
        // same unchanged map, so the nth mark gets the value of the nth column name.
        for (auto it = other.constBegin(); it != other.constEnd(); ++it) {
            cols << it.key();
            marks << "?";
        }
        QSqlQuery q(conn.db());
        // REPLACE removes an old row only when the new one breaks a unique constraint. Without
        // such a constraint it acts like a plain INSERT, which gives the second row.
        QVERIFY(q.prepare(QStringLiteral("REPLACE INTO \"%1\" (%2) VALUES (%3)").arg(table, cols.join(','), marks.join(','))));
        int i = 0;
        for (auto it = other.constBegin(); it != other.constEnd(); ++it)
            q.bindValue(i++, it.value());
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QCOMPARE(scalar(conn.db(), QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)), withKeys ? 1 : 2);
    }
}

void TestSupport::insertRowDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("M3D.db");
    QVERIFY(FixtureDb::create(path, FixtureDb::M3D));
    FixtureConnection conn(path);
    // The column is written in capitals here and as "name" in the SELECT below: insertRow must
    // match names without regard to case.
    QVERIFY(FixtureDb::insertRow(conn.db(), "MOD", {{"NAME", "hangar.smf"}}));

    QSqlQuery q(conn.db());
    // Columns that were not given must hold an empty value of their own type, not NULL. typeof()
    // is needed to see this, because NULL would also read back as 0 or as an empty text.
    QVERIFY(q.exec("SELECT name, typeof(Type), Type, typeof(tsp), tsp, typeof(ftop), ftop, typeof(vtab), length(vtab) FROM MOD"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("hangar.smf"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("integer"));
    QCOMPARE(q.value(2).toInt(), 0);
    QCOMPARE(q.value(3).toString(), QStringLiteral("text"));
    QCOMPARE(q.value(4).toString(), QString(""));
    QCOMPARE(q.value(5).toString(), QStringLiteral("real"));
    QCOMPARE(q.value(6).toDouble(), 0.0);
    QCOMPARE(q.value(7).toString(), QStringLiteral("blob"));
    QCOMPARE(q.value(8).toInt(), 0);
}

void TestSupport::insertRowRejectsUnknownColumn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("WPT.db");
    QVERIFY(FixtureDb::create(path, FixtureDb::WPT));
    FixtureConnection conn(path);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no such column"));
    // One good column and one misspelt: the whole row must be refused, which the count of 0 at the
    // end confirms.
    QVERIFY(!FixtureDb::insertRow(conn.db(), "WPT", {{"ukey", "A"}, {"wlocc", 78}}));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no table"));
    // The file is of kind WPT and has no NAV table, so the call fails before any column matters.
    QVERIFY(!FixtureDb::insertRow(conn.db(), "NAV", {}));
    QCOMPARE(scalar(conn.db(), "SELECT count(*) FROM WPT"), 0);
}

void TestSupport::distinctRowReadsBack_data()
{
    QTest::addColumn<FixtureDb::Kind>("kind");
    QTest::addColumn<QString>("table");
    // The tag holds kind and table because a table name alone is not unique: Light exists in both
    // OBJ and TXY.
    for (FixtureDb::Kind kind : FixtureDb::allKinds())
        for (const QString &table : FixtureDb::tablesOf(kind))
            QTest::addRow("%s %s", qPrintable(FixtureDb::kindWord(kind)), qPrintable(table)) << kind << table;
}

// Read back by position, every column gives its own distinct value and no
// other column's, with every digit; and each number loses one through a
// double, a 32-bit integer, a float or fifteen significant digits.
void TestSupport::distinctRowReadsBack()
{
    QFETCH(FixtureDb::Kind, kind);
    QFETCH(QString, table);

    QTemporaryDir dir;
    const QString path = dir.filePath("x.db");
    QVERIFY(FixtureDb::create(path, kind));
    FixtureConnection conn(path);
    // Seed 3 is used again for distinctValue below; the two must agree for the comparison to mean
    // anything.
    QVERIFY(FixtureDb::insertRow(conn.db(), table, FixtureDb::distinctRow(kind, table, 3)));

    int count = 0;
    const FieldDef *fields = FixtureDb::fieldsOf(kind, table, &count);
    QSqlQuery q(conn.db());
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table)) && q.next());
    QSet<QString> texts;
    for (int i = 0; i < count; ++i) {
        const QVariant expected = FixtureDb::distinctValue(fields[i], 3);
        const QVariant got = q.value(i);
        // Texts, not QCOMPARE on doubles, which is fuzzy.
        if (fields[i].type == 'B')
            QCOMPARE(got.toByteArray(), expected.toByteArray());
        else
            QCOMPARE(got.toString(), expected.toString());
        // Tests the expected value itself: it must be one that a careless conversion would change.
        // Above 2^53 a double cannot hold every integer, so 9007199254740993 would come back as
        // 9007199254740992. The cast to int drops the upper bits of a number that needs more than
        // 32.
        if (fields[i].type == 'I') {
            const qint64 v = expected.toLongLong();
            QVERIFY(qint64(double(v)) != v && qint64(int(v)) != v);
        } else if (fields[i].type == 'D' || fields[i].type == 'F') {
            const double v = expected.toDouble();
            // The value must change both through a float and through 15 significant digits. The
            // sum 0.1 + 0.2, for example, is 0.30000000000000004, but printed with 15 digits it
            // reads 0.3, which is another double.
            QVERIFY(double(float(v)) != v && QString::number(v, 'g', 15).toDouble() != v);
            QCOMPARE(QString::number(v, 'g', 17).toDouble(), v);
        }
        texts.insert(got.toString());
    }
    // The set drops duplicates, so it is as large as the number of columns only if no two columns
    // gave the same text. Two columns read in the wrong order could otherwise go unnoticed.
    QCOMPARE(texts.size(), count);
}

void TestSupport::bothLightTables()
{
    // Two kinds have a table named Light with different layouts, 8 columns in TXY and 12 in OBJ. A
    // lookup without a kind must give the TXY layout. The pointers are compared, so the TXY result
    // has to be the shared array itself and not an equal copy.
    int txy = 0, obj = 0, plain = 0;
    QCOMPARE(FixtureDb::fieldsOf(FixtureDb::TXY, "Light", &txy), fieldsLight);
    QCOMPARE(FixtureDb::fieldsOf("Light", &plain), fieldsLight);
    const FieldDef *objLight = FixtureDb::fieldsOf(FixtureDb::OBJ, "Light", &obj);
    QVERIFY(objLight && objLight != fieldsLight);
    QCOMPARE(txy, 8);
    QCOMPARE(plain, 8);
    QCOMPARE(obj, 12);
    QCOMPARE(objLight[0].code, QStringLiteral("xk"));
    // obj still holds 12 from the call above. Reading 0 afterwards shows that the count is also
    // written when the table is not found.
    QCOMPARE(FixtureDb::fieldsOf(FixtureDb::GEN, "WPT", &obj), nullptr);
    QCOMPARE(obj, 0);
    // Each of these two columns stands for one layout: ontime for the OBJ table, vTab for the
    // other.
    QVERIFY(FixtureDb::distinctRow(FixtureDb::OBJ, "Light").contains("ontime"));
    QVERIFY(FixtureDb::distinctRow("Light").contains("vTab"));
}

void TestSupport::simTreeDefault()
{
    SimTree sim;
    QVERIFY(sim.isValid());
    QVERIFY(QFileInfo(sim.exePath()).isFile());
    QCOMPARE(QFileInfo(sim.exePath()).fileName(), QStringLiteral("Arvandel.exe"));
    QCOMPARE(QFileInfo(sim.exePath()).absolutePath(), sim.simDir());
    for (const QString &d : {sim.systemDir(), sim.flightplanDir(), sim.savedSimulationsDir(), sim.aircraftDir(), sim.sqlDir(), sim.workingDir()})
        QVERIFY2(QFileInfo(d).isDir(), qPrintable(d));
    QCOMPARE(sim.iniPath(), sim.simDir() + "/system/Arvandel.ini");
    QCOMPARE(QFileInfo(sim.flightplanDir()).fileName(), QStringLiteral("Flightplan"));
    QCOMPARE(QFileInfo(sim.savedSimulationsDir()).fileName(), QStringLiteral("Saved Simulations"));
    QCOMPARE(QFileInfo(sim.aircraftDir()).fileName(), QStringLiteral("Aircraft"));

    // The simulator directory is the working directory's grand-parent.
    QDir up(sim.workingDir());
    // Each cdUp() goes one level higher and returns false if it cannot, so a missing level fails
    // here and not in the comparison.
    QVERIFY(up.cdUp() && up.cdUp());
    QCOMPARE(up.absolutePath(), sim.simDir());
    QVERIFY(QFileInfo(sim.settingsPath()).isFile());
    QCOMPARE(QFileInfo(sim.settingsPath()).fileName(), QStringLiteral("brisanel.ini"));
    QCOMPARE(QFileInfo(sim.settingsPath()).absolutePath(), sim.workingDir());

    // Every SQL key names the SQL folder, relative to the simulator directory.
    QSettings ini(sim.iniPath(), QSettings::IniFormat);
    // The ini values are resolved against the simulator directory, so the check does not depend on
    // the current folder of the test.
    for (const char *key : {"GENDB", "M3DDB", "OBJDB", "TXYDB", "WPTDB", "RTEDB", "OSMDB"})
        QCOMPARE(QDir(sim.simDir()).absoluteFilePath(ini.value(QStringLiteral("SQL/") + key).toString()), sim.sqlDir());

    for (FixtureDb::Kind kind : FixtureDb::allKinds()) {
        const QString path = sim.dbPath(kind);
        QCOMPARE(QFileInfo(path).absolutePath(), sim.sqlDir());
        QVERIFY(QFileInfo(path).fileName().startsWith(FixtureDb::kindWord(kind)));
        QVERIFY(QFileInfo(path).fileName().endsWith(".db"));
        FixtureConnection conn(path);
        QVERIFY2(conn.isOpen(), qPrintable(path));
        QCOMPARE(scalar(conn.db(), "PRAGMA user_version"), FixtureDb::userVersion(kind));
        // Comparing the number of tables as well catches a database file that opens but was left
        // empty.
        QCOMPARE(conn.db().tables().size(), FixtureDb::tablesOf(kind).size());
    }

    // Both trees exist at the same time here, so equal paths would mean that two tests could write
    // into each other's files.
    const QString root = sim.rootPath();
    { SimTree other; QVERIFY(other.rootPath() != root); }
}

void TestSupport::simTreeOptions()
{
    QString root;
    {
        SimTree::Options o;
        // These two files must be absent, while GEN, which is not in the list, must still be
        // created.
        o.skipDatabases = {FixtureDb::ROUTE, FixtureDb::OSM};
        // Given contents replace the default ini and are not merged with it, which is why WPTDB is
        // missing below.
        o.iniContents = "[SQL]\nGENDB=/elsewhere\n";
        o.settingsContents = "[directory]\ndirWork=/tmp\n";
        o.uniqueKeys = false;
        SimTree sim(o);
        QVERIFY(sim.isValid());
        // Kept outside the block because the path is checked again once the tree object is gone
        // and must have removed its folder.
        root = sim.rootPath();
        QVERIFY(!QFileInfo::exists(sim.dbPath(FixtureDb::ROUTE)));
        QVERIFY(!QFileInfo::exists(sim.dbPath(FixtureDb::OSM)));
        QVERIFY(QFileInfo::exists(sim.dbPath(FixtureDb::GEN)));
        QSettings ini(sim.iniPath(), QSettings::IniFormat);
        QCOMPARE(ini.value("SQL/GENDB").toString(), QStringLiteral("/elsewhere"));
        QVERIFY(!ini.contains("SQL/WPTDB"));
        QSettings settings(sim.settingsPath(), QSettings::IniFormat);
        QCOMPARE(settings.value("directory/dirWork").toString(), QStringLiteral("/tmp"));

        FixtureConnection conn(sim.dbPath(FixtureDb::GEN));
        QVERIFY(FixtureDb::insertRow(conn.db(), "APT", {{"ukey", "K"}}));
        // Succeeds only because the option above turned unique keys off.
        QVERIFY(FixtureDb::insertRow(conn.db(), "APT", {{"ukey", "K"}})); // no key declared
    }
    QVERIFY(!QFileInfo::exists(root));

    SimTree::Options o;
    // Without the ini the rest of the tree must still be there, including the system folder the
    // file would be in.
    o.withoutIni = true;
    SimTree sim(o);
    QVERIFY(sim.isValid());
    QVERIFY(!QFileInfo::exists(sim.iniPath()));
    QVERIFY(QFileInfo(sim.systemDir()).isDir());
}

void TestSupport::dialogMessageBoxes()
{
    ModalDialogHelper dialogs;
    // Answers are queued before the calls, since each static call blocks until its box is closed.
    // The first answer names its box by the title, the second by a piece of the text.
    dialogs.answerMessageBox(QMessageBox::Ok, "Attention");
    dialogs.answerMessageBox(QMessageBox::No, "Supprimer");
    QCOMPARE(dialogs.pendingCount(), 2);

    QCOMPARE(QMessageBox::warning(nullptr, "Attention", "Fichier introuvable"), QMessageBox::Ok);
    QCOMPARE(QMessageBox::question(nullptr, "Question", "Supprimer ?", QMessageBox::Yes | QMessageBox::No), QMessageBox::No);

    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.pendingCount(), 0);
    QCOMPARE(dialogs.seen().at(0).className, QStringLiteral("QMessageBox"));
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Attention"));
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("Fichier introuvable"));
    // Marks a box that an answer was waiting for, as opposed to a surprise.
    QVERIFY(dialogs.seen().at(0).expected);
    QCOMPARE(dialogs.seen().at(1).text, QStringLiteral("Supprimer ?"));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
}

// What names a dialog: its whole title, a piece of its text, or its class.
void TestSupport::dialogNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("whole title") << "Suppression d'un navaid";
    QTest::newRow("piece of the text") << "a été effacé";
    QTest::newRow("piece of the informative text") << "définitivement";
    QTest::newRow("class") << "QMessageBox";
}

void TestSupport::dialogNames()
{
    QFETCH(QString, name);
    ModalDialogHelper dialogs;
    // Each data row names the same box in another way, and each must lead to the same button.
    dialogs.answerMessageBox(QMessageBox::Save, name);
    QMessageBox box(QMessageBox::Question, "Suppression d'un navaid", "Le navaid QTA a été effacé",
                    QMessageBox::Save | QMessageBox::Cancel);
    box.setInformativeText("Voulez vous effacer définitivement QTA ?");
    // exec() gives the clicked standard button as a number, hence the cast.
    QCOMPARE(box.exec(), int(QMessageBox::Save));
    QCOMPARE(dialogs.seenCount(), 1);
}

void TestSupport::dialogInputs()
{
    ModalDialogHelper dialogs;
    // The names mix both ways of matching: "Choix" is a title, while "Identifiant", "Valeur :" and
    // "Nom :" come from the labels. Four different dialogs thus take the answers in the order they
    // were queued.
    dialogs.answerInputText("LFPG", "Identifiant");
    dialogs.answerInputItem("Beta", "Choix");
    dialogs.answerInputInt(42, "Valeur :");
    dialogs.answerReject("Nom :");

    bool ok = false;
    QCOMPARE(QInputDialog::getText(nullptr, "Recherche", "Identifiant :", QLineEdit::Normal, QString(), &ok), QStringLiteral("LFPG"));
    QVERIFY(ok);
    // The list is not editable, so the answer has to be one of its items.
    QCOMPARE(QInputDialog::getItem(nullptr, "Choix", "Avion :", {"Alpha", "Beta", "Gamma"}, 0, false, &ok), QStringLiteral("Beta"));
    QVERIFY(ok);
    QCOMPARE(QInputDialog::getInt(nullptr, "Nombre", "Valeur :", 1, 0, 100, 1, &ok), 42);
    QVERIFY(ok);
    // ok is still true from the call before, so false afterwards shows that the dialog was really
    // cancelled.
    QInputDialog::getText(nullptr, "Annuler", "Nom :", QLineEdit::Normal, "x", &ok);
    QVERIFY(!ok);

    QCOMPARE(dialogs.seenCount(), 4);
    QCOMPARE(dialogs.seen().at(0).className, QStringLiteral("QInputDialog"));
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Recherche"));
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("Identifiant :"));
    QCOMPARE(dialogs.seen().at(1).text, QStringLiteral("Avion :"));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
}

void TestSupport::dialogFiles()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Flightplan"));
    const QString folder = QDir(dir.path()).absoluteFilePath("Flightplan");
    const QString existing = folder + "/LFPG-EGLL.fpl";
    {
        // The file must exist before the open dialog is answered, because that dialog accepts only
        // existing files. The block closes it first.
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    ModalDialogHelper dialogs;
    // Two answers carry the name "Ouvrir". They are used in order: the first selects the file, the
    // second cancels the last dialog.
    dialogs.answerFileDialog(folder, "Dossier du simulateur");
    dialogs.answerFileDialog(existing, "Ouvrir");
    // A bare file name is taken relative to the folder the dialog shows, so the result is that
    // folder plus "/new.fpl".
    dialogs.answerFileDialog("new.fpl", "Enregistrer");
    dialogs.answerReject("Ouvrir");

    QCOMPARE(QFileDialog::getExistingDirectory(nullptr, "Dossier du simulateur", dir.path()), folder);
    QCOMPARE(QFileDialog::getOpenFileName(nullptr, "Ouvrir", folder, "Plan (*.fpl)"), existing);
    QCOMPARE(QFileDialog::getSaveFileName(nullptr, "Enregistrer", folder, "Plan (*.fpl)"), folder + "/new.fpl");
    // A cancelled file dialog returns a null string.
    QCOMPARE(QFileDialog::getOpenFileName(nullptr, "Ouvrir", folder), QString());

    QCOMPARE(dialogs.seenCount(), 4);
    QCOMPARE(dialogs.seen().at(0).className, QStringLiteral("QFileDialog"));
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Dossier du simulateur"));
    QCOMPARE(dialogs.seen().at(2).title, QStringLiteral("Enregistrer"));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
}

// One call that opens a dialog from inside another: saving over an existing
// file asks to confirm before the file dialog returns.
void TestSupport::dialogSequence()
{
    QTemporaryDir dir;
    const QString existing = QDir(dir.path()).absoluteFilePath("plan.fpl");
    {
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    ModalDialogHelper dialogs;
    // Both answers have to be queued in advance: getSaveFileName returns only after the second box
    // is closed, so there is no moment in between to add one.
    dialogs.answerFileDialog(existing, "Enregistrer");
    // This is a piece of Qt's own English question; with a translated Qt the name would not match.
    dialogs.answerMessageBox(QMessageBox::Yes, "already exists");
    QCOMPARE(QFileDialog::getSaveFileName(nullptr, "Enregistrer", dir.path()), existing);
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(0).className, QStringLiteral("QFileDialog"));
    QCOMPARE(dialogs.seen().at(1).className, QStringLiteral("QMessageBox"));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));

    // A custom answer drives any dialog.
    dialogs.answerWith([](QWidget *w) {
        // The callback has to close the dialog itself, here by clicking; the case stillOpen shows
        // what happens when it does not.
        auto *box = qobject_cast<QMessageBox *>(w);
        box->button(QMessageBox::Cancel)->click();
    }, "Erreur");
    QCOMPARE(QMessageBox::critical(nullptr, "Erreur", "Base absente", QMessageBox::Ok | QMessageBox::Cancel), QMessageBox::Cancel);
    QCOMPARE(dialogs.seenCount(), 3);

    // The most recent helper answers while it lives.
    {
        // While the inner helper lives it takes the boxes, and the count of the outer one stays at
        // 3.
        ModalDialogHelper inner;
        inner.answerMessageBox(QMessageBox::Ok, "Intérieur");
        QMessageBox::information(nullptr, "Intérieur", "Texte");
        QCOMPARE(inner.seenCount(), 1);
    }
    QCOMPARE(dialogs.seenCount(), 3);
}

// Each case fails its test exactly once, with the words of the expected
// failure, and ends quickly: run in a child so that the failure is its own.
void TestSupport::dialogFailures_data()
{
    QTest::addColumn<QString>("function");
    // The text QtTest prints after the function name. It names the class, the title and the text
    // of the dialog, and in parentheses the state of the answer queue at that moment.
    QTest::addColumn<QString>("failure");
    QTest::newRow("no helper") << "noHelper"
                               << "unexpected QMessageBox \"Surprise\": Personne ne l'attend (no answer queued)";
    QTest::newRow("no answer left") << "noAnswerLeft" << "unexpected QMessageBox \"Second\": Encore (no answer left)";
    QTest::newRow("another box first")
        << "anotherBoxFirst"
        << "unexpected QMessageBox \"SQL Error\": One of the query failed (the next answer is a button for \"a été "
           "enregistré\")";
    // A title has to match in full: "Import" does not name a box titled "Importation". Only the
    // text of a box may match in part.
    QTest::newRow("piece of a title")
        << "pieceOfTitle" << "unexpected QMessageBox \"Importation\": Terminée (the next answer is a button for \"Import\")";
    QTest::newRow("other kind") << "otherKind"
                                << "unexpected QMessageBox \"Q\": Oui ? (the next answer is a text for \"Q\")";
    QTest::newRow("missing button") << "missingButton"
                                    << "could not answer QMessageBox \"Info\": Texte (button, item or mode missing)";
    QTest::newRow("still open") << "stillOpen" << "QMessageBox \"Reste\" still open after its answer";
    QTest::newRow("answer left over") << "answerLeftOver" << "no dialog came for the answers to \"Jamais\"";
    QTest::newRow("answer without a name") << "answerWithoutName" << "an answer without the name of its dialog";
    QTest::newRow("popup menu") << "popupMenu" << "unexpected popup QMenu: Centrer sur ce point";
}

void TestSupport::dialogFailures()
{
    QFETCH(QString, function);
    QFETCH(QString, failure);
    const ChildRun run = runFailureCase(function);
    QVERIFY(run.finished);
    // An unexpected box must be closed by the helper. If it stayed open, the child would hang
    // until the 60-second limit.
    QVERIFY2(run.ms < 10000, qPrintable(QString::number(run.ms)));
    // The exit code of QTest::qExec is the number of failed functions. Together with the single
    // FAIL! this shows that one cause was not reported twice.
    QVERIFY2(run.out.count("FAIL!") == 1 && run.exitCode == 1, qPrintable(run.out));
    // Built exactly as QtTest writes it, with two blanks after the exclamation mark.
    const QString line = QStringLiteral("FAIL!  : DialogFailureCases::%1() %2").arg(function, failure);
    QVERIFY2(run.out.contains(line), qPrintable(run.out));
}

// The window is gone, the settings saved in the tree, before the start folder
// is current again.
void TestSupport::windowFixtureChecksAndCleansUp()
{
    const QString before = QDir::currentPath();
    QTemporaryDir start;
    // A fresh, empty folder as the starting point, so that any file the window leaves there can be
    // seen below.
    QVERIFY(QDir::setCurrent(start.path()));
    QString settingsPath;
    {
        WindowFixture w;
        WindowFixture::Options hidden;
        hidden.show = false;
        QVERIFY(w.open(hidden));
        settingsPath = w.tree().settingsPath();
        QVERIFY(w.view()->url().isLocalFile());
        w.window->runJavaScript("noSuchFunction()");
        // Taking the error also removes it. Left in place, it would fail the test, which is what
        // the case pageError shows.
        QCOMPARE(w.takePageErrors().size(), 1);
        // close() ends the window but keeps the tree, so the settings file can still be read and
        // the tree's folder is still current. Only the end of the block puts the start folder
        // back.
        w.close();
        QVERIFY(!w.window);
        QVERIFY(QSettings(settingsPath, QSettings::IniFormat).contains("view/zoom"));
        QCOMPARE(QDir::currentPath(), QDir(w.tree().workingDir()).absolutePath());
    }
    QCOMPARE(QDir::currentPath(), QDir(start.path()).absolutePath());
    QCOMPARE(QDir(start.path()).entryList(QDir::Files), QStringList());
    // No database connection may outlive the window, or it would carry over into the next test.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    // Leaves the temporary folder before start is destroyed and removes it.
    QVERIFY(QDir::setCurrent(before));
}

void TestSupport::windowFixtureReportsPageErrors()
{
    // The child leaves its page error untaken, so the fixture has to report it by itself.
    const ChildRun run = runFailureCase(QStringLiteral("pageError"));
    QVERIFY(run.finished);
    QVERIFY2(run.out.count("FAIL!") == 1 && run.exitCode == 1, qPrintable(run.out));
    QVERIFY2(run.out.contains("FAIL!  : DialogFailureCases::pageError() page errors:\n"), qPrintable(run.out));
    QVERIFY2(run.out.contains("noSuchFunction"), qPrintable(run.out));
}

// Run only in the child of dialogFailures: each case must fail exactly once.
class DialogFailureCases : public QObject
{
    Q_OBJECT
private slots:
    // No helper exists at all here. The box must still be closed and reported instead of waiting
    // for a user.
    void noHelper()
    {
        QMessageBox::warning(nullptr, "Surprise", "Personne ne l'attend");
    }
    // The first box uses up the only answer. The second is a failure but is counted all the same,
    // so seenCount is 2.
    void noAnswerLeft()
    {
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Ok, "Premier");
        QCOMPARE(QMessageBox::information(nullptr, "Premier", "Texte"), QMessageBox::Ok);
        QMessageBox::information(nullptr, "Second", "Encore");
        QCOMPARE(dialogs.seenCount(), 2);
    }
    void anotherBoxFirst()
    {
        // The answer waits for its own box.
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Save, "a été enregistré");
        // Fails the test but does not use up the queued answer. The next box matches it and gets
        // Save, so nothing is pending at the end.
        QMessageBox::critical(nullptr, "SQL Error", "One of the query failed");
        QCOMPARE(QMessageBox::information(nullptr, "Enregistrement", "Le plan a été enregistré",
                                          QMessageBox::Save | QMessageBox::Ok),
                 QMessageBox::Save);
        QCOMPARE(dialogs.pendingCount(), 0);
    }
    void pieceOfTitle()
    {
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Ok, "Import");
        QMessageBox::information(nullptr, "Importation", "Terminée");
        // This box has the exact title and takes the answer that the box before it did not get.
        QCOMPARE(QMessageBox::information(nullptr, "Import", "L'import a été annulé."), QMessageBox::Ok);
    }
    void otherKind()
    {
        ModalDialogHelper dialogs;
        // The name fits the box but the kind of answer does not, since a text cannot answer a
        // message box. The box is closed without choosing Yes.
        dialogs.answerInputText("abc", "Q");
        QVERIFY(QMessageBox::question(nullptr, "Q", "Oui ?") != QMessageBox::Yes);
        QCOMPARE(dialogs.pendingCount(), 1); // left over: reported only when nothing failed yet
    }
    void missingButton()
    {
        ModalDialogHelper dialogs;
        // The box has only an Ok button. The answer is still used up, so it is not reported a
        // second time as left over.
        dialogs.answerMessageBox(QMessageBox::Retry, "Info");
        QMessageBox::information(nullptr, "Info", "Texte");
        QCOMPARE(dialogs.pendingCount(), 0);
    }
    void stillOpen()
    {
        ModalDialogHelper dialogs;
        // The callback does nothing, so the helper must notice that the box is still open, report
        // it and close it.
        dialogs.answerWith([](QWidget *) {}, "Reste");
        QMessageBox::information(nullptr, "Reste", "Ouvert");
    }
    void answerLeftOver()
    {
        ModalDialogHelper dialogs;
        // No dialog follows. The failure comes when the helper is destroyed at the end of the
        // function.
        dialogs.answerMessageBox(QMessageBox::Ok, "Jamais");
    }
    void answerWithoutName()
    {
        ModalDialogHelper dialogs;
        // Refused at once and not queued, so pendingCount stays 0 and no second failure follows.
        dialogs.answerMessageBox(QMessageBox::Ok, QString());
        QCOMPARE(dialogs.pendingCount(), 0);
    }
    void popupMenu()
    {
        QMenu menu;
        menu.addAction("Centrer sur ce point");
        // A menu has no kind of answer here; it must be closed without a choice, which makes
        // exec() return null.
        QCOMPARE(menu.exec(QPoint(10, 10)), nullptr);
    }
    void pageError()
    {
        WindowFixture w;
        WindowFixture::Options hidden;
        hidden.show = false;
        QVERIFY(w.open(hidden));
        w.window->runJavaScript("noSuchFunction()");
    }
};

// Written by hand because one program holds two test classes. The application object comes first,
// since both use widgets. argv is passed on in both cases, so the function name given by
// runFailureCase selects the case in the child.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(childVariable)) {
        DialogFailureCases cases;
        return QTest::qExec(&cases, argc, argv);
    }
    TestSupport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_support.moc"
