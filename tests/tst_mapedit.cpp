#include <QtTest>

#include <cerrno>
#include <cstring>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebFrame>
#include <QWebView>

#include <algorithm>
#include <iterator>
#include <memory>

#include "cdialognav.h"
#include "ciodatabase.h"
#include "csvfixture.h"
#include <QCheckBox>
#include <QDoubleSpinBox>
#include "cdialogwpt.h"
#include "markertitle.h"
#include "cnavglobalvar.h"
#include "exportfolder.h"
#include "filesizelimit.h"
#include "fixturedb.h"
#include "mainwindow.h"
#include "modaldialog.h"
#include "simtree.h"
#include "windowfixture.h"

namespace {

// Stands in for the map page: records the page functions the window calls.
const char stubPage[] = R"(<html><body><script>
var calls = [];
var theLast = {title: 'marker'};
var google = {maps: {LatLng: function (lat, lng) { this.lat = lat; this.lng = lng; }}};
function rec(name, args) {
  var parts = [];
  for (var i = 0; i < args.length; ++i) {
    var a = args[i];
    parts.push(a instanceof google.maps.LatLng ? a.lat + ',' + a.lng : String(a));
  }
  calls.push(name + '(' + parts.join('|') + ')');
}
function addWPTMarker2() { rec('addWPTMarker2', arguments); }
function addVORMarker2() { rec('addVORMarker2', arguments); }
function addNDBMarker2() { rec('addNDBMarker2', arguments); }
function delNavaid() { rec('delNavaid', arguments); }
function delWaypoint() { rec('delWaypoint', arguments); }
function clearSS() { rec('clearSS', arguments); }
</script></body></html>)";

// A button's text as it is shown: "&&" is one "&", a single "&" marks a mnemonic.
QString shownText(const QAbstractButton *button)
{
    // The order of the three replacements matters. The escaped pair is parked as character 1
    // first, so that removing the mnemonic marks leaves it alone, and only then is it turned back
    // into one ampersand. "A && &B" becomes "A \x01 &B", then "A \x01 B", then "A & B".
    QString text = button->text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Joins the helper's complaints into one text for the failure message of QVERIFY2, so that a
// dialog that went wrong is described in the test log instead of showing only as a false
// condition.
QString problems(const ModalDialogHelper &dialogs)
{
    return dialogs.problems().join(QLatin1Char('\n'));
}

// Counts the rows whose column equals the value exactly, blanks included. The table and column
// names are spliced into the statement because SQL cannot bind identifiers, so pass only fixed
// names; the value is bound. A failed query gives -1, which differs from every count the tests
// expect, so an SQL mistake cannot pass for "no rows left".
int countWhere(const QString &connection, const QString &table, const QString &column, const QString &value)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column));
    q.addBindValue(value);
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Every column of the row of that key, as text with every digit; empty when there is none.
QStringList rowText(const QString &connection, const QString &table, const QString &key)
{
    // A failed query and a missing row both give an empty list. A test that compares two results
    // must therefore first make sure that one of them is not empty, or two failures would compare
    // equal.
    QSqlQuery q(QSqlDatabase::database(connection));
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE ukey = ?").arg(table));
    q.addBindValue(key);
    QStringList values;
    if (q.exec() && q.next())
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i).toString();
    return values;
}

// Builds a navaid row from the fixture's filled row and overrides the columns that the expected
// texts depend on. Only key and ident vary; the name stays QTALPHA, so a test can tell whether a
// marker was titled from the name or from the ident.
QVariantMap navRow(const QString &ukey, const QString &iden)
{
    QVariantMap row = FixtureDb::distinctRow(QStringLiteral("NAV"), 1);
    row[QStringLiteral("ukey")] = ukey;
    row[QStringLiteral("iden")] = iden;
    row[QStringLiteral("name")] = QStringLiteral("QTALPHA");
    row[QStringLiteral("ctry")] = QStringLiteral("FR");
    row[QStringLiteral("ntyp")] = 1;
    row[QStringLiteral("nuse")] = 3;
    // Shown in the marker text with three decimals, as "113.350 Mhz".
    row[QStringLiteral("nfrq")] = 113.35;
    // A position that needs every digit of a double.
    row[QStringLiteral("nlat")] = 177000.9876543211;
    // Positions are stored in seconds of arc, with longitude counted eastwards from 0 to 1296000.
    // Here 1296000 - 1288800.12 = 7199.88 seconds, which the marker shows as 001 59' 59.88 W, or
    // -1.99997 degrees. The latitude 177000.99 is 49 degrees and 600.99 seconds, shown as 49 10'
    // 00.99 N.
    row[QStringLiteral("nlon")] = 1288800.1234567892;
    return row;
}

// Builds a waypoint row in the same way as navRow(). The ident is the first four characters of the
// name, so "QTWPT" gives "QTWP"; for longer names the two differ, and the expected marker text
// shows which one was used.
QVariantMap wptRow(const QString &ukey, const QString &name)
{
    QVariantMap row = FixtureDb::distinctRow(QStringLiteral("WPT"), 1);
    row[QStringLiteral("ukey")] = ukey;
    row[QStringLiteral("iden")] = name.left(4);
    row[QStringLiteral("name")] = name;
    row[QStringLiteral("ctry")] = QStringLiteral("FR");
    row[QStringLiteral("wloc")] = 78;
    row[QStringLiteral("wtyp")] = 1;
    row[QStringLiteral("wuse")] = 2;
    // 175320.12 seconds is 48 degrees and 2520.12 seconds, so 48 42' 00.12 N; the longitude
    // 8280.99 is 2 degrees and 1080.99 seconds, so 002 18' 00.99 E. The marker test expects
    // exactly these figures.
    row[QStringLiteral("wlat")] = 175320.12345678912;
    row[QStringLiteral("wlon")] = 8280.9876543211;
    return row;
}

// One row is one point of a procedure, so a procedure is all the rows that share a name. skey must
// differ between the rows of a test, while airport and name may repeat.
QVariantMap sidStarRow(const QString &skey, const QString &airport, const QString &name)
{
    QVariantMap row = FixtureDb::distinctRow(QStringLiteral("SIDSTAR"), 1);
    row[QStringLiteral("skey")] = skey;
    row[QStringLiteral("sapt")] = airport;
    row[QStringLiteral("strm")] = name;
    return row;
}

// The deletions whose record can fail, and what each then says.
struct Deleted
{
    // kind selects the call to make, and name is both the name shown in the box and the base name
    // of the CSV file. title and text belong to the box that follows the question. table, column
    // and key find the rows that must be gone afterwards.
    const char *kind, *name, *title, *text, *table, *column, *key;
};

// The first two entries are deleted by their own key, the last two by a column that many rows may
// share. The texts must match the program's own wording letter for letter, since they both select
// the box to answer and are compared with it.
const Deleted deletions[] = {
    {"navaid", "QTA", "Suppression/export d'un navaid", "Le navaid QTA a été effacé mais l'export à échoué", "NAV",
     "ukey", "FR1QTA1"},
    {"waypoint", "QTWPT", "Suppression d'un waypoint", "Le waypoint QTWPT a été effacé mais l'export à échoué", "WPT",
     "ukey", "QTWPTFR"},
    {"procedure", "QTOKR1A", "Suppression/export d'un SIDSTAR",
     "Le SIDSTAR QTOKR1A a été effacé mais l'export à échoué", "SIDSTAR", "strm", "QTOKR1A"},
    {"airport", "QTLFPO", "Suppression/export d'un SIDSTAR", "Le SIDSTAR QTLFPO a été effacé mais l'export à échoué",
     "SIDSTAR", "sapt", "QTLFPO"},
};

// Called from the stand-in page: fills the disk at the moment the page is told
// of a deletion, after the database has changed and before its record is written.
class FaultSwitch : public QObject
{
    Q_OBJECT
public:
    // Public so that a test can read isApplied() to learn whether the page really triggered the
    // fault, and then call lift(). It has to be lifted before the test writes anything itself.
    FileSizeLimit limit;
public slots:
    // These are slots because the page's script can call an object's slots once it has been added
    // to the page's window object. With a limit of 0 no byte can be written; with a larger one a
    // write gets part of the way and then fails.
    void fillDisk() { limit.apply(0); }
    void fillDiskAt(int bytes) { limit.apply(bytes); }
};

// The main window on a throw-away simulator with a stand-in map page.
class EditWindow : public WindowFixture
{
public:
    // Opens the window without showing it and prepares what every test needs. Returns false on the
    // first failure, so callers wrap it in QVERIFY and use nothing else of the window before it
    // has succeeded.
    bool start()
    {
        Options options;
        options.stubPage = QString::fromUtf8(stubPage);
        options.show = false;
        if (!open(options))
            return false;
        // The settings hold the connection names, so they must be fetched before the first
        // database access below. Clearing the calls next discards whatever the window told the
        // page while it was opening, so a test sees only its own calls.
        settings = CNavGlobalVar::instance();
        resetCalls();
        QSqlDatabase gen = QSqlDatabase::database(settings->dbGEN);
        // The point rows built above carry the country FR, so the country table gets a matching
        // entry before any point is inserted or edited.
        for (const char *c : {"FR", "GB"}) {
            if (!FixtureDb::insertRow(gen, QStringLiteral("CTY"),
                                      {{QStringLiteral("cuid"), QLatin1String(c)},
                                       {QStringLiteral("cnam"), QLatin1String(c)}}))
                return false;
        }
        return true;
    }

