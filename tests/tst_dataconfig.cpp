/*
 * Tests the start-up that turns a simulator directory into open database connections. Arvandel.ini
 * gives one directory for each kind, the directories are searched for files by prefix, and SqlMgr
 * opens each file under its own name and checks its version. Qt keeps connections in a registry
 * shared by the whole process, so they are removed after each test. A wrong version ends the
 * process; the program therefore starts itself again as a child for that case, with an environment
 * variable telling main() which role to play. Message boxes are answered by a helper that has to
 * be told the answer before the call that shows them.
 */
#include <QtTest>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

#include "cglobalvar.h"
#include "fixturedb.h"
#include "modaldialog.h"
#include "sqlmgr.h"

namespace {

// Holds the simulator directory for the child process. main() runs the tests when it is unset or
// empty.
const char *const kChildEnv = "BRISANEL_TST_VERSION_CHILD";

// A root gives its SqlMgr back when it goes, so that the test can remove
// every connection between cases without "still in use" warnings.
using Root = CGlobalVar;

// Creates the parent folders, replaces an existing file and returns false on a short write. The
// file is not opened in text mode, so CR LF and bytes that are not UTF-8 reach the disk as given.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// connectionNames() returns a list of its own, so removing entries during the loop does not
// disturb it. Qt warns when a QSqlDatabase or QSqlQuery on the connection still exists, so such
// objects must be gone by then.
void removeAllConnections()
{
    for (const QString &name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
}

// One database file to make: "name:KIND" or "name:KIND:version"; KIND is the
// schema to build (the file name alone decides which kind discovery sees).
struct FileSpec
{
    QString name;
    FixtureDb::Kind kind;
    // Stored in the file after its schema is made, so a row can give a file another version than
    // its kind has.
    int version;
};

// The reverse of FixtureDb::kindWord. A misspelt word in a row ends the whole run through qFatal
// instead of building some other schema.
FixtureDb::Kind kindOf(const QString &word)
{
    for (FixtureDb::Kind k : FixtureDb::allKinds())
        if (FixtureDb::kindWord(k) == word)
            return k;
    qFatal("unknown kind %s", qPrintable(word));
    return FixtureDb::GEN;
}

// "GEN.db:GEN:1" gives version 1, while "WPT.db:WPT" takes the fixture's version for WPT. The kind
// has to be set first because that default depends on it.
FileSpec parseSpec(const QString &text)
{
    const QStringList p = text.split(QLatin1Char(':'));
    FileSpec s{p.at(0), kindOf(p.at(1)), 0};
    s.version = p.size() > 2 ? p.at(2).toInt() : FixtureDb::userVersion(s.kind);
    return s;
}

// Stops at the first file that fails, leaving those already made.
bool makeDatabases(const QString &dir, const QStringList &specs)
{
    for (const QString &text : specs) {
        const FileSpec s = parseSpec(text);
        const QString path = dir + QLatin1Char('/') + s.name;
        if (!FixtureDb::create(path, s.kind) || !FixtureDb::setUserVersion(path, s.version))
            return false;
    }
    return true;
}

// Seven copies, one for each directory in the order GEN, M3D, OBJ, TXY, WPT, RTE, OSM that the
// comparison uses.
QStringList repeated(const QString &s)
{
    QStringList l;
    for (int i = 0; i < 7; ++i)
        l << s;
    return l;
}

// Puts every kind into the folder SQL below the simulator directory. The key for routes is RTEDB,
// although their files begin with ROUTE and the name is kept in dbROUTE.
const QString kAllSql = QStringLiteral("[SQL]\nGENDB=SQL\nM3DDB=SQL\nOBJDB=SQL\nTXYDB=SQL\n"
                                       "WPTDB=SQL\nRTEDB=SQL\nOSMDB=SQL\n");

// The child half of versionMismatch: runs the start-up on the simulator tree
// named by the environment and prints what the version box showed.
// Stands for the settings singleton: saves when it is destroyed.
struct SavingRoot : CGlobalVar
{
    // Leaves saved.ini in the simulator directory as a trace, which versionMismatch looks for
    // after the child has ended.
    ~SavingRoot() override { saveSettings(); }
    void saveSettings() override { writeFile(dirTolmar.filePath(QStringLiteral("saved.ini")), "x"); }
};

int runVersionChild(const QString &simDir)
{
    // exit() destroys static objects but not those on the stack, so this one would write saved.ini
    // if the start-up ended that way. Its directory is set at once, so that the trace would land
    // where the parent looks.
    static SavingRoot staticRoot; // nor does a static one save at exit
    staticRoot.dirTolmar.setPath(simDir);
    SavingRoot root;
    ModalDialogHelper dialogs;
    // Registered before init(), which stays inside the modal box until it is answered. The state
    // is printed from within the callback because the process ends soon after the box closes.
    dialogs.answerWith([&root](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        // A dialog that is no message box still gives a TEXT line, so the parent's comparison
        // fails with something to read.
        const QString text = box ? box->text() : QStringLiteral("<no message box>");
        QStringList names = QSqlDatabase::connectionNames();
        names.sort();
        // Line feeds in the box text become |, which keeps TEXT on one line; the expected texts in
        // versionMismatch_data use the same sign.
        std::printf("TITLE=%s\nTEXT=%s\nGEN=%s\nM3D=%s\nCONNECTIONS=%s\n",
                    qPrintable(w->windowTitle()), qPrintable(QString(text).replace('\n', '|')),
                    qPrintable(root.dbGEN), qPrintable(root.dbM3D), qPrintable(names.join(',')));
        // Output to a pipe is buffered, and the process may end without flushing it.
        std::fflush(stdout);
        if (box)
            box->button(QMessageBox::Ok)->click();
        else
            w->close();
    }, QStringLiteral("Erreur de version de base de données"));
    root.init(simDir);
    // Reached when the start-up did not end the process. The parent refuses this line as well as
    // exit code 0.
    std::printf("INIT RETURNED\n");
    return 0;
}

} // namespace

class TestDataConfig : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every test and every data row. SqlMgr keeps the first file opened
    // under a name, so a GEN.db left over from one row would hide the GEN.db in the next row's
    // folder.
    void cleanup() { removeAllConnections(); }