    // Hides the base class's member of the same name, hence the qualified access. The fixture
    // keeps ownership; the pointer is good only while this object lives.
    MainWindow *window() const { return WindowFixture::window.get(); }
    // Returns the logged page calls in order, one string each, for example "delNavaid()". The
    // script hands the log over as one text, and empty parts are skipped because splitting an
    // empty log would otherwise give a list with one empty string instead of an empty list.
    QStringList calls() const
    {
        return window()->runJavaScript(QStringLiteral("calls.join('\\n')")).toString().split(
            QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Replaces the whole array. The page's rec() looks the variable up at each call, so later
    // calls land in the new array.
    void resetCalls() const { window()->runJavaScript(QStringLiteral("calls = []")); }
    // Finds a widget of the window by its object name and type. It gives null when there is none,
    // and most callers use the result straight away, so a widget renamed in the form breaks these
    // tests here.
    template <class T> T *child(const char *name) const
    {
        return window()->findChild<T *>(QLatin1String(name));
    }

    // The SID dock showing one procedure, selected.
    void showProcedure(const QString &name) const
    {
        // Empties the dock first, so that the new item is its only entry and therefore the only
        // possible selection. The tree owns the item and frees it.
        auto *tree = child<QTreeWidget>("treeWSid");
        tree->clear();
        auto *item = new QTreeWidgetItem(tree, QStringList{name});
        tree->setSelectionMode(QAbstractItemView::SingleSelection);
        item->setSelected(true);
    }
    // Deletes as the map or the SID dock does: kind is navaid, waypoint,
    // procedure (the dock's selection) or airport.
    void deleteFromMap(const QString &kind, const QString &title) const
    {
        // For a procedure the title is not used: the button acts on what is selected in the dock,
        // so showProcedure() has to run first with the same name. Any kind other than the three
        // named is treated as an airport.
        if (kind == QLatin1String("navaid"))
            window()->sDelNavFromDB(title);
        else if (kind == QLatin1String("waypoint"))
            window()->sDelWptFromDB(title);
        else if (kind == QLatin1String("procedure"))
            child<QPushButton>("pbDelSID")->click();
        else
            window()->delAllSIDSTAR(title);
    }

    // Null until start() has opened the window.
    CNavGlobalVar *settings = nullptr;
};

} // namespace

// Qt Test runs these private slots in the order declared, and a slot ending in _data fills the
// table for the slot it is named after, which then runs once per row. Each test opens a window of
// its own, so no test relies on rows left by another.
class TestMapEdit : public QObject
{
    Q_OBJECT

private slots:
    void newPointPosition_data();
    void newPointPosition();
    void editExistingSendsMarker_data();
    void editExistingSendsMarker();
    void editNotFound_data();
    void editNotFound();
    void titleNamesItsRowOnly_data();
    void titleNamesItsRowOnly();
    void deletionRecordNamesItsRowOnly_data();
    void deletionRecordNamesItsRowOnly();
    void questionBox();
    void deleteNavaid_data();
    void deleteNavaid();
    void changeRecordsOfOneName_data();
    void changeRecordsOfOneName();
    void deleteWaypoint_data();
    void deleteWaypoint();
    void deleteFailureReportsNothing_data();
    void deleteFailureReportsNothing();
    void deleteNotFound_data();
    void deleteNotFound();
    void deleteEmptyTitle();
    void deleteEmptyKeyRefused_data();
    void deleteEmptyKeyRefused();
    void deleteBlankNamedProcedure_data();
    void deleteBlankNamedProcedure();
    void deletionFindingNothing_data();
    void deletionFindingNothing();
    void deleteExportFailures();
    void deleteRecordWriteFails_data();
    void deleteRecordWriteFails();
    void deleteProcedure_data();
    void deleteProcedure();
    void deleteProcedureNeedsOneSelection();
    void deleteProcedureFailureReportsNothing_data();
    void deleteProcedureFailureReportsNothing();
    void deleteProcedureFromFilledDock();
    void deleteAllProcedures_data();
    void deleteAllProcedures();
    void exportRecordsReadBack();
};

// Pairs a map position in degrees with the text the editor must show, in seconds of arc with two
// decimals. Every case runs for both kinds of point, because each has its own editor.
void TestMapEdit::newPointPosition_data()
{
    QTest::addColumn<bool>("navaid");
    QTest::addColumn<double>("latD");
    QTest::addColumn<double>("lonD");
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("lon");

    for (const bool navaid : {false, true}) {
        const char *kind = navaid ? "navaid " : "waypoint ";
        // A western longitude is turned into an eastern one: -2.5 becomes 357.5 degrees, and 357.5
        // * 3600 = 1287000. The latitude is just 48.5 * 3600 = 174600.
        QTest::newRow(qPrintable(kind + QStringLiteral("west"))) << navaid << 48.5 << -2.5 << "174600.00"
                                                                 << "1287000.00";
        // The upper bound belongs to the range: exactly 360 stays 1296000 and is not folded to 0,
        // while 370 in the next row becomes 10 degrees, or 36000 seconds.
        QTest::newRow(qPrintable(kind + QStringLiteral("360 kept"))) << navaid << 0.0 << 360.0 << "0.00"
                                                                     << "1296000.00";
        QTest::newRow(qPrintable(kind + QStringLiteral("370"))) << navaid << 0.0 << 370.0 << "0.00" << "36000.00";
        // More than a full turn to the west also ends up in range: -370 is the same meridian as
        // 350, and 350 * 3600 = 1260000.
        QTest::newRow(qPrintable(kind + QStringLiteral("-370"))) << navaid << 0.0 << -370.0 << "0.00"
                                                                 << "1260000.00";
        QTest::newRow(qPrintable(kind + QStringLiteral("latitude"))) << navaid << 45.5 << 0.0 << "163800.00"
                                                                     << "0.00";
        // Only the longitude wraps. A latitude beyond the pole is passed on as it is: 95 * 3600 =
        // 342000.
        QTest::newRow(qPrintable(kind + QStringLiteral("latitude beyond 90"))) << navaid << 95.0 << 10.0
                                                                               << "342000.00" << "36000.00";
    }
}

// An empty title asks for a new point, so the editor opens on the clicked position. The test reads
// the two position fields and cancels, so nothing is stored.
void TestMapEdit::newPointPosition()
{
    QFETCH(bool, navaid);
    QFETCH(double, latD);
    QFETCH(double, lonD);
    EditWindow w;
    QVERIFY(w.start());

    QString lat;
    QString lon;
    bool rightEditor = false;
    ModalDialogHelper dialogs;
    // The answer must be in place before the window is called, since that call returns only after
    // the editor has closed. The texts are copied out while the editor exists; afterwards its
    // fields are gone.
    dialogs.answerWith([&](QWidget *dlg) {
        rightEditor = navaid ? qobject_cast<CDialogNav *>(dlg) != nullptr : qobject_cast<CDialogWpt *>(dlg) != nullptr;
        lat = dlg->findChild<QLineEdit *>(QStringLiteral("sbLat"))->text();
        lon = dlg->findChild<QLineEdit *>(QStringLiteral("sbLon"))->text();
        dlg->findChild<QPushButton *>(QStringLiteral("pbCancel"))->click();
    }, navaid ? QStringLiteral("CDialogNav") : QStringLiteral("CDialogWpt"));
    if (navaid)
        w.window()->sAddNavToDB(QString(), latD, lonD);
    else
        w.window()->sAddWptToDB(QString(), latD, lonD);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    // Exactly one dialog: the editor alone, with no message box after the cancel.
    QCOMPARE(dialogs.seenCount(), 1);
    QVERIFY(rightEditor);
    QTEST(lat, "lat");
    QTEST(lon, "lon");
    // A cancelled editor sends nothing and leaves no editor behind.
    QVERIFY(w.calls().isEmpty());
    // The editor has to be destroyed by the time the call returns. One merely hidden would still
    // be a child of the window, and they would pile up with every edit.
    QVERIFY(w.window()->findChildren<QDialog *>().isEmpty());
}

void TestMapEdit::editExistingSendsMarker_data()
{
    QTest::addColumn<bool>("navaid");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("call");
    // The title passed in starts with the ident QTA, but the marker sent back is titled with the
    // name, QTALPHA. Only the key after the hyphen is the same in both.
    QTest::newRow("navaid") << true << "QTA-FR1QTA1" << "FR1QTA1"
                            << "addVORMarker2(49.16694,-1.99997|QTALPHA-FR1QTA1|1|<font color=blue><b>VOR QTA</b>"
                               "<font color=black><br/>QTALPHA<br/>113.350 Mhz<br/>49 10' 00.99 N - 001 59' 59.88 W)";
    // The part before the last hyphen does not match the stored name QTWPT, and that must not
    // matter: the key is QTWPTFR, and the new title is built from the row.
    QTest::newRow("waypoint, hyphens in the shown part")
        << false << "QT-W-PT-QTWPTFR" << "QTWPTFR"
        << "addWPTMarker2(48.70003,2.30027|QTWPT-QTWPTFR|2|<font color=blue><b>Waypoint QTWP</b><font color=black>"
           "<br/>QTWPT (Low)<br/>48 42' 00.12 N - 002 18' 00.99 E)";
}

void TestMapEdit::editExistingSendsMarker()
{
    QFETCH(bool, navaid);
    QFETCH(QString, title);
    QFETCH(QString, key);
    QFETCH(QString, call);
    EditWindow w;
    QVERIFY(w.start());
    // Both points are inserted whichever kind is being tested, so an editor that looked in the
    // other table would find a row there and show the wrong key.
    QVERIFY(FixtureDb::insertRow(QSqlDatabase::database(w.settings->dbGEN), QStringLiteral("NAV"),
                                 navRow(QStringLiteral("FR1QTA1"), QStringLiteral("QTA"))));
    QVERIFY(FixtureDb::insertRow(QSqlDatabase::database(w.settings->dbWPT), QStringLiteral("WPT"),
                                 wptRow(QStringLiteral("QTWPTFR"), QStringLiteral("QTWPT"))));

    const QString connection = navaid ? w.settings->dbGEN : w.settings->dbWPT;
    const QString table = navaid ? QStringLiteral("NAV") : QStringLiteral("WPT");
    // Taken before the edit and checked not to be empty, because a missing row would also read as
    // an empty list and the comparison at the end would then prove nothing.
    const QStringList before = rowText(connection, table, key);
    QVERIFY(!before.isEmpty());

    QString shownKey;
    ModalDialogHelper dialogs;
    // Reads the key from the opened editor and accepts without touching a field, so any change in
    // the row comes from the way from database to editor and back.
    dialogs.answerWith([&](QWidget *dlg) {
        shownKey = dlg->findChild<QLineEdit *>(QStringLiteral("leUkey"))->text();
        dlg->findChild<QPushButton *>(QStringLiteral("pbOK"))->click();
    }, navaid ? QStringLiteral("CDialogNav") : QStringLiteral("CDialogWpt"));
    // Accepting leads to a second dialog that confirms the change; without this answer it would be
    // left waiting.
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
    // The position 1, 2 is deliberately far from the stored one. For an existing point it must be
    // ignored, and the expected page call carries the row's own position.
    if (navaid)
        w.window()->sAddNavToDB(title, 1, 2);
    else
        w.window()->sAddWptToDB(title, 1, 2);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(shownKey, key);
    QCOMPARE(w.calls(), QStringList{call});
    // Accepted unchanged, the editor writes the row back as it was, every digit kept.
    QCOMPARE(rowText(connection, table, key), before);
}

// Titles whose key is not stored, with the box each must bring up. The text repeats the whole
// title as it was given, including a leading blank.
void TestMapEdit::editNotFound_data()
{
    QTest::addColumn<bool>("navaid");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("text");
    QTest::newRow("navaid") << true << "QTA-NOPE" << "Modification d'un navaid"
                            << "Le navaid QTA-NOPE n'existe pas dans la base";
    // The key follows the last hyphen: the ident between two is no key.
    QTest::newRow("navaid ident between hyphens") << true << " Q-QTA-NOPE" << "Modification d'un navaid"
                                                  << "Le navaid  Q-QTA-NOPE n'existe pas dans la base";
    QTest::newRow("waypoint") << false << "QTWPT-NOPE" << "Modification d'un waypoint"
                              << "Le waypoint QTWPT-NOPE n'existe pas dans la base";
    // QTWPTFR is the key of a stored row, but a title without a hyphen yields no key, so even this
    // one must find nothing.
    QTest::newRow("waypoint without hyphen") << false << "QTWPTFR" << "Modification d'un waypoint"
                                             << "Le waypoint QTWPTFR n'existe pas dans la base";
}

void TestMapEdit::editNotFound()
{
    QFETCH(bool, navaid);
    QFETCH(QString, title);
    EditWindow w;
    QVERIFY(w.start());
    QVERIFY(FixtureDb::insertRow(QSqlDatabase::database(w.settings->dbGEN), QStringLiteral("NAV"),
                                 navRow(QStringLiteral("FR1QTA1"), QStringLiteral("QTA"))));
    QVERIFY(FixtureDb::insertRow(QSqlDatabase::database(w.settings->dbWPT), QStringLiteral("WPT"),
                                 wptRow(QStringLiteral("QTWPTFR"), QStringLiteral("QTWPT"))));
    ModalDialogHelper dialogs;
    // Only the message box is given an answer. If the editor opened by mistake, it would not be
    // the dialog waited for, and the checks on the problems and on the class name below would show
    // it.
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("n'existe pas dans la base"));
    if (navaid)
        w.window()->sAddNavToDB(title, 0, 0);
    else
        w.window()->sAddWptToDB(title, 0, 0);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 1);
    QCOMPARE(dialogs.seen().at(0).className, QStringLiteral("QMessageBox"));
    // QTEST compares with the column of that name in the current data row, which is why boxTitle
    // and text are not fetched above.
    QTEST(dialogs.seen().at(0).title, "boxTitle");
    QTEST(dialogs.seen().at(0).text, "text");
    QVERIFY(w.calls().isEmpty());
}

namespace {

// Points whose names and keys hold hyphens, blanks and no-break spaces, and
// points of one name; "~" stands for U+00A0.
struct TitledPoint
{
    // navaid chooses between the NAV and the WPT table. The name and ident go into the row as
    // written, while the key first has its "~" turned into a no-break space.
    bool navaid;
    const char *key, *ident, *name;
};
// The entries are chosen to be confused with one another. "DE" is an ident and also a piece of the
// first name, two navaids share the name BRY, and the last four waypoints form pairs whose keys
// differ only in a final blank or no-break space. The keys differ from each other, which the
// removeOne() calls on lists of them rely on.
const TitledPoint titledPoints[] = {
    {true, "FR5CGZ1", "CGZ", "CHARLES-DE-GAULLE (PARIS) NDB"},
    {true, "XX5DE1", "DE", "DOMODEDOVO NDB"},
    {true, "FR5BRY1", "BRY", "BRY"},
    {true, "FR4BRY1", "BRY", "BRY"},
    {false, "ABCFR", "ABC", "ABC"},
    {false, "ABCFR ", "TYPO", "TYPO"},
    {false, "NBSFR", "NBS", "NBS"},
    {false, "NBSFR~", "NBS", "NBS"},
};

// Lets the tables show a no-break space as a visible "~". The keys and titles in these tables use
// that character for nothing else.
QString withNbsp(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('~'), QChar(0x00a0));
}