    void construction();
    void iniDirectories_data();
    void iniDirectories();
    void iniDebugLines();
    void iniNonAsciiFolders_data();
    void iniNonAsciiFolders();

    void discovery_data();
    void discovery();
    void discoveryMissingDirectory();
    void unreadableFileIsNamed_data();
    void unreadableFileIsNamed();

    void addDBTwiceKeepsFirstFile();
    void addDBOpenFailure();
    void addDBSetsPragmas();
    void checkDBVersionMatches();
    void versionMismatch_data();
    void versionMismatch();

    void showErrorText();
    void selectAll();
};

void TestDataConfig::construction()
{
    Root root;
    QVERIFY(root.sqlMgr);
    for (const QString *name : {&root.dbGEN, &root.dbM3D, &root.dbOBJ, &root.dbTXY, &root.dbWPT,
                                &root.dbROUTE, &root.dbOSM})
        QVERIFY(name->isEmpty());
    // "." is the path of a default QDir: no directory has been chosen yet.
    for (const QDir *dir : {&root.dirTolmar, &root.dirWork, &root.dirGENDB, &root.dirM3DDB,
                            &root.dirOBJDB, &root.dirTXYDB, &root.dirWPTDB, &root.dirRTEDB,
                            &root.dirOSMDB})
        QCOMPARE(dir->path(), QStringLiteral("."));
    // The manager has no connection until its first addDB.
    QVERIFY(!root.sqlMgr->db.isValid());
}