// NAV lives in the database behind dbGEN and WPT in the one behind dbWPT, so connection and table
// must be chosen by the same flag.
QString connectionOf(const CNavGlobalVar *settings, bool navaid)
{
    return navaid ? settings->dbGEN : settings->dbWPT;
}

// Inserts the titled points that are missing.
bool fillTitledPoints(const CNavGlobalVar *settings)
{
    // Rows still present are skipped, so the function can be called again after a deletion to put
    // back just what was removed. False means that an insertion failed.
    for (const TitledPoint &p : titledPoints) {
        const QString key = withNbsp(p.key);
        const QString table = p.navaid ? QStringLiteral("NAV") : QStringLiteral("WPT");
        if (countWhere(connectionOf(settings, p.navaid), table, QStringLiteral("ukey"), key) > 0)
            continue;
        QVariantMap row = p.navaid ? navRow(key, QLatin1String(p.ident)) : wptRow(key, QLatin1String(p.name));
        // Both row builders set a name and an ident of their own, so these two are overwritten
        // last. Without that every navaid would be called QTALPHA and the titles in the tests
        // would not fit the rows.
        row[QStringLiteral("name")] = QLatin1String(p.name);
        row[QStringLiteral("iden")] = QLatin1String(p.ident);
        if (!FixtureDb::insertRow(QSqlDatabase::database(connectionOf(settings, p.navaid)), table, row))
            return false;
    }
    return true;
}

// The keys of the titled points still stored.
QStringList titledPointsLeft(const CNavGlobalVar *settings)
{
    // Lists the keys in the order of the table, so two results can be compared directly: equal
    // lists mean that the same points are stored.
    QStringList keys;
    for (const TitledPoint &p : titledPoints)
        if (countWhere(connectionOf(settings, p.navaid), p.navaid ? QStringLiteral("NAV") : QStringLiteral("WPT"),
                       QStringLiteral("ukey"), withNbsp(p.key))
            > 0)
            keys << withNbsp(p.key);
    return keys;
}

} // namespace

void TestMapEdit::titleNamesItsRowOnly_data()
{
    QTest::addColumn<QString>("action"); // modify or delete
    QTest::addColumn<bool>("navaid");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("key"); // the row acted on; empty: none

    // Each entry runs once as an edit and once as a deletion, which gives 26 rows. An empty key
    // means that the title must lead to no row at all.
    const struct
    {
        bool navaid;
        const char *what, *title, *key;
    } titles[] = {
        {true, "name with hyphens", "CHARLES-DE-GAULLE (PARIS) NDB-FR5CGZ1", "FR5CGZ1"},
        {true, "ident", "CGZ-FR5CGZ1", "FR5CGZ1"},
        {true, "piece of a name, another's ident", "CHARLES-DE", ""},
        {true, "second of one name", "BRY-FR4BRY1", "FR4BRY1"},
        {true, "ident in the key place", "BRY-BRY", ""},
        {true, "key and a blank", "BRY-FR4BRY1 ", ""},
        {false, "key ending in a blank", "TYPO-ABCFR ", "ABCFR "},
        {false, "key without its blank", "ABC-ABCFR", "ABCFR"},
        {false, "blank before the name", " ABC-ABCFR", "ABCFR"},
        {false, "key and two blanks", "TYPO-ABCFR  ", ""},
        {false, "key ending in a no-break space", "NBS-NBSFR~", "NBSFR~"},
        {false, "key without its no-break space", "NBS-NBSFR", "NBSFR"},
        {false, "name in the key place", "ABC-ABC", ""},
    };
    for (const char *action : {"modify", "delete"})
        for (const auto &t : titles)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2, %3")
                                         .arg(QLatin1String(action), QLatin1String(t.navaid ? "navaid" : "waypoint"),
                                              QLatin1String(t.what))))
                << QString::fromLatin1(action) << t.navaid << withNbsp(t.title) << withNbsp(t.key);
}

// "Modifier" and "Effacer" act on the row under the title's very key, read
// after its last hyphen and compared as stored, or on none (the plan's picks
// are checked alike in the plan tests).
void TestMapEdit::titleNamesItsRowOnly()
{
    QFETCH(QString, action);
    QFETCH(bool, navaid);
    QFETCH(QString, title);
    QFETCH(QString, key);
    EditWindow w;
    QVERIFY(w.start());
    QVERIFY(fillTitledPoints(w.settings));
    const QStringList all = titledPointsLeft(w.settings);
    const QString kind = navaid ? QStringLiteral("navaid") : QStringLiteral("waypoint");

    ModalDialogHelper dialogs;
    QString opened;
    if (action == "modify") {
        // Without a matching row the editor must not open and a box must say so. With one, the
        // editor's key field shows which row was picked, and the editor is cancelled to keep the
        // row unchanged.
        if (key.isEmpty()) {
            dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("n'existe pas dans la base"));
        } else {
            dialogs.answerWith([&](QWidget *dlg) {
                opened = dlg->findChild<QLineEdit *>(QStringLiteral("leUkey"))->text();
                dlg->findChild<QPushButton *>(QStringLiteral("pbCancel"))->click();
            }, navaid ? QStringLiteral("CDialogNav") : QStringLiteral("CDialogWpt"));
        }
        if (navaid)
            w.window()->sAddNavToDB(title, 0, 0);
        else
            w.window()->sAddWptToDB(title, 0, 0);
        // opened stays empty when no editor came up, so this one comparison covers both the right
        // row and no row.
        QCOMPARE(opened, key);
    } else {
        // For a key that is not stored the refusal comes at once, without a question. Otherwise
        // two dialogs follow: the question, and a success message that repeats the full title.
        if (key.isEmpty()) {
            dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("sélectionné n'existe pas dans la base"));
        } else {
            dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Voulez vous effacer définitivement"));
            dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Le %1 %2 a été effacé").arg(kind, title));
        }
        w.deleteFromMap(kind, title);
        // One page command per deletion that took place, and none for a refused one.
        QCOMPARE(w.calls().size(), key.isEmpty() ? 0 : 1);
    }
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), action == "delete" && !key.isEmpty() ? 2 : 1);

    // Only a deletion removes a row, and only the row of that key.
    QStringList left = all;
    // With an empty expected key nothing is taken out, since no titled point has an empty key, and
    // the list stays complete. Comparing whole lists also shows a second row deleted by mistake,
    // such as "ABCFR" along with "ABCFR ".
    if (action == "delete")
        left.removeOne(key);
    QCOMPARE(titledPointsLeft(w.settings), left);
}

void TestMapEdit::deletionRecordNamesItsRowOnly_data()
{
    QTest::addColumn<bool>("navaid");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("exported"); // else refused before anything is deleted

    // A record for "ABCFR " would be read back by the import as "ABCFR" and delete the other
    // waypoint, so the deletion is refused as a whole.
    QTest::newRow("waypoint key ending in a blank") << false << "TYPO-ABCFR " << false;
    QTest::newRow("waypoint key without it") << false << "ABC-ABCFR" << true;
    QTest::newRow("waypoint key ending in a no-break space") << false << withNbsp("NBS-NBSFR~") << true;
    QTest::newRow("waypoint key without it, beside one") << false << "NBS-NBSFR" << true;
    QTest::newRow("navaid key of a name with hyphens") << true << "CHARLES-DE-GAULLE (PARIS) NDB-FR5CGZ1" << true;
}

// "Effacer & Exporter" writes a record only where its import deletes the
// same row: it trims the key of ASCII blanks, not of no-break spaces.
void TestMapEdit::deletionRecordNamesItsRowOnly()
{
    QFETCH(bool, navaid);
    QFETCH(QString, title);
    QFETCH(bool, exported);
    EditWindow w;
    QVERIFY(w.start());
    ExportFolder data;
    QVERIFY(data.make());
    // Splits the title with the program's own function: shown names the export file and key goes
    // into the record. "ABC-ABCFR" gives the file ABC.CSV and the key ABCFR.
    const MarkerTitle marker = splitMarkerTitle(title);
    const QString file = data.file(marker.shown);
    QVERIFY(fillTitledPoints(w.settings));
    const QStringList all = titledPointsLeft(w.settings);
    QStringList others = all;
    // The points that must survive: everything except the one named. For a refused deletion the
    // full list is used instead.
    others.removeOne(marker.key);

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Save, QStringLiteral("Voulez vous effacer définitivement"));
    // The refusal comes only after the question has been answered with Save, because the key is a
    // problem for the export alone. Either way there are two dialogs.
    dialogs.answerMessageBox(QMessageBox::Ok, exported ? QStringLiteral("a été effacé et enregistrer pour export")
                                                       : QStringLiteral("ne peut pas être exportée"));
    w.deleteFromMap(navaid ? QStringLiteral("navaid") : QStringLiteral("waypoint"), title);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    // Refusing must come before the database is touched: every row remains, no file appears and
    // the page is told nothing. Deleting first would leave a deletion that cannot be passed on.
    if (!exported) {
        QCOMPARE(dialogs.seen().at(1).text,
                 QStringLiteral("La clé \"%1\" ne peut pas être exportée (vide, commençant ou finissant par un blanc, "
                                "ou contenant \";\" ou un retour à la ligne).\nRien n'a été effacé.")
                     .arg(marker.key));
        QCOMPARE(titledPointsLeft(w.settings), all);
        QVERIFY(!QFile::exists(file));
        QVERIFY(w.calls().isEmpty());
        return;
    }
    QCOMPARE(titledPointsLeft(w.settings), others);
    // A record is five fields separated by semicolons: database, table, "-" for a deletion, the
    // column to match and the value. It is compared as UTF-8 bytes, so a no-break space must have
    // been written unchanged.
    QCOMPARE(ExportFolder::read(file),
             (QLatin1String(navaid ? "GEN;NAV;-;ukey;" : "WPT;WPT;-;ukey;") + marker.key).toUtf8());
    // Replayed with every point there, the record removes that one alone.
    QVERIFY(fillTitledPoints(w.settings));
    QVERIFY(importUpdateFile(file, w.settings));
    QCOMPARE(titledPointsLeft(w.settings), others);
}

// Checks the deletion question itself, once answered with Save and once closed with Escape. The
// caller's first text becomes the main text of the box and the second its informative text.
void TestMapEdit::questionBox()
{
    EditWindow w;
    QVERIFY(w.start());
    // The flags start with the opposite of what is expected, so a box that was never answered
    // fails the checks below instead of passing on defaults.
    struct Shown
    {
        QString text, info, ok, save, cancel;
        bool mnemonic = true;
        bool saveIsDefault = false;
        bool question = false;
        bool parentless = false;
    } shown;
    {
        ModalDialogHelper dialogs;
        dialogs.answerWith([&shown](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            QVERIFY(box);
            shown.text = box->text();
            shown.info = box->informativeText();
            shown.ok = shownText(box->button(QMessageBox::Ok));
            shown.save = shownText(box->button(QMessageBox::Save));
            shown.cancel = shownText(box->button(QMessageBox::Cancel));
            // The caption contains a real "&". Written as a single one it would turn into a
            // shortcut and vanish from the button, so the absence of a shortcut proves that it was
            // escaped.
            shown.mnemonic = !box->button(QMessageBox::Save)->shortcut().isEmpty();
            shown.saveIsDefault = box->defaultButton() == box->button(QMessageBox::Save);
            shown.question = box->icon() == QMessageBox::Question;
            shown.parentless = box->parentWidget() == nullptr;
            box->button(QMessageBox::Save)->click();
        }, QStringLiteral("Titre"));
        QCOMPARE(w.window()->askDeleteData(QStringLiteral("Titre"), QStringLiteral("Message")),
                 int(QMessageBox::Save));
        QCOMPARE(shown.text, QStringLiteral("Titre"));
        QCOMPARE(shown.info, QStringLiteral("Message"));
        QCOMPARE(shown.ok, QStringLiteral("Effacer"));
        QCOMPARE(shown.save, QStringLiteral("Effacer\n& Exporter"));
        QCOMPARE(shown.cancel, QStringLiteral("Annuler"));
        QVERIFY(!shown.mnemonic);
        QVERIFY(shown.saveIsDefault);
        QVERIFY(shown.question);
        QVERIFY(shown.parentless);
    }

    ModalDialogHelper escape;
    // Escape has to count as Cancel, so that closing the question by keyboard deletes nothing.
    escape.answerWith([](QWidget *widget) { QTest::keyClick(widget, Qt::Key_Escape); }, QStringLiteral("T"));
    QCOMPARE(w.window()->askDeleteData(QStringLiteral("T"), QStringLiteral("M")), int(QMessageBox::Cancel));
    QVERIFY2(escape.problems().isEmpty(), qPrintable(problems(escape)));
    QCOMPARE(escape.seenCount(), 1);
}