// ini text (null: no ini file at all) -> the seven directories, with <SIM>
// standing for the simulator directory's path text.
void TestDataConfig::iniDirectories_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QStringList>("expected"); // GEN M3D OBJ TXY WPT RTE OSM

    // Used when the ini file, the SQL group or the key is absent. The .. parts stay in the path as
    // text.
    const QString def = QStringLiteral("<SIM>/../../SQL");
    QTest::newRow("no ini") << QString() << repeated(def);
    QTest::newRow("no SQL group") << QStringLiteral("[Other]\nGENDB=x\n") << repeated(def);
    QTest::newRow("relative") << kAllSql << repeated(QStringLiteral("<SIM>/SQL"));
    // A relative path is cleaned and put below the simulator directory: ./data/../SQL becomes SQL,
    // SQL/ loses its slash, and an empty value means the directory itself. An absolute path loses
    // its last slash and is otherwise kept, double slash and .. included. WPTDB is not in the text
    // and gets the default.
    QTest::newRow("mixed")
        << QStringLiteral("[SQL]\nGENDB=./data/../SQL\nM3DDB=SQL/\nOBJDB=\n"
                          "TXYDB=/abs//x/../y/\nRTEDB=../db\nOSMDB=osm\n")
        << QStringList{QStringLiteral("<SIM>/SQL"), QStringLiteral("<SIM>/SQL"),
                       QStringLiteral("<SIM>"), QStringLiteral("/abs//x/../y"), def,
                       QStringLiteral("<SIM>/../db"), QStringLiteral("<SIM>/osm")};
    // The /./ in the first path stays, as absolute paths are not cleaned.
    QTest::newRow("absolute everywhere")
        << QStringLiteral("[SQL]\nGENDB=/a/./b\nM3DDB=/m\nOBJDB=/o\nTXYDB=/t\nWPTDB=/w\n"
                          "RTEDB=/r\nOSMDB=/s\n")
        << QStringList{QStringLiteral("/a/./b"), QStringLiteral("/m"), QStringLiteral("/o"),
                       QStringLiteral("/t"), QStringLiteral("/w"), QStringLiteral("/r"),
                       QStringLiteral("/s")};
}

void TestDataConfig::iniDirectories()
{
    QFETCH(QString, ini);
    QFETCH(QStringList, expected);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // A "%2" in the simulator's path must survive the substitution.
    const QString sim = tmp.path() + QStringLiteral("/Sim %2 dir");
    QVERIFY(QDir().mkpath(sim));
    // A null string means that no ini file exists, which is a different case from a file without
    // the group.
    if (!ini.isNull())
        QVERIFY(writeFile(sim + QStringLiteral("/system/Arvandel.ini"), ini.toUtf8()));

    Root root;
    root.dirTolmar.setPath(sim);
    root.initDBPath();
    const QStringList got{root.dirGENDB.path(), root.dirM3DDB.path(), root.dirOBJDB.path(),
                          root.dirTXYDB.path(), root.dirWPTDB.path(), root.dirRTEDB.path(),
                          root.dirOSMDB.path()};
    // The rows are filled before the temporary directory exists, so its path is put in here.
    QStringList want;
    for (const QString &e : expected)
        want << QString(e).replace(QStringLiteral("<SIM>"), sim);
    QCOMPARE(got, want);
    // Working out the directories must leave the simulator directory itself as it was.
    QCOMPARE(root.dirTolmar.path(), sim);
}

// ignoreMessage has to come before the call, and Qt Test fails a test whose announced message does
// not arrive. The seven lines are therefore required output. There is no ini file here, so each
// shows the default directory.
void TestDataConfig::iniDebugLines()
{
    QTemporaryDir tmp;
    Root root;
    root.dirTolmar.setPath(tmp.path());
    QTest::ignoreMessage(QtDebugMsg, "Arvandel.ini settings");
    for (const char *label : {"GENDB", "M3DDB", "OBJDB", "TXYDB", "WPTDB", "RTEDB", "OSMDB"})
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable(QStringLiteral("%1 \"%2/../../SQL\"")
                                            .arg(QLatin1String(label), tmp.path())));
    root.initDBPath();
}

// ini bytes -> the GEN directory (<SIM> the simulator directory), where a GEN
// database is found.
void TestDataConfig::iniNonAsciiFolders_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("genDir");
    const QString donnees = QStringLiteral("<SIM>/SQL/Donn\u00e9es");
    QTest::newRow("UTF-8") << QByteArray("[SQL]\nGENDB=SQL/Donn\xc3\xa9" "es\n") << donnees;
    QTest::newRow("UTF-8, CRLF, other non-ASCII lines")
        << QByteArray("[Pilot]\r\nname=Ren\xc3\xa9\r\n[SQL]\r\nGENDB=SQL/Donn\xc3\xa9" "es\r\n") << donnees;
    // The mark stands right before [SQL]; if it were read as part of that line, the group would
    // not be found and the default directory would be used.
    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xef\xbb\xbf[SQL]\nGENDB=SQL/Donn\xc3\xa9" "es\n") << donnees;
    QTest::newRow("UTF-8, letters beyond Latin-1")
        << QByteArray("[SQL]\nGENDB=SQL/\xc5\x81\xc3\xb3" "d\xc5\xba\n") << QStringLiteral("<SIM>/SQL/\u0141\u00f3d\u017a");
    // Not UTF-8: read as Windows-1252, whose letters between 0x80 and 0x9F are
    // no control characters as in Latin-1.
    QTest::newRow("single-byte code page") << QByteArray("[SQL]\nGENDB=SQL/Donn\xe9" "es\n") << donnees;
    // The bytes 0x8C, 0x9C and 0x80 must give Œ, œ and €.
    QTest::newRow("Windows-1252 letters beyond Latin-1")
        << QByteArray("[SQL]\nGENDB=SQL/\x8c" "uvre \x9c" "il \x80\n") << QStringLiteral("<SIM>/SQL/\u0152uvre \u0153il \u20ac");
    // The last byte opens a two-byte sequence that never ends. It stands in a comment line and
    // must not spoil the GENDB line.
    QTest::newRow("cut UTF-8 sequence at the end")
        << QByteArray("[SQL]\nGENDB=SQL/Donn\xe9" "es\n;\xc3") << donnees;
}

void TestDataConfig::iniNonAsciiFolders()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, genDir);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString sim = tmp.path() + QStringLiteral("/Arvandel");
    const QString dir = QString(genDir).replace(QStringLiteral("<SIM>"), sim);
    QVERIFY(writeFile(sim + QStringLiteral("/system/Arvandel.ini"), ini));
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(makeDatabases(dir, {QStringLiteral("GEN_FR.db:GEN")}));

    Root root;
    // Goes through the whole start-up, so the decoded folder name has to work as a real path and
    // not just compare equal.
    root.init(sim);
    QCOMPARE(root.dirGENDB.path(), dir);
    QCOMPARE(root.dbGEN, QStringLiteral("GEN_FR.db"));
    // The second argument, false, fetches the connection without opening it, so the lookup does
    // not change what is being checked.
    QCOMPARE(QSqlDatabase::database(root.dbGEN, false).databaseName(), dir + QStringLiteral("/GEN_FR.db"));
}

// Files made in the one SQL folder -> name of each kind's connection and the
// connections that end up registered.
void TestDataConfig::discovery_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("names"); // GEN M3D OBJ TXY WPT ROUTE
    QTest::addColumn<QStringList>("connections");

    const QString none;
    // Each matching file is opened and registered, and the name kept for the kind is that of the
    // last one in list order.
    QTest::newRow("last of a kind wins")
        << QStringList{"GEN.db:GEN", "GEN2.db:GEN"}
        << QStringList{"GEN2.db", none, none, none, none, none}
        << QStringList{"GEN.db", "GEN2.db"};
    // The full stop is 0x2E and the underscore 0x5F, so GEN.db comes first in the list and
    // GEN_old.db is the name kept.
    QTest::newRow("full stop sorts before underscore")
        << QStringList{"GEN_old.db:GEN", "GEN.db:GEN"}
        << QStringList{"GEN_old.db", none, none, none, none, none}
        << QStringList{"GEN.db", "GEN_old.db"};
    // The prefix is matched in either case, the suffix .db in lower case alone. GEN.DB is
    // therefore passed over while gen.db counts, and MYGEN.db and XWPT.db fail because the prefix
    // is not at the start.
    QTest::newRow("prefix and suffix rules")
        << QStringList{"gen.db:GEN", "GEN.DB:GEN", "GENERAL.db:GEN", "MYGEN.db:GEN",
                       "GEN.new.db:GEN", "ROUTES.db:ROUTE", "XWPT.db:WPT"}
        << QStringList{"gen.db", none, none, none, none, "ROUTES.db"}
        << QStringList{"GEN.new.db", "GENERAL.db", "ROUTES.db", "gen.db"};
    // Needs a file system that tells upper from lower case, as the three names would otherwise be
    // one file.
    QTest::newRow("upper case sorts first")
        << QStringList{"gen.db:GEN", "GEN.db:GEN", "Gen.db:GEN"}
        << QStringList{"gen.db", none, none, none, none, none}
        << QStringList{"GEN.db", "Gen.db", "gen.db"};
    // OSM.db gets no connection, as OSM is not searched for. GENWPT.db counts as GEN by its prefix
    // and, listed after GEN.db, becomes the name kept; notes.txt.db begins with no kind.
    QTest::newRow("every kind in one folder")
        << QStringList{"GEN.db:GEN", "M3D.db:M3D", "OBJ.db:OBJ", "TXY.db:TXY", "WPT.db:WPT",
                       "ROUTE.db:ROUTE", "OSM.db:OSM", "GENWPT.db:GEN", "notes.txt.db:GEN"}
        << QStringList{"GENWPT.db", "M3D.db", "OBJ.db", "TXY.db", "WPT.db", "ROUTE.db"}
        << QStringList{"GEN.db", "GENWPT.db", "M3D.db", "OBJ.db", "ROUTE.db", "TXY.db",
                       "WPT.db"};
    QTest::newRow("no ROUTE file")
        << QStringList{"GEN.db:GEN", "WPT.db:WPT"}
        << QStringList{"GEN.db", none, none, none, "WPT.db", none}
        << QStringList{"GEN.db", "WPT.db"};
}