// An empty boxTitle means that no second box may appear, and an empty record that no file may be
// written. The success text names the full title for a plain deletion, but only the shown part
// when exporting.
void TestMapEdit::deleteNavaid_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rowsLeft");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("boxText"); // %1: the export file
    QTest::addColumn<QByteArray>("record");

    const QStringList del{QStringLiteral("delNavaid()")};
    QTest::newRow("delete") << int(QMessageBox::Ok) << 0 << del << "Suppression d'un navaid"
                            << "Le navaid QTA-FR1QTA1 a été effacé" << QByteArray();
    QTest::newRow("delete and export") << int(QMessageBox::Save) << 0 << del << "Suppression/export d'un navaid"
                                       << "Le navaid QTA a été effacé et enregistrer pour export \ndans %1"
                                       << QByteArray("GEN;NAV;-;ukey;FR1QTA1");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << 1 << QStringList() << "" << "" << QByteArray();
}

void TestMapEdit::deleteNavaid()
{
    QFETCH(int, answer);
    QFETCH(QStringList, calls);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);
    QFETCH(QByteArray, record);
    EditWindow w;
    QVERIFY(w.start());
    ExportFolder data;
    QVERIFY(data.make());
    const QString file = data.file(QStringLiteral("QTA"));
    QVERIFY(FixtureDb::insertRow(QSqlDatabase::database(w.settings->dbGEN), QStringLiteral("NAV"),
                                 navRow(QStringLiteral("FR1QTA1"), QStringLiteral("QTA"))));
    // A second navaid that must survive, so a deletion without a proper condition would be
    // noticed.
    QVERIFY(FixtureDb::insertRow(QSqlDatabase::database(w.settings->dbGEN), QStringLiteral("NAV"),
                                 navRow(QStringLiteral("FR1QTB1"), QStringLiteral("QTB"))));

    ModalDialogHelper dialogs;
    // The answers are queued in the order in which the dialogs appear: the question first, then
    // the result, which is expected only when something was deleted.
    dialogs.answerMessageBox(QMessageBox::StandardButton(answer),
                             QStringLiteral("Voulez vous effacer définitivement"));
    if (!boxTitle.isEmpty())
        dialogs.answerMessageBox(QMessageBox::Ok, boxTitle);
    w.window()->sDelNavFromDB(QStringLiteral("QTA-FR1QTA1"));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), boxTitle.isEmpty() ? 1 : 2);
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("Suppression d'un navaid"));
    // The heading of the question sits in its text, and its window title stays empty; the result
    // box has a proper title.
    QCOMPARE(dialogs.seen().at(0).title, QString());
    if (!boxTitle.isEmpty()) {
        QCOMPARE(dialogs.seen().at(1).title, boxTitle);
        // arg() is applied only where there is a %1, since calling it on a text without a marker
        // makes Qt print a warning.
        QCOMPARE(dialogs.seen().at(1).text, boxText.contains(QLatin1String("%1")) ? boxText.arg(file) : boxText);
    }
    QTEST(countWhere(w.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), QStringLiteral("FR1QTA1")),
          "rowsLeft");
    QCOMPARE(countWhere(w.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), QStringLiteral("FR1QTB1")),
             1);
    QCOMPARE(w.calls(), calls);
    QCOMPARE(ExportFolder::read(file), record);
    // Reading gives nothing both for a missing file and for an empty one, so existence is checked
    // separately: without an export not even an empty file may be left.
    QCOMPARE(QFile::exists(file), !record.isEmpty());
}

// Every case works on one file, BRY.CSV. older is its content at the start, steps are the
// deletions made with export one after another, and records are the lines expected in the end, in
// order.
void TestMapEdit::changeRecordsOfOneName_data()
{
    QTest::addColumn<QByteArray>("older"); // the file before the first deletion
    QTest::addColumn<QStringList>("steps"); // "nav:" or "wpt:" and the key deleted with export
    QTest::addColumn<bool>("diskFills");   // at the last step's record
    QTest::addColumn<QStringList>("records");

    const QString nbsp(QChar(0x00a0));
    const QString nav5 = QStringLiteral("GEN;NAV;-;ukey;FR5BRY1");
    const QString nav4 = QStringLiteral("GEN;NAV;-;ukey;FR4BRY1");
    const QString wpt = QStringLiteral("WPT;WPT;-;ukey;BRYFR");
    QTest::newRow("two navaids of one name") << QByteArray() << QStringList{"nav:FR5BRY1", "nav:FR4BRY1"} << false
                                             << QStringList{nav5, nav4};
    QTest::newRow("a navaid and a waypoint of one name") << QByteArray() << QStringList{"nav:FR5BRY1", "wpt:BRYFR"}
                                                         << false << QStringList{nav5, wpt};
    QTest::newRow("keys apart by a no-break space")
        << QByteArray() << QStringList{"wpt:BRYFR", "wpt:BRYFR" + nbsp} << false << QStringList{wpt, wpt + nbsp};
    // The old line for FR5BRY1 is dropped and the new one goes to the end, so the order changes
    // from nav5, nav4 to nav4, nav5 and no key is listed twice.
    QTest::newRow("the same key again replaces its record")
        << QByteArray() << QStringList{"nav:FR5BRY1", "nav:FR4BRY1", "nav:FR5BRY1"} << false
        << QStringList{nav4, nav5};
    QTest::newRow("an older one-record file") << nav4.toUtf8() << QStringList{"nav:FR5BRY1"} << false
                                              << QStringList{nav4, nav5};
    // The line end after the old record must not produce an empty line between it and the new one.
    QTest::newRow("an older file with a line end") << (nav4 + "\n").toUtf8() << QStringList{"nav:FR5BRY1"} << false
                                                   << QStringList{nav4, nav5};
    // The stored line adds the very navaid that is now deleted. Keeping it beside the deletion
    // would make the file contradict itself, so one line per key remains.
    QTest::newRow("an addition record of the key is replaced")
        << QByteArray("GEN;NAV;+;1;FR5BRY1;BRY;BRY;0;0;0;FR;;8;0;2;0;0;0;0;0") << QStringList{"nav:FR5BRY1"} << false
        << QStringList{nav5};
    // It would stop the import before the records after it.
    QTest::newRow("a line that is no record goes") << QByteArray("not a record\n") + nav4.toUtf8()
                                                   << QStringList{"nav:FR5BRY1"} << false << QStringList{nav4, nav5};
    QTest::newRow("disk filling at the second record") << QByteArray() << QStringList{"nav:FR5BRY1", "nav:FR4BRY1"}
                                                       << true << QStringList{nav5};
}

// Points of one name share their record file: each deletion adds its record,
// and importing the file elsewhere replays every one. A record that cannot
// be written leaves the file as it was.
void TestMapEdit::changeRecordsOfOneName()
{
    QFETCH(QByteArray, older);
    QFETCH(QStringList, steps);
    QFETCH(bool, diskFills);
    QFETCH(QStringList, records);
    EditWindow w;
    QVERIFY(w.start());
    ExportFolder data;
    QVERIFY(data.make());
    const QString file = data.file(QStringLiteral("BRY"));
    if (!older.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(older) == older.size());
    }
    QSqlDatabase gen = QSqlDatabase::database(w.settings->dbGEN);
    QSqlDatabase wptDb = QSqlDatabase::database(w.settings->dbWPT);
    const QString nbsp(QChar(0x00a0));
    const QStringList navKeys{QStringLiteral("FR5BRY1"), QStringLiteral("FR4BRY1")};
    const QStringList wptKeys{QStringLiteral("BRYFR"), QStringLiteral("BRYFR") + nbsp};
    // Puts back whichever of the four points is missing. It runs before each step because a step
    // may delete a key that an earlier one already removed, and again before the final import so
    // that every record has a row to act on.
    auto fill = [&] {
        for (const QString &key : navKeys)
            if (countWhere(w.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), key) == 0
                && !FixtureDb::insertRow(gen, QStringLiteral("NAV"), navRow(key, QStringLiteral("BRY"))))
                return false;
        for (const QString &key : wptKeys)
            if (countWhere(w.settings->dbWPT, QStringLiteral("WPT"), QStringLiteral("ukey"), key) == 0
                && !FixtureDb::insertRow(wptDb, QStringLiteral("WPT"), wptRow(key, QStringLiteral("BRY"))))
                return false;
        return true;
    };

    FaultSwitch faults;
    QByteArray beforeLast;
    for (int i = 0; i < steps.size(); ++i) {
        QVERIFY(fill());
        const bool navaid = steps.at(i).startsWith(QLatin1String("nav:"));
        // Both prefixes, "nav:" and "wpt:", are four characters long; the rest is the key,
        // including a trailing no-break space.
        const QString key = steps.at(i).mid(4);
        // Only the last step can fail, so the steps before it have already filled the file that
        // must survive.
        const bool fails = diskFills && i == steps.size() - 1;
        if (fails) {
            // Kept to compare with the file after the failed write.
            beforeLast = ExportFolder::read(file);
            // The disk fills between the deletion and its record, part of the file written.
            auto *view = w.window()->findChild<QWebView *>(QStringLiteral("map"));
            view->page()->mainFrame()->addToJavaScriptWindowObject(QStringLiteral("faults"), &faults);
            // Wraps both delete functions of the page: the fault is set first, then the original
            // runs, so the call is still logged. The limit is the old size plus 8. With one record
            // of 22 bytes that is 30, while two records and a line break need 45, so the write
            // breaks off in the middle.
            w.window()->runJavaScript(
                QStringLiteral("['delNavaid', 'delWaypoint'].forEach(function (n) { var f = window[n];"
                               " window[n] = function () { faults.fillDiskAt(%1); return f.apply(this, arguments); };"
                               " });")
                    .arg(beforeLast.size() + 8));
        }
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Save, QStringLiteral("Voulez vous effacer définitivement"));
        dialogs.answerMessageBox(QMessageBox::Ok, fails ? QStringLiteral("mais l'export à échoué")
                                                        : QStringLiteral("a été effacé et enregistrer pour export"));
        if (navaid)
            w.window()->sDelNavFromDB(QStringLiteral("BRY-") + key);
        else
            w.window()->sDelWptFromDB(QStringLiteral("BRY-") + key);
        // The state is read before the limit is lifted, and the limit is lifted before any check
        // can leave the function; otherwise it would still be in force for whatever is written
        // next.
        const bool wasFull = faults.limit.isApplied();
        faults.limit.lift();
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
        // Confirms that the fault struck in the intended step and in no other. If the wrapped
        // functions were never called, the failure case would otherwise be testing nothing.
        QCOMPARE(wasFull, fails);
        // The row is gone even where the record failed: a deletion is not taken back because of
        // its export.
        QCOMPARE(countWhere(navaid ? w.settings->dbGEN : w.settings->dbWPT, navaid ? "NAV" : "WPT", "ukey", key), 0);
    }
    const QByteArray written = ExportFolder::read(file);
    // Records are separated by line breaks with none after the last. In the failing case records
    // holds only the first one, which fits the file left untouched.
    QCOMPARE(written, records.join(QLatin1Char('\n')).toUtf8());
    if (diskFills)
        QCOMPARE(written, beforeLast);
    // BRY.CSV must be the only file with that name in it, so a failed write leaves no half-written
    // helper file behind.
    QCOMPARE(ExportFolder::entries().filter(QStringLiteral("BRY")), QStringList{QStringLiteral("BRY.CSV")});

    // Elsewhere, with every point there, the file replays each of its records.
    QVERIFY(fill());
    QVERIFY(importUpdateFile(file, w.settings));
    // Each of the four keys is checked: gone if the file has its deletion record, still there if
    // not. contains() compares whole lines, so the record of BRYFR does not count for the key that
    // ends in a no-break space.
    for (const QString &key : navKeys)
        QCOMPARE(countWhere(w.settings->dbGEN, "NAV", "ukey", key),
                 records.contains(QStringLiteral("GEN;NAV;-;ukey;") + key) ? 0 : 1);
    for (const QString &key : wptKeys)
        QCOMPARE(countWhere(w.settings->dbWPT, "WPT", "ukey", key),
                 records.contains(QStringLiteral("WPT;WPT;-;ukey;") + key) ? 0 : 1);
}