void TestDataConfig::discovery()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);
    QFETCH(QStringList, connections);

    QTemporaryDir tmp;
    const QString sim = tmp.path() + QStringLiteral("/Arvandel");
    QVERIFY(writeFile(sim + QStringLiteral("/system/Arvandel.ini"), kAllSql.toUtf8()));
    QVERIFY(makeDatabases(sim + QStringLiteral("/SQL"), files));
    // Not a file: never listed.
    QVERIFY(QDir().mkpath(sim + QStringLiteral("/SQL/GENDIR.db")));

    ModalDialogHelper dialogs;
    Root root;
    QVERIFY(root.init(sim));
    // No row here should raise a box, not even the one without a ROUTE file.
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));

    const QStringList got{root.dbGEN, root.dbM3D, root.dbOBJ, root.dbTXY, root.dbWPT,
                          root.dbROUTE};
    QCOMPARE(got, names);
    QVERIFY(root.dbOSM.isEmpty());
    // The registry returns names in no fixed order. Sorting goes by character code, so the
    // expected lists put GEN.new.db before GENERAL.db and gen.db last.
    QStringList registered = QSqlDatabase::connectionNames();
    registered.sort();
    QCOMPARE(registered, connections);
    for (const QString &c : connections) {
        QSqlDatabase db = QSqlDatabase::database(c, false);
        QVERIFY2(db.isOpen(), qPrintable(c));
        QCOMPARE(db.databaseName(), sim + QStringLiteral("/SQL/") + c);
    }
    // The tile tables are built by the same start-up.
    QCOMPARE(root.latitudeBands[1].latDeg, 1.40625);
    // The same latitude is found at index 256 of one table and 128 of the other.
    QCOMPARE(root.qgtRows[256].latDeg, root.latitudeBands[128].latDeg);
}

void TestDataConfig::discoveryMissingDirectory()
{
    QTemporaryDir tmp;
    ModalDialogHelper dialogs;
    Root root;
    // A name left from before must be cleared when the search finds nothing.
    root.dbGEN = QStringLiteral("stale.db");
    QVERIFY(root.init(tmp.path() + QStringLiteral("/nowhere")));
    QVERIFY(root.dbGEN.isEmpty());
    QVERIFY(root.dbROUTE.isEmpty());
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    QCOMPARE(dialogs.seenCount(), 0); // the window names them, once
    // Six kinds are reported, not seven: OSM is not among those searched for.
    QCOMPARE(root.missingKinds.size(), 6);
    QCOMPARE(root.missingKinds.at(0), QStringLiteral("GEN : aucun fichier GEN*.db dans %1")
                                          .arg(QDir::toNativeSeparators(root.dirGENDB.path())));
    // The *.db filter is set on the directory even when nothing is found in it. The OSM directory
    // keeps the filters of a plain QDir.
    QCOMPARE(root.dirGENDB.nameFilters(), QStringList{QStringLiteral("*.db")});
    QCOMPARE(root.dirOSMDB.nameFilters(), QDir().nameFilters());
}