// Both ways of confirming are covered, because the failure must be noticed before the plain
// success message as well as before the export.
void TestMapEdit::deleteFailureReportsNothing_data()
{
    QTest::addColumn<bool>("navaid");
    QTest::addColumn<int>("answer");
    QTest::newRow("navaid, delete") << true << int(QMessageBox::Ok);
    QTest::newRow("navaid, delete and export") << true << int(QMessageBox::Save);
    QTest::newRow("waypoint, delete") << false << int(QMessageBox::Ok);
    QTest::newRow("waypoint, delete and export") << false << int(QMessageBox::Save);
}

// A row that is found but cannot be deleted: only the SQL error shows; the
// marker stays, no success is reported and no deletion record is written.
void TestMapEdit::deleteFailureReportsNothing()
{
    QFETCH(bool, navaid);
    QFETCH(int, answer);
    EditWindow w;
    QVERIFY(w.start());
    ExportFolder data;
    QVERIFY(data.make());
    const QString connection = navaid ? w.settings->dbGEN : w.settings->dbWPT;
    const QString table = navaid ? QStringLiteral("NAV") : QStringLiteral("WPT");
    const QString key = navaid ? QStringLiteral("FR1QTA1") : QStringLiteral("QTWPTFR");
    const QString name = navaid ? QStringLiteral("QTA") : QStringLiteral("QTWPT");
    QSqlDatabase db = QSqlDatabase::database(connection);
    QVERIFY(FixtureDb::insertRow(db, table, navaid ? navRow(key, name) : wptRow(key, name)));
    // The trigger aborts every DELETE on the table while reading still works. The row is therefore
    // found and the question asked, and only the deletion itself fails.
    QSqlQuery trigger(db);
    QVERIFY(trigger.exec(
        QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'kept'); END").arg(table)));

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::StandardButton(answer),
                             QStringLiteral("Voulez vous effacer définitivement"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("SQL Error"));
    if (navaid)
        w.window()->sDelNavFromDB(name + QLatin1Char('-') + key);
    else
        w.window()->sDelWptFromDB(name + QLatin1Char('-') + key);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    // The question and the SQL error, with no success message after them.
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(1).title, QStringLiteral("SQL Error"));
    QCOMPARE(countWhere(connection, table, QStringLiteral("ukey"), key), 1);
    // The page must be told only after the database has agreed; otherwise the marker would vanish
    // while its point is still stored.
    QCOMPARE(w.calls(), QStringList());
    QVERIFY(!QFile::exists(data.file(name)));
}

// There is no column for the box title because the waypoint boxes use one title for both ways of
// deleting, unlike those for navaids.
void TestMapEdit::deleteWaypoint_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rowsLeft");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QByteArray>("record");

    const QStringList del{QStringLiteral("delWaypoint()")};
    QTest::newRow("delete") << int(QMessageBox::Ok) << 0 << del << "Le waypoint QTWPT-QTWPTFR a été effacé"
                            << QByteArray();
    QTest::newRow("delete and export") << int(QMessageBox::Save) << 0 << del
                                       << "Le waypoint QTWPT a été effacé et enregistrer pour export \ndans %1"
                                       << QByteArray("WPT;WPT;-;ukey;QTWPTFR");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << 1 << QStringList() << "" << QByteArray();
}

void TestMapEdit::deleteWaypoint()
{
    QFETCH(int, answer);
    QFETCH(QStringList, calls);
    QFETCH(QString, boxText);
    QFETCH(QByteArray, record);
    EditWindow w;
    QVERIFY(w.start());
    ExportFolder data;
    QVERIFY(data.make());
    const QString file = data.file(QStringLiteral("QTWPT"));
    QVERIFY(FixtureDb::insertRow(QSqlDatabase::database(w.settings->dbWPT), QStringLiteral("WPT"),
                                 wptRow(QStringLiteral("QTWPTFR"), QStringLiteral("QTWPT"))));

    QString info;
    QString saveText;
    ModalDialogHelper dialogs;
    // Answered by a function of its own instead of a fixed button, because the wording of the
    // question and the caption of the export button must be read while the box is open.
    dialogs.answerWith([&](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        QVERIFY(box);
        info = box->informativeText();
        saveText = shownText(box->button(QMessageBox::Save));
        box->button(QMessageBox::StandardButton(answer))->click();
    }, QStringLiteral("Voulez vous effacer définitivement"));
    // On Cancel no result box is queued, so one that appeared anyway would be reported as a
    // problem.
    if (!boxText.isEmpty())
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été effacé"));
    w.window()->sDelWptFromDB(QStringLiteral("QTWPT-QTWPTFR"));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), boxText.isEmpty() ? 1 : 2);
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("Suppression d'un waypoint"));
    QCOMPARE(info, QStringLiteral("Voulez vous effacer définitivement QTWPT-QTWPTFR ?"));
    QCOMPARE(saveText, QStringLiteral("Effacer\n& Exporter"));
    if (!boxText.isEmpty()) {
        QCOMPARE(dialogs.seen().at(1).title, QStringLiteral("Suppression d'un waypoint"));
        QCOMPARE(dialogs.seen().at(1).text, boxText.contains(QLatin1String("%1")) ? boxText.arg(file) : boxText);
    }
    QTEST(countWhere(w.settings->dbWPT, QStringLiteral("WPT"), QStringLiteral("ukey"), QStringLiteral("QTWPTFR")),
          "rowsLeft");
    QCOMPARE(w.calls(), calls);
    QCOMPARE(ExportFolder::read(file), record);
}

// Here the title is refused before any question. The texts differ by kind: the one for a navaid
// speaks of a point, the one for a waypoint of a waypoint.
void TestMapEdit::deleteNotFound_data()
{
    QTest::addColumn<bool>("navaid");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString nav = QStringLiteral("Le point sélectionné n'existe pas dans la base");
    const QString wpt = QStringLiteral("Le waypoint sélectionné n'existe pas dans la base");
    QTest::newRow("navaid unknown key") << true << "QTA-NOPE" << nav;
    // The lookup would find the row by its ident, but the deletion goes by key.
    QTest::newRow("navaid ident in the key place") << true << "X-QTA" << nav;
    // QTA is the ident of the stored row, but without a hyphen there is no key to delete by.
    QTest::newRow("navaid without hyphen") << true << "QTA" << nav;
    QTest::newRow("waypoint unknown key") << false << "QTWPT-NOPE" << wpt;
    QTest::newRow("waypoint name in the key place") << false << "X-QTWPT" << wpt;
}

void TestMapEdit::deleteNotFound()
{
    QFETCH(bool, navaid);
    QFETCH(QString, title);
    QFETCH(QString, text);
    EditWindow w;
    QVERIFY(w.start());
    QVERIFY(FixtureDb::insertRow(QSqlDatabase::database(w.settings->dbGEN), QStringLiteral("NAV"),
                                 navRow(QStringLiteral("FR1QTA1"), QStringLiteral("QTA"))));
    QVERIFY(FixtureDb::insertRow(QSqlDatabase::database(w.settings->dbWPT), QStringLiteral("WPT"),
                                 wptRow(QStringLiteral("QTWPTFR"), QStringLiteral("QTWPT"))));
    ModalDialogHelper dialogs;
    // The only dialog expected is the refusal. A question box would be unanswered here and show up
    // among the problems or in the count.
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("n'existe pas dans la base"));
    if (navaid)
        w.window()->sDelNavFromDB(title);
    else
        w.window()->sDelWptFromDB(title);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 1);
    QCOMPARE(dialogs.seen().at(0).title,
             navaid ? QStringLiteral("Suppression d'un navaid") : QStringLiteral("Suppression d'un waypoint"));
    QTEST(dialogs.seen().at(0).text, "text");
    // Both rows are counted whichever kind was asked for, so a deletion that strayed into the
    // other table is caught too.
    QCOMPARE(countWhere(w.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), QStringLiteral("FR1QTA1")), 1);
    QCOMPARE(countWhere(w.settings->dbWPT, QStringLiteral("WPT"), QStringLiteral("ukey"), QStringLiteral("QTWPTFR")), 1);
    QVERIFY(w.calls().isEmpty());
}

// An empty title names no marker, so both calls must return silently: no question, no error box
// and no page command. No answer is queued, because any dialog at all would be wrong.
void TestMapEdit::deleteEmptyTitle()
{
    EditWindow w;
    QVERIFY(w.start());
    ModalDialogHelper dialogs;
    w.window()->sDelNavFromDB(QString());
    w.window()->sDelWptFromDB(QString());
    QCOMPARE(dialogs.seenCount(), 0);
    QVERIFY(w.calls().isEmpty());
}

// Exports a deletion while there is no Data folder, which must be created on the way. make() is
// deliberately not called here, as it would prepare the folder in advance.
void TestMapEdit::deleteExportFailures()
{
    EditWindow w;
    QVERIFY(w.start());
    QSqlDatabase gen = QSqlDatabase::database(w.settings->dbGEN);
    QSqlDatabase wpt = QSqlDatabase::database(w.settings->dbWPT);
    QVERIFY(FixtureDb::insertRow(gen, QStringLiteral("NAV"), navRow(QStringLiteral("FR1QTA1"), QStringLiteral("QTA"))));
    QVERIFY(FixtureDb::insertRow(wpt, QStringLiteral("WPT"), wptRow(QStringLiteral("QTWPTFR"), QStringLiteral("QTWPT"))));
    ExportFolder data;

    // The folder lies beside the executable and may hold someone's real files. The test needs it
    // to be absent and must not remove it, so it skips instead.
    if (data.existedBefore())
        QSKIP("a Data folder of the user's stands beside the executable");
    QVERIFY(!QDir(ExportFolder::path()).exists());
    // A fresh installation has no Data folder: the first record makes it.
    {
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Save, QStringLiteral("Voulez vous effacer définitivement"));
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été effacé et enregistrer pour export"));
        w.window()->sDelNavFromDB(QStringLiteral("QTA-FR1QTA1"));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
        const QString file = ExportFolder::path() + QStringLiteral("/QTA.CSV");
        QCOMPARE(dialogs.seen().at(1).title, QStringLiteral("Suppression/export d'un navaid"));
        QCOMPARE(dialogs.seen().at(1).text,
                 QStringLiteral("Le navaid QTA a été effacé et enregistrer pour export \ndans %1").arg(file));
        // The navaid was the first record, so the new folder holds a file with just this line and
        // no line break at its end.
        QCOMPARE(ExportFolder::read(file), QByteArray("GEN;NAV;-;ukey;FR1QTA1"));
        QCOMPARE(countWhere(w.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), QStringLiteral("FR1QTA1")),
                 0);
        QCOMPARE(w.calls(), QStringList{QStringLiteral("delNavaid()")});
    }
}

// Crosses each entry of the deletions table with three faults, which gives 12 rows. The fault
// texts are also the values the test branches on, so a change in one place has to be made in the
// other.
void TestMapEdit::deleteRecordWriteFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fault");
    for (const Deleted &d : deletions)
        for (const char *fault : {"disk full", "folder in the record's place", "file in the Data folder's place"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(d.kind), QLatin1String(fault))))
                << d.kind << fault;
}