void TestDataConfig::unreadableFileIsNamed_data()
{
    QTest::addColumn<QString>("contents"); // "cut" stands for a real database cut short
    QTest::addColumn<QString>("reason");
    // Long enough to hold a header, but it does not begin like one, so the reason differs from
    // that of the six-byte file.
    QTest::newRow("text file") << QString(4096, 'x') << "l'en-tête d'une base SQLite manque";
    QTest::newRow("a few bytes") << "SQLite" << "6 octets, moins que les 100 de l'en-tête d'une base SQLite";
    // The header is whole and the file opens; the damage shows when the content is read.
    QTest::newRow("database cut short") << "cut" << "database disk image is malformed";
}

// GEN.db reads, GEN_x.db (later in the list) opens but is no database: a box
// names it and why, once, and the name stays GEN.db as if GEN_x.db were absent.
void TestDataConfig::unreadableFileIsNamed()
{
    QFETCH(QString, contents);
    QFETCH(QString, reason);
    QTemporaryDir tmp;
    const QString sim = tmp.path() + QStringLiteral("/Arvandel");
    const QString bad = sim + QStringLiteral("/SQL/GEN_x.db");
    QVERIFY(writeFile(sim + QStringLiteral("/system/Arvandel.ini"), kAllSql.toUtf8()));
    QVERIFY(makeDatabases(sim + QStringLiteral("/SQL"), {QStringLiteral("GEN.db:GEN")}));
    QByteArray bytes = contents.toUtf8();
    if (contents == QLatin1String("cut")) {
        // Built outside the SQL folder, so that discovery does not come across this helper copy.
        QVERIFY(makeDatabases(tmp.path(), {QStringLiteral("GEN.db:GEN")}));
        QFile whole(tmp.path() + QStringLiteral("/GEN.db"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        bytes = whole.readAll();
        // Half of more than 12288 bytes is over 6144, which keeps the header and loses later
        // pages.
        QVERIFY(bytes.size() > 3 * 4096);
        bytes.truncate(bytes.size() / 2);
    }
    QVERIFY(writeFile(bad, bytes));

    ModalDialogHelper dialogs;
    // Announced before init(), as the box blocks the start-up until it is answered.
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Base de données illisible"));
    Root root;
    QVERIFY(root.init(sim));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
    QCOMPARE(dialogs.seenCount(), 1);
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Base de données illisible"));
    QCOMPARE(dialogs.seen().at(0).text,
             QStringLiteral("Le fichier %1 n'est pas une base de données SQLite lisible (%2).\nIl est ignoré.")
                 .arg(QDir::toNativeSeparators(bad), reason));
    QCOMPARE(root.dbGEN, QStringLiteral("GEN.db"));
    // The rejected file must not stay registered under its name.
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("GEN_x.db")));
    // The file itself is left as it was.
    QFile after(bad);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
}

void TestDataConfig::addDBTwiceKeepsFirstFile()
{
    QTemporaryDir a, b;
    SqlMgr mgr;
    // The connection is named after the file, without the directory. That is why the second call,
    // with the same name and another folder, finds it registered and opens nothing.
    mgr.addDB(QStringLiteral("T.db"), a.path());
    QVERIFY(QFile::exists(a.path() + QStringLiteral("/T.db"))); // created on open
    mgr.addDB(QStringLiteral("T.db"), b.path());
    QCOMPARE(QSqlDatabase::database(QStringLiteral("T.db")).databaseName(),
             a.path() + QStringLiteral("/T.db"));
    QVERIFY(!QFile::exists(b.path() + QStringLiteral("/T.db")));
    QCOMPARE(mgr.db.connectionName(), QStringLiteral("T.db"));
    // Lets go of the manager's copy of the connection before cleanup() removes it.
    mgr.db = QSqlDatabase();
}

void TestDataConfig::addDBOpenFailure()
{
    QTemporaryDir tmp;
    // SQLite creates an absent file on opening but not an absent folder, so this open fails.
    const QString dir = tmp.path() + QStringLiteral("/missing");
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Ouverture de la base de données impossible."));
    {
        SqlMgr mgr;
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Database not found \"GEN.db\" \"%1\"").arg(dir)));
        // Opens the database through addDB first; a failed open gives false after one box, with no
        // version compared.
        QVERIFY(!mgr.checkDBVersion(QDir(dir), QStringLiteral("GEN.db"), 0));
        QCOMPARE(dialogs.seenCount(), 1);
        QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Ouverture de la base de données impossible."));
        QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("Impossible d\"établir la connexion avec GEN.db."));
        // Still registered, closed.
        QVERIFY(QSqlDatabase::contains(QStringLiteral("GEN.db")));
        QVERIFY(!mgr.db.isOpen());
        mgr.db = QSqlDatabase();
    }
    QVERIFY(dialogs.problems().isEmpty());
}

void TestDataConfig::addDBSetsPragmas()
{
    QTemporaryDir tmp;
    QVERIFY(FixtureDb::create(tmp.filePath(QStringLiteral("WPT.db")), FixtureDb::WPT));
    {
        SqlMgr mgr;
        mgr.addDB(QStringLiteral("WPT.db"), tmp.path());
        mgr.db = QSqlDatabase();
    } // a destroyed SqlMgr leaves the connection open
    // Fetched without opening, so that isOpen() reports the state the destroyed manager left
    // behind.
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("WPT.db"), false);
    QVERIFY(db.isOpen());
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("PRAGMA synchronous")) && q.next());
    // 0 is OFF. This setting belongs to the connection and not to the file, so it has to be read
    // through the same connection.
    QCOMPARE(q.value(0).toInt(), 0);
    // The journal stays on disk, for a killed process to be rolled back.
    QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("persist"));
    QVERIFY(q.exec(QStringLiteral("PRAGMA journal_size_limit")) && q.next());
    // 1 << 20 is 1048576 bytes, 1 MiB.
    QCOMPARE(q.value(0).toInt(), 1 << 20);
}

void TestDataConfig::checkDBVersionMatches()
{
    QTemporaryDir tmp;
    QVERIFY(FixtureDb::create(tmp.filePath(QStringLiteral("M3D.db")), FixtureDb::M3D));
    SqlMgr mgr;
    // The last argument is the version expected, here the one the M3D fixture carries.
    QVERIFY(mgr.checkDBVersion(QDir(tmp.path()), QStringLiteral("M3D.db"), 3));
    // A new, empty file carries version 0.
    QVERIFY(mgr.checkDBVersion(QDir(tmp.path()), QStringLiteral("new.db"), 0));
    mgr.db = QSqlDatabase();
}

// Runs in a child process (the start-up ends it); the child prints what
// the version box showed and what was registered at that moment.
void TestDataConfig::versionMismatch_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("failed");
    QTest::addColumn<QString>("m3dName");

    // GEN is expected at 0 and the file says 1. There is no M3D file, so the child prints an empty
    // name for it.
    QTest::newRow("GEN of version 1")
        << QStringList{"GEN.db:GEN:1", "WPT.db:WPT"}
        << QStringLiteral("GEN.db : La version attendue est 0.|La version trouvée est 1.|"
                          "Le programme va s'arréter.")
        << QStringLiteral("GEN.db") << QString();
    // M3D passes before TXY fails, so its name is already set when the box shows.
    QTest::newRow("M3D fine, TXY of version 0")
        << QStringList{"M3D.db:M3D:3", "TXY_a.db:TXY:0"}
        << QStringLiteral("TXY_a.db : La version attendue est 1.|La version trouvée est 0.|"
                          "Le programme va s'arréter.")
        << QStringLiteral("TXY_a.db") << QStringLiteral("M3D.db");
}

void TestDataConfig::versionMismatch()
{
    QFETCH(QStringList, files);
    QFETCH(QString, text);
    QFETCH(QString, failed);
    QFETCH(QString, m3dName);

    QTemporaryDir tmp;
    const QString sim = tmp.path() + QStringLiteral("/Arvandel");
    QVERIFY(writeFile(sim + QStringLiteral("/system/Arvandel.ini"), kAllSql.toUtf8()));
    QVERIFY(makeDatabases(sim + QStringLiteral("/SQL"), files));

    QProcess child;
    // Starts from the parent's environment, so that settings such as the Qt platform plugin hold
    // for the child too.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kChildEnv), sim);
    child.setProcessEnvironment(env);
    // The same executable without arguments; the variable alone turns it into the child.
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());
    // A normal end with code 1 tells a deliberate stop from a crash and from a completed run,
    // which would return 0.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    QVERIFY2(!out.contains(QStringLiteral("INIT RETURNED")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("TITLE=Erreur de version de base de données\n")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("TEXT=") + text + QLatin1Char('\n')), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("M3D=") + m3dName + QLatin1Char('\n')), qPrintable(out));
    // The failed database's connection is gone before the box shows.
    const QString conns = out.section(QStringLiteral("CONNECTIONS="), 1).section('\n', 0, 0);
    QVERIFY2(!conns.split(',').contains(failed), qPrintable(conns));
    QVERIFY2(err.contains(QStringLiteral("CGlobalVar::initDB %1 : erreur de version").arg(failed)),
             qPrintable(err));
    QVERIFY(!QFile::exists(sim + QStringLiteral("/saved.ini"))); // settings not saved
}