// The record of a deletion cannot be written: the deletion stands, the box
// says the export failed, and what stood in the record's place is whole.
void TestMapEdit::deleteRecordWriteFails()
{
    QFETCH(QString, kind);
    QFETCH(QString, fault);
    EditWindow w;
    QVERIFY(w.start());
    ExportFolder data;
    // Finds the table entry for the kind named in the data row; the check after it stops the test
    // before the pointer to the end could be used.
    const Deleted *deleted = std::find_if(std::begin(deletions), std::end(deletions),
                                          [&](const Deleted &d) { return kind == QLatin1String(d.kind); });
    QVERIFY(deleted != std::end(deletions));
    const QString name = QLatin1String(deleted->name);
    QSqlDatabase route = QSqlDatabase::database(w.settings->dbROUTE);
    QVERIFY(FixtureDb::insertRow(QSqlDatabase::database(w.settings->dbGEN), QStringLiteral("NAV"),
                                 navRow(QStringLiteral("FR1QTA1"), QStringLiteral("QTA"))));
    QVERIFY(FixtureDb::insertRow(QSqlDatabase::database(w.settings->dbWPT), QStringLiteral("WPT"),
                                 wptRow(QStringLiteral("QTWPTFR"), QStringLiteral("QTWPT"))));
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K1", "QTLFPO", "QTOKR1A")));

    // What stands in the record's place.
    const QString file = ExportFolder::path() + QLatin1Char('/') + name + QStringLiteral(".CSV");
    FaultSwitch faults;
    // A plain file occupies the folder's path, so the folder can be neither used nor created. The
    // file object closes at the end of this block, so its content is on disk before the deletion
    // starts.
    if (fault == "file in the Data folder's place") {
        if (data.existedBefore())
            QSKIP("a Data folder of the user's stands beside the executable");
        QFile plain(ExportFolder::path());
        QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write("kept") == 4);
    } else {
        QVERIFY(data.make());
        data.file(name);
        if (fault == "disk full") {
            QFile old(file);
            // 15 is the length of the text, so a short write fails here and is not mistaken later
            // for a file damaged by the program.
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("an older record") == 15);
            // The disk fills between the deletion and its record: at the page command.
            auto *view = w.window()->findChild<QWebView *>(QStringLiteral("map"));
            view->page()->mainFrame()->addToJavaScriptWindowObject(QStringLiteral("faults"), &faults);
            // The wrapped functions cover all the kinds: a navaid and a waypoint each have their
            // own, while procedure and airport both use clearSS. The limit is 0 here, so not a
            // single byte of the record can be written.
            w.window()->runJavaScript(QStringLiteral(
                "['delNavaid', 'delWaypoint', 'clearSS'].forEach(function (n) { var f = window[n];"
                " window[n] = function () { faults.fillDisk(); return f.apply(this, arguments); }; });"));
        } else {
            // A directory with the record's own name, such as QTA.CSV, so the path exists but
            // cannot be written as a file.
            QVERIFY(QDir().mkpath(file));
        }
    }


    ModalDialogHelper dialogs;
    // Shortened to the words that the questions of all four kinds share.
    dialogs.answerMessageBox(QMessageBox::Save, QStringLiteral("Voulez vous effacer"));
    dialogs.answerMessageBox(QMessageBox::Ok, QString::fromUtf8(deleted->text));
    // Procedures and airports both live in the route database, so only the two other branches
    // change the connection.
    QString connection = w.settings->dbROUTE;
    if (kind == "navaid") {
        w.window()->sDelNavFromDB(QStringLiteral("QTA-FR1QTA1"));
        connection = w.settings->dbGEN;
    } else if (kind == "waypoint") {
        w.window()->sDelWptFromDB(QStringLiteral("QTWPT-QTWPTFR"));
        connection = w.settings->dbWPT;
    } else if (kind == "procedure") {
        auto *tree = w.child<QTreeWidget>("treeWSid");
        tree->clear();
        auto *item = new QTreeWidgetItem(tree, QStringList{name});
        tree->setSelectionMode(QAbstractItemView::SingleSelection);
        item->setSelected(true);
        w.child<QPushButton>("pbDelSID")->click();
        // The entry leaves the dock although the export failed, since the rows behind it are
        // really gone.
        QCOMPARE(tree->topLevelItemCount(), 0);
    } else {
        w.window()->delAllSIDSTAR(name);
    }
    // Read the state first, then lift the limit, and do both before the checks: the rest of the
    // test and the cleanup must be able to write again.
    const bool diskWasFull = faults.limit.isApplied();
    faults.limit.lift();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(fault == "disk full", diskWasFull);
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(1).title, QString::fromUtf8(deleted->title));
    // The box gives the reason.
    const QString reason = fault == "disk full" ? QStringLiteral("write error: ") + QString::fromLocal8Bit(std::strerror(EFBIG))
                           : fault == "folder in the record's place"
                               ? file + QStringLiteral(" is not a regular file")
                               : QStringLiteral("cannot create the folder ") + ExportFolder::path();
    QCOMPARE(dialogs.seen().at(1).text, QString::fromUtf8(deleted->text) + QLatin1Char('\n') + reason);
    QCOMPARE(countWhere(connection, QLatin1String(deleted->table), QLatin1String(deleted->column),
                        QLatin1String(deleted->key)),
             0);
    // The page was still told, exactly once, so the map matches the database even though the
    // record is missing.
    QCOMPARE(w.calls().size(), 1);

    if (fault == "file in the Data folder's place") {
        QCOMPARE(ExportFolder::read(ExportFolder::path()), QByteArray("kept"));
        // Cleared away by hand, since a plain file left here would block the folder for the tests
        // that follow.
        QVERIFY(QFile::remove(ExportFolder::path()));
    } else if (fault == "disk full") {
        QCOMPARE(ExportFolder::read(file), QByteArray("an older record"));
        // The older record is unchanged, and no second file with that name is left from the failed
        // attempt.
        QCOMPARE(ExportFolder::entries().filter(name), QStringList{name + QStringLiteral(".CSV")});
    } else {
        QVERIFY(QFileInfo(file).isDir());
        QVERIFY(QDir(file).removeRecursively());
    }
}

// SID and STAR have their own docks, buttons and wording for a plain deletion, but share one text
// and one kind of record when exporting.
void TestMapEdit::deleteProcedure_data()
{
    QTest::addColumn<bool>("sid");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("boxText"); // %1: the export file
    QTest::addColumn<QByteArray>("record");

    QTest::newRow("sid delete") << true << int(QMessageBox::Ok) << "Effacement SID" << "Le SID QTOKR1A a été effacé"
                                << QByteArray();
    QTest::newRow("star delete") << false << int(QMessageBox::Ok) << "Effacement STAR"
                                 << "La STAR QTOKR1A a été effacé" << QByteArray();
    QTest::newRow("sid delete and export")
        << true << int(QMessageBox::Save) << "Suppression/export d'un SIDSTAR"
        << "Le SIDSTAR QTOKR1A a été effacé et enregistrer pour export \ndans %1"
        << QByteArray("RTE;SIDSTAR;-;strm;QTOKR1A");
    QTest::newRow("star cancel") << false << int(QMessageBox::Cancel) << "" << "" << QByteArray();
}

void TestMapEdit::deleteProcedure()
{
    QFETCH(bool, sid);
    QFETCH(int, answer);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);
    QFETCH(QByteArray, record);
    EditWindow w;
    QVERIFY(w.start());
    ExportFolder data;
    QVERIFY(data.make());
    const QString file = data.file(QStringLiteral("QTOKR1A"));
    QSqlDatabase route = QSqlDatabase::database(w.settings->dbROUTE);
    // Three rows bear the same name, two at LFPO and one at LFPB, plus one row of another
    // procedure. The deletion goes by name alone, so the first three must go and the last must
    // stay.
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K1", "LFPO", "QTOKR1A")));
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K2", "LFPO", "QTOKR1A")));
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K3", "LFPB", "QTOKR1A")));
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K4", "LFPO", "QTLAT2B")));

    auto *tree = w.child<QTreeWidget>(sid ? "treeWSid" : "treeWStar");
    QVERIFY(tree);
    tree->clear();
    auto *okr = new QTreeWidgetItem(tree, QStringList{QStringLiteral("QTOKR1A")});
    new QTreeWidgetItem(okr, QStringList{QStringLiteral("QTOKR1A"), QStringLiteral("OKRIX")});
    // A point below the procedure is selected, not the procedure itself. Its first column repeats
    // the procedure's name, and the deletion must use that name and then remove the whole branch.
    auto *point = new QTreeWidgetItem(okr, QStringList{QStringLiteral("QTOKR1A"), QStringLiteral("RESMI")});
    new QTreeWidgetItem(tree, QStringList{QStringLiteral("QTLAT2B")});
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->clearSelection();
    point->setSelected(true);

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::StandardButton(answer),
                             QStringLiteral("Voulez vous effacer le SID/STAR"));
    if (!boxTitle.isEmpty())
        dialogs.answerMessageBox(QMessageBox::Ok, boxTitle);
    w.child<QPushButton>(sid ? "pbDelSID" : "pbDelSTAR")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), boxTitle.isEmpty() ? 1 : 2);
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("Effacer un SID/STAR"));

    const bool deleted = !boxTitle.isEmpty();
    if (deleted) {
        QCOMPARE(dialogs.seen().at(1).title, boxTitle);
        QCOMPARE(dialogs.seen().at(1).text, boxText.contains(QLatin1String("%1")) ? boxText.arg(file) : boxText);
    }
    // Every procedure of the name goes, at every airport.
    QCOMPARE(countWhere(w.settings->dbROUTE, QStringLiteral("SIDSTAR"), QStringLiteral("strm"),
                        QStringLiteral("QTOKR1A")),
             deleted ? 0 : 3);
    QCOMPARE(countWhere(w.settings->dbROUTE, QStringLiteral("SIDSTAR"), QStringLiteral("strm"),
                        QStringLiteral("QTLAT2B")),
             1);
    // After a deletion only QTLAT2B is left in the dock; after Cancel both entries remain, with
    // QTOKR1A still first.
    QCOMPARE(tree->topLevelItemCount(), deleted ? 1 : 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), deleted ? QStringLiteral("QTLAT2B") : QStringLiteral("QTOKR1A"));
    QCOMPARE(w.calls(), deleted ? QStringList{QStringLiteral("clearSS()")} : QStringList());
    QCOMPARE(ExportFolder::read(file), record);
}

// Covers deletion by name through the dock and deletion of all of an airport's procedures, which
// ask different questions but must fail in the same way.
void TestMapEdit::deleteProcedureFailureReportsNothing_data()
{
    QTest::addColumn<bool>("allOfAirport");
    QTest::addColumn<int>("answer");
    QTest::newRow("procedure, delete") << false << int(QMessageBox::Ok);
    QTest::newRow("procedure, delete and export") << false << int(QMessageBox::Save);
    QTest::newRow("airport, delete") << true << int(QMessageBox::Ok);
    QTest::newRow("airport, delete and export") << true << int(QMessageBox::Save);
}