void TestDataConfig::showErrorText()
{
    QTemporaryDir tmp;
    QVERIFY(FixtureDb::create(tmp.filePath(QStringLiteral("GEN.db")), FixtureDb::GEN));
    FixtureConnection conn(tmp.filePath(QStringLiteral("GEN.db")));
    QSqlQuery q(conn.db());
    // The '%1' in the statement must come out unchanged in the box and not be filled in as a
    // placeholder.
    QVERIFY(!q.exec(QStringLiteral("SELECT '%1' FROM nosuchtable")));

    ModalDialogHelper dialogs;
    // One answer for each box: the failed query and the successful one.
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("SQL Error"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("SQL Error"));
    SqlMgr mgr;
    mgr.showError(q);
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM APT")));
    // The last run succeeded, so no error texts follow the statement; the expected text ends in
    // the blank after it.
    mgr.showError(q);
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("SQL Error"));
    QCOMPARE(dialogs.seen().at(0).text,
             QStringLiteral("One of the query failed to execute.Error detail: "
                            "SELECT '%1' FROM nosuchtable no such table: nosuchtable Unable to execute statement"));
    QCOMPARE(dialogs.seen().at(1).text,
             QStringLiteral("One of the query failed to execute.Error detail: SELECT * FROM APT "));
    QVERIFY(dialogs.problems().isEmpty());
}

void TestDataConfig::selectAll()
{
    QTemporaryDir tmp;
    QVERIFY(FixtureDb::create(tmp.filePath(QStringLiteral("GEN.db")), FixtureDb::GEN));
    FixtureConnection conn(tmp.filePath(QStringLiteral("GEN.db")));
    QVERIFY(FixtureDb::insertRow(conn.db(), QStringLiteral("APT"), FixtureDb::distinctRow(QStringLiteral("APT"), 1)));
    SqlMgr mgr;
    QSqlQuery q(conn.db());
    QVERIFY(mgr.selectAll(q, QStringLiteral("APT")));
    QVERIFY(q.next());
    // Column 1 of the result is compared with the value stored under the second APT field code, so
    // the select has to return the columns in field order.
    QCOMPARE(q.value(1).toString(), FixtureDb::distinctRow(QStringLiteral("APT"), 1).value(
                                        QString(fieldsAPT[1].code)).toString());

    // No database there: the start-up named the missing kind, the select
    // fails without a box of its own.
    ModalDialogHelper dialogs;
    // No connection is registered under this name, so the query rests on an invalid database.
    QSqlQuery none(QSqlDatabase::database(QString(), false));
    // Fails quietly, in contrast to the refused statement further down, which shows a box.
    QVERIFY(!mgr.selectAll(none, QStringLiteral("APT")));
    QCOMPARE(dialogs.seenCount(), 0);

    // A statement the database refuses is reported.
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("SQL Error"));
    QSqlQuery refused(conn.db());
    QVERIFY(!mgr.selectAll(refused, QStringLiteral("NOSUCHTABLE")));
    QCOMPARE(dialogs.seenCount(), 1);
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("SQL Error"));
}

int main(int argc, char **argv)
{
    // Created before the roles part, because the child shows a real message box and needs a widget
    // application as much as the tests do.
    QApplication app(argc, argv);
    const QString childSim = qEnvironmentVariable(kChildEnv);
    if (!childSim.isEmpty())
        return runVersionChild(childSim);
    // A main() of its own takes the place of QTEST_MAIN because the child role has to be decided
    // before any test runs.
    TestDataConfig test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dataconfig.moc"