// Rows that cannot be deleted: only the SQL error shows; the map and the
// dock keep the procedure and no deletion record is written.
void TestMapEdit::deleteProcedureFailureReportsNothing()
{
    QFETCH(bool, allOfAirport);
    QFETCH(int, answer);
    EditWindow w;
    QVERIFY(w.start());
    ExportFolder data;
    QVERIFY(data.make());
    QSqlDatabase route = QSqlDatabase::database(w.settings->dbROUTE);
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K1", "LFPO", "QTOKR1A")));
    // The same kind of trigger as for points, this time on the procedure table: the rows can be
    // read, so the question is asked, but every deletion is aborted.
    QSqlQuery trigger(route);
    QVERIFY(trigger.exec(
        QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON SIDSTAR BEGIN SELECT RAISE(ABORT, 'kept'); END")));
    auto *tree = w.child<QTreeWidget>("treeWSid");
    tree->clear();
    auto *item = new QTreeWidgetItem(tree, QStringList{QStringLiteral("QTOKR1A")});
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    item->setSelected(true);

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::StandardButton(answer),
                             allOfAirport ? QStringLiteral("Voulez vous effacer tous les SID/STAR")
                                          : QStringLiteral("Voulez vous effacer le SID/STAR"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("SQL Error"));
    if (allOfAirport)
        w.window()->delAllSIDSTAR(QStringLiteral("LFPO"));
    else
        w.child<QPushButton>("pbDelSID")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(1).title, QStringLiteral("SQL Error"));
    QCOMPARE(countWhere(w.settings->dbROUTE, QStringLiteral("SIDSTAR"), QStringLiteral("sapt"), QStringLiteral("LFPO")),
             1);
    // The entry must stay in the dock, because removing it would hide a procedure that is still
    // stored.
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(w.calls(), QStringList());
    // The file would be named after the airport or the procedure, depending on what was deleted,
    // so the matching name is the one checked.
    QVERIFY(!QFile::exists(data.file(allOfAirport ? QStringLiteral("LFPO") : QStringLiteral("QTOKR1A"))));
}

// The button does nothing unless exactly one entry is selected. It is tried with none and then
// with two, and neither may bring up a dialog or change the dock.
void TestMapEdit::deleteProcedureNeedsOneSelection()
{
    EditWindow w;
    QVERIFY(w.start());
    auto *tree = w.child<QTreeWidget>("treeWSid");
    tree->clear();
    auto *a = new QTreeWidgetItem(tree, QStringList{QStringLiteral("QTA1")});
    auto *b = new QTreeWidgetItem(tree, QStringList{QStringLiteral("QTB1")});
    ModalDialogHelper dialogs;
    tree->clearSelection();
    w.child<QPushButton>("pbDelSID")->click();
    // Two entries can be selected together only in this mode; with single selection the second
    // would replace the first.
    tree->setSelectionMode(QAbstractItemView::MultiSelection);
    a->setSelected(true);
    b->setSelected(true);
    w.child<QPushButton>("pbDelSID")->click();
    QCOMPARE(dialogs.seenCount(), 0);
    QCOMPARE(tree->topLevelItemCount(), 2);
    // Without a tree there is no selection to read, and the call reports that by returning false.
    QVERIFY(!w.window()->delSIDSTAR(nullptr, true));
}

// Uses docks filled by the window itself instead of items made by hand, so it shows that the
// deletion understands the entries the program really creates.
void TestMapEdit::deleteProcedureFromFilledDock()
{
    EditWindow w;
    QVERIFY(w.start());
    QSqlDatabase route = QSqlDatabase::database(w.settings->dbROUTE);
    const struct
    {
        const char *skey, *name, *point;
        // Two rows named QTOKR1A with styp 0 and one named QTLAT2B with styp 1. The counts after
        // filling show the effect: one SID with two points below it, and one entry in the STAR
        // dock.
        int sqnm, styp;
    } rows[] = {{"K1", "QTOKR1A", "OKRIX", 10, 0}, {"K2", "QTOKR1A", "RESMI", 20, 0}, {"K3", "QTLAT2B", "LATRA", 10, 1}};
    for (const auto &r : rows) {
        QVariantMap row = sidStarRow(QLatin1String(r.skey), QStringLiteral("LFPO"), QLatin1String(r.name));
        row[QStringLiteral("sqnm")] = r.sqnm;
        row[QStringLiteral("styp")] = r.styp;
        row[QStringLiteral("swid")] = QLatin1String(r.point);
        QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), row));
    }
    auto *sids = w.child<QTreeWidget>("treeWSid");
    auto *stars = w.child<QTreeWidget>("treeWStar");
    // Both docks are emptied first, so the counts below depend on these rows only.
    sids->clear();
    stars->clear();
    w.window()->fillSidStarTrees(QStringLiteral("LFPO"));
    QCOMPARE(sids->topLevelItemCount(), 1);
    QCOMPARE(stars->topLevelItemCount(), 1);
    QCOMPARE(sids->topLevelItem(0)->childCount(), 2);
    // Selects the second point of the SID, so the procedure has to be worked out from a child
    // entry.
    sids->topLevelItem(0)->child(1)->setSelected(true);

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Voulez vous effacer le SID/STAR"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été effacé"));
    w.child<QPushButton>("pbDelSID")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(sids->topLevelItemCount(), 0);
    QCOMPARE(stars->topLevelItemCount(), 1);
    // Both points of the SID are gone from the database, not just the one that was selected.
    QCOMPARE(countWhere(w.settings->dbROUTE, QStringLiteral("SIDSTAR"), QStringLiteral("strm"),
                        QStringLiteral("QTOKR1A")),
             0);
    QCOMPARE(countWhere(w.settings->dbROUTE, QStringLiteral("SIDSTAR"), QStringLiteral("strm"),
                        QStringLiteral("QTLAT2B")),
             1);
}

// The title may be an ident or a key. The boxes repeat it as given, while the deletion and the
// record go by the airport's key.
void TestMapEdit::deleteAllProcedures_data()
{
    QTest::addColumn<QString>("title"); // the airport marker's title
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("boxText"); // %1: the export file
    QTest::addColumn<int>("left");        // procedure rows of the airport left
    QTest::addColumn<QByteArray>("record");

    // The airport's key differs from its ident, which the page passes.
    QTest::newRow("delete") << "LFPO" << int(QMessageBox::Ok) << "Effacement SID/STAR"
                            << "Les SID/STAR de LFPO ont été effacé" << 0 << QByteArray();
    QTest::newRow("delete and export") << "LFPO" << int(QMessageBox::Save) << "Suppression/export d'un SIDSTAR"
                                       << "Les SIDSTAR de LFPO ont été effacé et enregistrer pour export \ndans %1"
                                       << 0 << QByteArray("RTE;SIDSTAR;-;sapt;QTKLFPO");
    // With no airport of that ident, the title is taken as the key itself and leads to the same
    // rows and the same record.
    QTest::newRow("key given as title") << "QTKLFPO" << int(QMessageBox::Save) << "Suppression/export d'un SIDSTAR"
                                        << "Les SIDSTAR de QTKLFPO ont été effacé et enregistrer pour export \ndans %1"
                                        << 0 << QByteArray("RTE;SIDSTAR;-;sapt;QTKLFPO");
    QTest::newRow("cancel") << "LFPO" << int(QMessageBox::Cancel) << "" << "" << 2 << QByteArray();
}

void TestMapEdit::deleteAllProcedures()
{
    QFETCH(QString, title);
    QFETCH(int, answer);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);
    QFETCH(QByteArray, record);
    EditWindow w;
    QVERIFY(w.start());
    ExportFolder data;
    QVERIFY(data.make());
    const QString file = data.file(QStringLiteral("QTKLFPO"));
    // No file may appear under the ident. This path exists only to check that.
    const QString identFile = data.file(QStringLiteral("LFPO"));
    QSqlDatabase gen = QSqlDatabase::database(w.settings->dbGEN);
    // The ident is the key without its first three characters, so QTKLFPO has the ident LFPO. As
    // the procedures are stored under the key, a deletion by ident alone would find no row.
    for (const char *key : {"QTKLFPO", "QTKLFPB"}) {
        QVariantMap apt = FixtureDb::distinctRow(QStringLiteral("APT"), 1);
        apt[QStringLiteral("ukey")] = QLatin1String(key);
        apt[QStringLiteral("iden")] = QLatin1String(key).mid(3);
        QVERIFY(FixtureDb::insertRow(gen, QStringLiteral("APT"), apt));
    }
    QSqlDatabase route = QSqlDatabase::database(w.settings->dbROUTE);
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K1", "QTKLFPO", "QTOKR1A")));
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K2", "QTKLFPO", "QTLAT2B")));
    // The same procedure name at another airport. It must survive, because this deletion goes by
    // airport and not by name.
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K3", "QTKLFPB", "QTOKR1A")));
    auto *tree = w.child<QTreeWidget>("treeWSid");
    tree->clear();
    new QTreeWidgetItem(tree, QStringList{QStringLiteral("QTOKR1A")});

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::StandardButton(answer),
                             QStringLiteral("Voulez vous effacer tous les SID/STAR"));
    if (!boxTitle.isEmpty())
        dialogs.answerMessageBox(QMessageBox::Ok, boxTitle);
    w.window()->delAllSIDSTAR(title);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("Effacer les SID/STAR"));
    if (!boxTitle.isEmpty()) {
        QCOMPARE(dialogs.seen().at(1).title, boxTitle);
        QCOMPARE(dialogs.seen().at(1).text, boxText.contains(QLatin1String("%1")) ? boxText.arg(file) : boxText);
    }
    QTEST(countWhere(w.settings->dbROUTE, QStringLiteral("SIDSTAR"), QStringLiteral("sapt"), QStringLiteral("QTKLFPO")),
          "left");
    QCOMPARE(countWhere(w.settings->dbROUTE, QStringLiteral("SIDSTAR"), QStringLiteral("sapt"), QStringLiteral("QTKLFPB")),
             1);
    QCOMPARE(w.calls(), boxTitle.isEmpty() ? QStringList() : QStringList{QStringLiteral("clearSS()")});
    // The record and its file carry the airport's key.
    QCOMPARE(ExportFolder::read(file), record);
    QVERIFY(!QFile::exists(identFile));
    // The docks keep what they show until they are filled again.
    QCOMPARE(tree->topLevelItemCount(), 1);
}

// "QTE-" ends at its hyphen and leaves an empty key, while "QTW- " leaves a key of one blank. An
// airport has no hyphen to split at: its title is the key.
void TestMapEdit::deleteEmptyKeyRefused_data()
{
    QTest::addColumn<QString>("kind"); // navaid, waypoint, procedure or airport
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("boxTitle");

    QTest::newRow("navaid") << "navaid" << "QTE-" << "Suppression d'un navaid";
    QTest::newRow("waypoint") << "waypoint" << "QTW- " << "Suppression d'un waypoint";
    QTest::newRow("airport") << "airport" << "" << "Effacer les SID/STAR";
}

// A navaid or waypoint deletion by an empty or blank key is refused before
// the question (which, unanswered, would fail the test), and so is the
// deletion of every procedure stored under an empty airport key.
void TestMapEdit::deleteEmptyKeyRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, boxTitle);
    EditWindow w;
    QVERIFY(w.start());
    ExportFolder data;
    QVERIFY(data.make());
    QSqlDatabase gen = QSqlDatabase::database(w.settings->dbGEN);
    QSqlDatabase wpt = QSqlDatabase::database(w.settings->dbWPT);
    QSqlDatabase route = QSqlDatabase::database(w.settings->dbROUTE);
    // Rows are stored under the very keys these titles lead to. A deletion that slipped through
    // would really remove something, and the counts at the end would show it.
    QVERIFY(FixtureDb::insertRow(gen, QStringLiteral("NAV"), navRow(QString(""), QStringLiteral("QTE"))));
    QVERIFY(FixtureDb::insertRow(wpt, QStringLiteral("WPT"), wptRow(QStringLiteral(" "), QStringLiteral("QTW"))));
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K1", "", "")));
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K2", "", "")));
    // Puts one entry in the dock for every kind, so that the check for one remaining entry means
    // the same in each case.
    w.showProcedure(title);

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("est vide : rien n'a été effacé"));
    w.deleteFromMap(kind, title);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 1);
    QCOMPARE(dialogs.seen().at(0).title, boxTitle);
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("La clé de %1 est vide : rien n'a été effacé.").arg(title));
    QCOMPARE(countWhere(w.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), QString("")), 1);
    QCOMPARE(countWhere(w.settings->dbWPT, QStringLiteral("WPT"), QStringLiteral("ukey"), QStringLiteral(" ")), 1);
    QCOMPARE(countWhere(w.settings->dbROUTE, QStringLiteral("SIDSTAR"), QStringLiteral("sapt"), QString("")), 2);
    QCOMPARE(w.child<QTreeWidget>("treeWSid")->topLevelItemCount(), 1);
    QVERIFY(w.calls().isEmpty());
    // The whole folder is checked instead of one file, as it is not obvious what a record with a
    // blank key would have been called.
    QVERIFY(ExportFolder::entries().isEmpty());
}

// Blank names can be deleted, but not exported: the import trims them, so a record could not tell
// one from another. A no-break space is not trimmed, so that name does get its record.
void TestMapEdit::deleteBlankNamedProcedure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("boxText"); // %1: the export file
    QTest::addColumn<QByteArray>("record");

    const QString nbsp(QChar(0x00a0));
    const QString recordless = QStringLiteral("Le SIDSTAR \"%1\" a été effacé. Son nom est vide ou blanc : aucun "
                                              "enregistrement pour export n'a été écrit.");
    for (const QString &name : {QString(""), QStringLiteral("  "), QStringLiteral(" \t")}) {
        // Used only in the name of the data row, so that a tab can be read in the test output.
        const QString shown = QString(name).replace(QLatin1Char('\t'), QStringLiteral("tab"));
        QTest::newRow(qPrintable(QStringLiteral("\"%1\", delete").arg(shown)))
            << name << int(QMessageBox::Ok) << "Effacement SID" << QStringLiteral("Le SID %1 a été effacé").arg(name)
            << QByteArray();
        QTest::newRow(qPrintable(QStringLiteral("\"%1\", delete and export").arg(shown)))
            << name << int(QMessageBox::Save) << "Suppression/export d'un SIDSTAR" << recordless.arg(name)
            << QByteArray();
    }
    // The import keeps a no-break space: its record names that procedure alone.
    QTest::newRow("no-break space, delete and export")
        << nbsp << int(QMessageBox::Save) << "Suppression/export d'un SIDSTAR"
        << QStringLiteral("Le SIDSTAR %1 a été effacé et enregistrer pour export \ndans %2").arg(nbsp)
        << (QStringLiteral("RTE;SIDSTAR;-;strm;") + nbsp).toUtf8();
}

// A procedure stored under a blank name goes by that exact name, at every
// airport; where no record can name it, none is written and the box says so.
void TestMapEdit::deleteBlankNamedProcedure()
{
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);
    QFETCH(QByteArray, record);
    EditWindow w;
    QVERIFY(w.start());
    ExportFolder data;
    QVERIFY(data.make());
    const QString file = data.file(name);
    QSqlDatabase route = QSqlDatabase::database(w.settings->dbROUTE);
    // All the blank names are stored together with an ordinary one. Deleting one of them must
    // leave the others alone, so the names may not be trimmed or treated as equal.
    const QStringList names{QString(""), QStringLiteral("  "), QStringLiteral(" \t"), QString(QChar(0x00a0)),
                            QStringLiteral("QTOKR1A")};
    int seed = 1;
    for (const QString &stored : names)
        for (const char *airport : {"LFPO", "LFPB"})
            QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"),
                                         sidStarRow(QStringLiteral("K%1").arg(seed++), QLatin1String(airport), stored)));
    w.showProcedure(name);

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::StandardButton(answer), QStringLiteral("Voulez vous effacer le SID/STAR"));
    dialogs.answerMessageBox(QMessageBox::Ok, boxTitle);
    w.child<QPushButton>("pbDelSID")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(1).title, boxTitle);
    // After the name has been filled in, %2 is the only marker left, so arg() puts the path there.
    QCOMPARE(dialogs.seen().at(1).text, boxText.contains(QLatin1String("%2")) ? boxText.arg(file) : boxText);
    // The name that was asked for is gone at both airports, and each of the others still has its
    // two rows.
    for (const QString &stored : names)
        QCOMPARE(countWhere(w.settings->dbROUTE, QStringLiteral("SIDSTAR"), QStringLiteral("strm"), stored),
                 stored == name ? 0 : 2);
    QCOMPARE(w.child<QTreeWidget>("treeWSid")->topLevelItemCount(), 0);
    QCOMPARE(w.calls(), QStringList{QStringLiteral("clearSS()")});
    QCOMPARE(ExportFolder::entries(), record.isEmpty() ? QStringList() : QStringList{QFileInfo(file).fileName()});
    QCOMPARE(ExportFolder::read(file), record);
}

// Two ways to find nothing: either the rows were never there, and the refusal comes without a
// question, or they vanish while the question is open, and only the deletion itself can notice.
void TestMapEdit::deletionFindingNothing_data()
{
    QTest::addColumn<QString>("kind"); // navaid, waypoint, procedure or airport
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("asked"); // the rows go while the question is open
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("text");

    QTest::newRow("unknown procedure") << "procedure" << "NOPE 1A" << false << "Effacer un SID/STAR"
                                       << "Le SID/STAR NOPE 1A n'existe pas dans la base";
    QTest::newRow("unknown airport") << "airport" << "EGLL" << false << "Effacer les SID/STAR"
                                     << "Aucun SID/STAR de EGLL n'existe dans la base";
    QTest::newRow("airport without procedures") << "airport" << "LFPB" << false << "Effacer les SID/STAR"
                                                << "Aucun SID/STAR de LFPB n'existe dans la base";
    QTest::newRow("procedure gone meanwhile") << "procedure" << "QTOKR1A" << true << "Effacer un SID/STAR"
                                              << "Le SID/STAR QTOKR1A n'existe pas dans la base";
    QTest::newRow("airport's procedures gone meanwhile") << "airport" << "LFPO" << true << "Effacer les SID/STAR"
                                                         << "Aucun SID/STAR de LFPO n'existe dans la base";
    QTest::newRow("navaid gone meanwhile") << "navaid" << "QTA-FR1QTA1" << true << "Suppression d'un navaid"
                                           << "Le point sélectionné n'existe pas dans la base";
    QTest::newRow("waypoint gone meanwhile") << "waypoint" << "QTWPT-QTWPTFR" << true << "Suppression d'un waypoint"
                                             << "Le waypoint sélectionné n'existe pas dans la base";
}

// A deletion that removes no row says so, draws nothing and writes no record.
void TestMapEdit::deletionFindingNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(bool, asked);
    QFETCH(QString, boxTitle);
    QFETCH(QString, text);
    EditWindow w;
    QVERIFY(w.start());
    ExportFolder data;
    QVERIFY(data.make());
    QSqlDatabase gen = QSqlDatabase::database(w.settings->dbGEN);
    QSqlDatabase route = QSqlDatabase::database(w.settings->dbROUTE);
    QVERIFY(FixtureDb::insertRow(gen, QStringLiteral("NAV"), navRow(QStringLiteral("FR1QTA1"), QStringLiteral("QTA"))));
    QVERIFY(FixtureDb::insertRow(QSqlDatabase::database(w.settings->dbWPT), QStringLiteral("WPT"),
                                 wptRow(QStringLiteral("QTWPTFR"), QStringLiteral("QTWPT"))));
    // Key and ident are the same here. LFPO gets a procedure below and LFPB none, while EGLL is
    // not stored at all; both kinds of airport without procedures must give the same message.
    for (const char *iden : {"LFPO", "LFPB"}) {
        QVariantMap apt = FixtureDb::distinctRow(QStringLiteral("APT"), 1);
        apt[QStringLiteral("ukey")] = QLatin1String(iden);
        apt[QStringLiteral("iden")] = QLatin1String(iden);
        QVERIFY(FixtureDb::insertRow(gen, QStringLiteral("APT"), apt));
    }
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K1", "LFPO", "QTOKR1A")));
    // The dock shows the procedure whether or not the database has it, so a stale entry can be
    // tried as well.
    w.showProcedure(title);

    ModalDialogHelper dialogs;
    if (asked) {
        dialogs.answerWith([&](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            QVERIFY(box);
            // Empties all three tables while the question waits, whatever the kind, and then
            // agrees with export. The deletion runs without an SQL error but hits no row, and that
            // must not count as success.
            QSqlQuery wipe(gen);
            QSqlQuery wipeWpt(QSqlDatabase::database(w.settings->dbWPT));
            QSqlQuery wipeRoute(route);
            QVERIFY(wipe.exec(QStringLiteral("DELETE FROM NAV")));
            QVERIFY(wipeWpt.exec(QStringLiteral("DELETE FROM WPT")));
            QVERIFY(wipeRoute.exec(QStringLiteral("DELETE FROM SIDSTAR")));
            box->button(QMessageBox::Save)->click();
        }, QStringLiteral("Voulez vous effacer"));
    }
    dialogs.answerMessageBox(QMessageBox::Ok, text);
    w.deleteFromMap(kind, title);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    // Two dialogs when the rows vanished behind an open question, one when they were missing from
    // the start.
    QCOMPARE(dialogs.seenCount(), asked ? 2 : 1);
    QCOMPARE(dialogs.seen().last().title, boxTitle);
    QCOMPARE(dialogs.seen().last().text, text);
    QVERIFY(w.calls().isEmpty());
    // The entry stays in the dock, since nothing was deleted.
    QCOMPARE(w.child<QTreeWidget>("treeWSid")->topLevelItemCount(), 1);
    QVERIFY(ExportFolder::entries().isEmpty());
    // Rows were wiped by the test itself in the other cases, so the procedure of LFPO can be
    // expected to remain only here.
    if (!asked)
        QCOMPARE(countWhere(w.settings->dbROUTE, QStringLiteral("SIDSTAR"), QStringLiteral("sapt"),
                            QStringLiteral("LFPO")),
                 1);
}

// The program's own import applies the records it writes for export.
void TestMapEdit::exportRecordsReadBack()
{
    EditWindow w;
    QVERIFY(w.start());
    ExportFolder data;
    QVERIFY(data.make());
    QSqlDatabase gen = QSqlDatabase::database(w.settings->dbGEN);
    QSqlDatabase route = QSqlDatabase::database(w.settings->dbROUTE);

    auto importFile = [&](const QString &path) { return importUpdateFile(path, w.settings); };
    auto navRowText = [&](const QString &key) { return rowText(w.settings->dbGEN, QStringLiteral("NAV"), key); };

    // A navaid made in the editor and exported comes back whole from its record.
    const QString addFile = data.file(QStringLiteral("QTRT"));
    {
        ModalDialogHelper dialogs;
        // Name and ident are made different on purpose, and the box for saving a CSV record is
        // ticked. Accepting then brings two messages: the navaid was stored, and the record was
        // written.
        dialogs.answerWith([](QWidget *dlg) {
            dlg->findChild<QLineEdit *>(QStringLiteral("leIden"))->setText(QStringLiteral("QTR"));
            dlg->findChild<QLineEdit *>(QStringLiteral("leUkey"))->setText(QStringLiteral("FR1QTR1"));
            dlg->findChild<QLineEdit *>(QStringLiteral("leName"))->setText(QStringLiteral("QTRT"));
            dlg->findChild<QDoubleSpinBox *>(QStringLiteral("sbFreq"))->setValue(112.5);
            dlg->findChild<QCheckBox *>(QStringLiteral("cbSaveCSV"))->setChecked(true);
            dlg->findChild<QPushButton *>(QStringLiteral("pbOK"))->click();
        }, QStringLiteral("CDialogNav"));
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré dans"));
        w.window()->sAddNavToDB(QString(), 49.25, -1.5);
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    }
    const QStringList written = navRowText(QStringLiteral("FR1QTR1"));
    // Makes sure that a complete row was read before it serves as the standard; a missing row
    // would give an empty list.
    QCOMPARE(written.size(), 17);
    QSqlQuery wipe(gen);
    // Empties the table, so the row compared next can only have come from the import.
    QVERIFY(wipe.exec(QStringLiteral("DELETE FROM NAV")));
    QVERIFY(importFile(addFile));
    QCOMPARE(navRowText(QStringLiteral("FR1QTR1")), written);

    // Its deletion record removes it again.
    const QString delFile = data.file(QStringLiteral("QTR"));
    {
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Save, QStringLiteral("Voulez vous effacer définitivement"));
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été effacé et enregistrer pour export"));
        w.window()->sDelNavFromDB(QStringLiteral("QTR-FR1QTR1"));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    }
    // The deletion above already removed the navaid, so it is brought back from the first file.
    // Otherwise the deletion record would have nothing to remove and the last check would prove
    // nothing.
    QVERIFY(importFile(addFile));
    QCOMPARE(navRowText(QStringLiteral("FR1QTR1")), written);
    QVERIFY(importFile(delFile));
    QVERIFY(navRowText(QStringLiteral("FR1QTR1")).isEmpty());

    // The procedure records carry the route database's keyword of the import.
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K1", "LFPO", "QTOKR1A")));
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K2", "LFPB", "QTLAT2B")));
    const QString aptFile = data.file(QStringLiteral("LFPO"));
    {
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Save, QStringLiteral("Voulez vous effacer tous les SID/STAR"));
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("ont été effacé et enregistrer pour export"));
        w.window()->delAllSIDSTAR(QStringLiteral("LFPO"));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    }
    // The same row is inserted again, as if on another machine. The import must remove it and
    // leave the procedure of LFPB, which the record does not name.
    QVERIFY(FixtureDb::insertRow(route, QStringLiteral("SIDSTAR"), sidStarRow("K1", "LFPO", "QTOKR1A")));
    QVERIFY(importFile(aptFile));
    QCOMPARE(countWhere(w.settings->dbROUTE, QStringLiteral("SIDSTAR"), QStringLiteral("sapt"), QStringLiteral("LFPO")),
             0);
    QCOMPARE(countWhere(w.settings->dbROUTE, QStringLiteral("SIDSTAR"), QStringLiteral("sapt"), QStringLiteral("LFPB")),
             1);
}

// Classes with Q_OBJECT are defined in this source file and not in a header, so the generated moc
// code has to be included after them.
QTEST_MAIN(TestMapEdit)
#include "tst_mapedit.moc"
