#include <QtTest>

#include <cerrno>
#include <cstring>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

#include "cdialoglatlon.h"
#include "cdialognav.h"
#include "cdialogwpt.h"
#include "ciodatabase.h"
#include "csvfixture.h"
#include "cnavglobalvar.h"
#include "exportfolder.h"
#include "filesizelimit.h"
#include "fixturedb.h"
#include "modaldialog.h"
#include "simtree.h"
#include "sqlmgr.h"

namespace {

// Looks a widget up by its object name and type, at any depth below the parent. A wrong name or
// type gives null, and the callers here dereference the result at once, so the warning printed
// first is what tells which name was missing.
template <class T> T *child(QObject *parent, const char *name)
{
    T *c = parent->findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning() << "no child" << name;
    return c;
}

QString lineText(QObject *parent, const char *name)
{
    return child<QLineEdit>(parent, name)->text();
}

// Asks for the common base QAbstractButton, so the same call serves radio buttons and check boxes;
// findChild also accepts subclasses of the type it is given.
bool isChecked(QObject *parent, const char *name)
{
    return child<QAbstractButton>(parent, name)->isChecked();
}

// Shows a widget in an active window so that focus-guarded slots act.
bool activate(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    // Activation is answered by the window system some time after the request, so the result is
    // waited for. A test that goes on without it could set a focus that hasFocus() does not yet
    // confirm.
    return QTest::qWaitForWindowActive(w);
}

// Every column of the rows of a table selected by a column, as texts.
QList<QStringList> rowsWhere(const QString &connection, const QString &table, const QString &column,
                             const QString &value)
{
    // The cells keep the column order of the table, which lets callers compare a row by index, for
    // example index 3 for the name in both WPT and NAV.
    QList<QStringList> rows;
    QSqlQuery q(QSqlDatabase::database(connection));
    // Table and column names cannot be bound in SQL and are put into the text, while the value is
    // bound and needs no quoting.
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, column));
    q.addBindValue(value);
    // A failed query only warns and leaves the list empty, so the row count or cell comparison in
    // the caller is what fails the test.
    if (!q.exec())
        qWarning() << q.lastError().text();
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        rows << row;
    }
    return rows;
}

// A fixture row as the texts rowsWhere reads back, every digit kept.
QStringList rowTexts(FixtureDb::Kind kind, const QString &table, const QVariantMap &row)
{
    // Built from the same row map that was inserted. Tests overwrite single entries by index
    // before comparing, so the order must be that of SELECT * in rowsWhere.
    QStringList texts;
    for (const QVariant &v : FixtureDb::rowValues(kind, table, row))
        texts << v.toString();
    return texts;
}

// Joins the helper's complaints into one text, since QVERIFY2 takes a single message. Tests check
// this before looking at seen(), so a box that went wrong is named before an index into the list
// is used.
QString problems(const ModalDialogHelper &dialogs)
{
    return dialogs.problems().join(QLatin1Char('\n'));
}

// A simulator tree whose databases are open on the settings singleton's
// connections, with three countries.
struct Env
{
    // Destroyed only after the body of ~Env has run, so the connections are removed and the
    // working directory is left before the tree itself goes.
    SimTree tree;
    // Taken when the Env is constructed, before start() moves the process into the tree; the
    // destructor goes back here.
    QString startDir = QDir::currentPath();
    CNavGlobalVar *settings = nullptr;

    // Reports failure as a bool because QVERIFY can only return from a void function; the tests
    // wrap the call instead. Nothing else of Env may be used before this has succeeded, since
    // settings is null until then.
    bool start()
    {
        // The working directory has to be the tree's before the singleton is asked for and
        // initialised below.
        if (!tree.isValid() || !QDir::setCurrent(tree.workingDir()))
            return false;
        settings = CNavGlobalVar::instance();
        // The connection names dbGEN and dbWPT are read only after this call, by the line below
        // and by gen() and wpt().
        settings->init(tree.simDir());
        QSqlDatabase gen = QSqlDatabase::database(settings->dbGEN);
        // The editors fill their country box from these rows, so they must exist before a dialog
        // is built. FR is the entry a new waypoint or navaid starts with, and a code outside the
        // three, such as XX or ZZ, serves as a country that is not listed.
        for (const char *c : {"FR", "GB", "IT"}) {
            if (!FixtureDb::insertRow(gen, QStringLiteral("CTY"),
                                      {{QStringLiteral("cuid"), QLatin1String(c)},
                                       {QStringLiteral("cnam"), QLatin1String(c)}}))
                return false;
        }
        return true;
    }
    // Releases the settings first, then restores the directory, then removes the connections by
    // name. Qt wants no query or database handle alive on a connection that is removed, which
    // holds as long as the dialogs, queries and PreciseRow objects of a test are declared after
    // its Env.
    ~Env()
    {
        CNavGlobalVar::release();
        QDir::setCurrent(startDir);
        for (const QString &name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
    }
    // Fetched by name on each call rather than kept as a member, so that Env itself holds no
    // handle when its destructor removes the connections.
    QSqlDatabase gen() const { return QSqlDatabase::database(settings->dbGEN); }
    QSqlDatabase wpt() const { return QSqlDatabase::database(settings->dbWPT); }
};

// A waypoint row for tests that load and save. The distinct values fill the columns a test does
// not care about, so a column that is lost or swapped on the way shows up; the ones overwritten
// here are those the tests assert by value.
QVariantMap wptRow(const QString &ukey, int wtyp, int wuse)
{
    QVariantMap row = FixtureDb::distinctRow(QStringLiteral("WPT"), 1);
    row[QStringLiteral("ukey")] = ukey;
    row[QStringLiteral("wloc")] = 78;
    row[QStringLiteral("wtyp")] = wtyp;
    row[QStringLiteral("wuse")] = wuse;
    row[QStringLiteral("ctry")] = QStringLiteral("GB");
    row[QStringLiteral("iden")] = QStringLiteral("IDENTLONG");
    row[QStringLiteral("name")] = QStringLiteral("NAME1");
    // Positions that need every digit of a double.
    row[QStringLiteral("wlat")] = 177000.12345678912;
    // Stored as a full-circle value: 1292400.9876543211 - 1296000 = -3599.0123 arc seconds,
    // divided by 3600 gives the -0.99973 that the marker script is expected to show. The latitude
    // gives 49.16670 in the same way.
    row[QStringLiteral("wlon")] = 1292400.9876543211;
    return row;
}

// The navaid counterpart of wptRow. Its country is FR and its identifier QTA, so that the key
// FR1QTA1 used by the tests fits the rule that country, type digit, identifier and number make up
// the key.
QVariantMap navRow(const QString &ukey, int ntyp, int nuse)
{
    QVariantMap row = FixtureDb::distinctRow(QStringLiteral("NAV"), 1);
    row[QStringLiteral("ukey")] = ukey;
    row[QStringLiteral("ntyp")] = ntyp;
    row[QStringLiteral("nuse")] = nuse;
    row[QStringLiteral("ctry")] = QStringLiteral("FR");
    row[QStringLiteral("iden")] = QStringLiteral("QTA");
    row[QStringLiteral("name")] = QStringLiteral("QTALPHA");
    // Lies in the range accepted for a VOR. A test that loads an NDB has to overwrite it, or OK
    // would refuse the frequency.
    row[QStringLiteral("nfrq")] = 113.35;
    row[QStringLiteral("nlat")] = 177000.9876543211;
    // West of Greenwich as a full-circle value: 1288800.1234567892 - 1296000 = -7199.8765, which
    // is -1.99997 degrees in the marker.
    row[QStringLiteral("nlon")] = 1288800.1234567892;
    return row;
}

// The query the main window hands an editor: standing on the row.
QSqlQuery lookupWpt(Env &env, const QString &key)
{
    QSqlQuery q(env.wpt());
    env.settings->sqlMgr->selectWPT(key, true, q);
    // A query that has just run stands before its first record, where no column can be read. The
    // key must exist, or the editor would be handed a query without a current row.
    q.first();
    return q;
}

// Same as lookupWpt for navaids, which live in the GEN database, so the query is made on that
// connection.
QSqlQuery lookupNav(Env &env, const QString &key)
{
    QSqlQuery q(env.gen());
    env.settings->sqlMgr->selectNAV(key, true, q);
    q.first();
    return q;
}

// A cell as a round trip must keep it: the value's type and every digit.
QString cellText(const QVariant &v)
{
    // With the type in front, an integer that came back as text is seen as a change: the number 5
    // and the text "5" would otherwise print alike.
    const QString type = QString::fromLatin1(v.typeName());
    // Seventeen significant digits tell any two doubles apart; the default text form of a double
    // could hide a loss in the last places.
    if (v.type() == QVariant::Double)
        return type + QLatin1Char(':') + QString::number(v.toDouble(), 'g', 17);
    return type + QLatin1Char(':') + v.toString();
}

// Every cell of the row under a key, with the column names.
QList<QPair<QString, QString>> rowCells(const QSqlDatabase &db, const QString &table, const QString &key)
{
    // Stays empty when the key is not found, so a comparison with a row read earlier fails on the
    // size before any cell is looked at.
    QList<QPair<QString, QString>> cells;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE ukey = ?").arg(table));
    q.addBindValue(key);
    if (!q.exec())
        qWarning() << q.lastError().text();
    // Reads one row only. Whether there are further rows is checked separately with rowCount.
    if (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            cells << qMakePair(q.record().fieldName(i), cellText(q.value(i)));
    }
    return cells;
}

int rowCount(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    // Minus one stands for a query that failed, so it cannot be mistaken for the zero of an empty
    // table.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Rows in which every column holds a precise value of its own.
QVariantMap preciseWpt(const QString &ctry)
{
    // The values have more digits than the form displays, and the identifier has exactly the ten
    // characters its field allows. The key ends in FR whatever country is passed, so with GB or XX
    // a load that applied the country rule by itself would alter the key and be noticed.
    return {{"tile", 234567},         {"iden", "VERSAILLES"},     {"ukey", "VERSAFR"},
            {"name", "VERSAILLES CHATEAU"}, {"ctry", ctry},       {"stat", "IDF"},
            {"wloc", 79},             {"wtyp", 6},                {"wuse", 5},
            {"wlat", -123456.789},    {"wlon", 1234567.891234},   {"walt", 1234567},
            {"wmag", -1.2345678},     {"wbrg", 175.151875},       {"wdis", 12.3456789012},
            {"wnav", "FR1ABC1"}};
}

QVariantMap preciseNav(int ntyp, double nfrq, const QString &ctry)
{
    // Type, frequency and country are parameters because the accepted frequency depends on the
    // type. The key QTRT1 does not follow the key rule for the identifier QRT, so a key rebuilt
    // during load or save would show as a changed row.
    return {{"tile", 123457},         {"ukey", "QTRT1"},          {"iden", "QRT"},
            {"name", "QTROUNDTRIP"},  {"nfrq", nfrq},             {"nmdv", -1.23456789012},
            {"nsvr", 2.718281828459045}, {"ctry", ctry},          {"stat", "ST"},
            {"ntyp", ntyp},           {"ncls", 1234567},          {"nuse", 2},
            {"nlat", 175151.875},     {"nlon", 1234567.891234},   {"nalt", 12345},
            {"npow", 1234567.5},      {"nrgn", 987.654321}};
}

// Where the precise row of an editor's table lives.
struct PreciseRow
{
    QString table;
    QString key;
    // A handle on one of Env's connections. An object of this type must be gone before Env removes
    // them, which declaring it after the Env ensures.
    QSqlDatabase db;
};

PreciseRow preciseRow(Env &env, bool navaid)
{
    // The keys repeat the ukey values of preciseNav and preciseWpt and must be changed together
    // with them. Tests that insert no precise row still use the result for its table and
    // connection.
    if (navaid)
        return {QStringLiteral("NAV"), QStringLiteral("QTRT1"), env.gen()};
    return {QStringLiteral("WPT"), QStringLiteral("VERSAFR"), env.wpt()};
}

// An editor opened on the row under key, or, with an empty key, a new one.
std::unique_ptr<QDialog> editor(Env &env, bool navaid, const QString &key = QString())
{
    // A new editor starts at 177000 by 1288800 arc seconds, about 49.17 north and 2 west. No
    // parent is given, so the returned pointer is the sole owner. With a key, the row must have
    // been inserted before.
    if (key.isEmpty()) {
        if (navaid)
            return std::unique_ptr<QDialog>(new CDialogNav(177000, 1288800, nullptr));
        return std::unique_ptr<QDialog>(new CDialogWpt(177000, 1288800, nullptr));
    }
    if (navaid)
        return std::unique_ptr<QDialog>(new CDialogNav(lookupNav(env, key), nullptr));
    return std::unique_ptr<QDialog>(new CDialogWpt(lookupWpt(env, key), nullptr));
}

// A press on a position field, answered by the position dialog with a new
// latitude and the longitude it was given.
void pickLatitude(QDialog *editor, double latArcsec)
{
    ModalDialogHelper dialogs;
    // Queued before the event is sent, because the filter runs the position dialog and returns
    // only once it is closed.
    dialogs.answerWith([latArcsec](QWidget *w) {
        auto *position = qobject_cast<CDialogLatLon *>(w);
        // A failure here leaves the lambda, not the test, and the position dialog is then not
        // accepted by this answer.
        QVERIFY(position);
        // Passing back the longitude the dialog received keeps its unrounded value, so that the
        // latitude is the one coordinate that moves.
        position->setLatLon(latArcsec, position->m_lon);
        position->accept();
    }, QStringLiteral("CDialogLatLon"));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // QDialog declares eventFilter protected, while in QObject it is public and virtual. Going
    // through the base class reaches the editor's own override without knowing which of the two
    // editors it is.
    static_cast<QObject *>(editor)->eventFilter(editor->findChild<QLineEdit *>(QStringLiteral("sbLat")), &press);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join(QLatin1Char('\n'))));
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void latLonShowsPosition_data();
    void latLonShowsPosition();
    void latLonEdits_data();
    void latLonEdits();
    void latLonHemisphereChange();
    void latLonIgnoresUnfocusedChanges();
    void latLonFormAndResult();

    void wptNewDefaults();
    void wptNameRule_data();
    void wptNameRule();
    void wptCountryRule();
    void wptLoadedCodesWrittenBack_data();
    void wptLoadedCodesWrittenBack();
    void wptLoadKeepsStoredKey();
    void wptNewWrittenWithExport();
    void wptMarkerEscapesAndFoldsLongitude();
    void wptExportRefusesKeptSeparator();
    void wptExportMakesDataFolder();
    void editorRecordWriteFails_data();
    void editorRecordWriteFails();
    void recordsOfOneNameKept();
    void wptPositionDialog();
    void wptNewKeyTaken_data();
    void wptNewKeyTaken();
    void wptCancelWritesNothing();

    void navNewDefaults();
    void navFrequencyCheck_data();
    void navFrequencyCheck();
    void navKeyRule_data();
    void navKeyRule();
    void navKeyFollowsCountryAndType();
    void navLoadedCodes_data();
    void navLoadedCodes();
    void navEditKeepsKey();
    void navNewWrittenWithExport();
    void navNewAlwaysHasKey();
    void navNdbMarkerAndFormats();
    void navPositionDialogConsumesPress();
    void navButtonsIndependent();
    void enterDoesNotPressOk();

    void roundTrip_data();
    void roundTrip();
    void nullCellsStayNull_data();
    void nullCellsStayNull();
    void badInputRefused_data();
    void badInputRefused();
    void rowWriteFailureKeepsDialogOpen_data();
    void rowWriteFailureKeepsDialogOpen();
    void recordWriteFailureReported_data();
    void recordWriteFailureReported();
};

// Position-entry dialog.

void TestDialogs::latLonShowsPosition_data()
{
    // The columns hold what each group of widgets shows for one position: arc seconds as text,
    // decimal degrees, and hemisphere with degrees, minutes and seconds joined into one text.
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<QString>("edLat");
    QTest::addColumn<QString>("edLat2");
    QTest::addColumn<QString>("latDms");
    QTest::addColumn<QString>("edLon");
    QTest::addColumn<QString>("edLon2");
    QTest::addColumn<QString>("lonDms");

    // 8280 / 3600 is 2.3, which a double holds slightly too small: the fraction times 60 comes to
    // 17.999..., so the minutes are 17 and the remainder is displayed as 60.00 seconds. Rounding
    // before the split would give 18 and 0.00.
    QTest::newRow("north east, no rounding before the split")
        << 175320.0 << 8280.0 << "175320.00" << "48.70000°" << "N 48 42 0.00" << "8280.00" << "2.30000°"
        << "E 2 17 60.00";
    // Only a value above zero reads as N or E, so zero falls to the other side in both boxes.
    QTest::newRow("zero is south and west") << 0.0 << 0.0 << "0.00" << "0.00000°" << "S 0 0 0.00" << "0.00"
                                            << "0.00000°" << "W 0 0 0.00";
    // The parts come from the absolute value: 120000.5 - 33 * 3600 = 1200.5, which is 20 minutes
    // and 0.50 seconds, while the sign goes into the hemisphere box.
    QTest::newRow("south, negative west") << -120000.5 << -3600.0 << "-120000.50" << "-33.33347°"
                                          << "S 33 20 0.50" << "-3600.00" << "-1.00000°" << "W 1 0 0.00";
    // More than half a turn counts as west: 1292400 - 1296000 = -3600, one degree. The arc second
    // field still shows the number as it was given.
    QTest::newRow("west stored above 648000") << 175320.0 << 1292400.0 << "175320.00" << "48.70000°"
                                              << "N 48 42 0.00" << "1292400.00" << "-1.00000°" << "W 1 0 0.00";
    // The degree box for latitude ends at 80, so it clamps 85 while the decimal text shows the
    // true value. Exactly 648000 is not beyond half a turn and stays east.
    QTest::newRow("beyond 80 degrees, antimeridian") << 306000.0 << 648000.0 << "306000.00" << "85.00000°"
                                                     << "N 80 0 0.00" << "648000.00" << "180.00000°"
                                                     << "E 180 0 0.00";
}

void TestDialogs::latLonShowsPosition()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    CDialogLatLon dlg(nullptr);
    dlg.setLatLon(lat, lon);

    // Reads the four widgets of one coordinate into a single text, with the seconds at two
    // decimals, so that a whole angle is compared in one step.
    auto dms = [&](const char *hemi, const char *deg, const char *min, const char *sec) {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(child<QComboBox>(&dlg, hemi)->currentText())
            .arg(child<QSpinBox>(&dlg, deg)->value())
            .arg(child<QSpinBox>(&dlg, min)->value())
            .arg(child<QDoubleSpinBox>(&dlg, sec)->value(), 0, 'f', 2);
    };
    QTEST(lineText(&dlg, "edLat"), "edLat");
    QTEST(lineText(&dlg, "edLat_2"), "edLat2");
    QTEST(dms("cbNS", "sbLatDeg", "sbLatMin", "sbLatSec"), "latDms");
    QTEST(lineText(&dlg, "edLon"), "edLon");
    QTEST(lineText(&dlg, "edLon_2"), "edLon2");
    QTEST(dms("cbEW", "sbLonDeg", "sbLonMin", "sbLonSec"), "lonDms");
    // The position is kept as given, not as the widgets show it.
    QCOMPARE(dlg.m_lat, lat);
    // Exact values matter here because the editors take the result from these members, so rounding
    // to the displayed decimals would move a position that was merely looked at.
    QCOMPARE(dlg.m_lon, lon);
}

// Each row sets hemisphere, degrees, minutes and seconds and names the arc seconds that must
// result. In the hemisphere column 0 is N or E and 1 is S or W, the index in the combo box.
void TestDialogs::latLonEdits_data()
{
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<int>("hemisphere");
    QTest::addColumn<int>("deg");
    QTest::addColumn<int>("min");
    QTest::addColumn<double>("sec");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("degreesText");

    QTest::newRow("south latitude") << true << 1 << 10 << 0 << 0.0 << -36000.0 << "-10.00000°";
    // 48 * 3600 + 42 * 60 + 30.5 = 175350.5, and divided by 3600 that is 48.70847.
    QTest::newRow("north latitude") << true << 0 << 48 << 42 << 30.5 << 175350.5 << "48.70847°";
    // Sixty is a legal entry in the seconds box and simply adds up: 36000 + 300 + 60 = 36360, the
    // same as 10 degrees 6 minutes.
    QTest::newRow("sixty seconds") << true << 0 << 10 << 5 << 60.0 << 36360.0 << "10.10000°";
    // West is stored as the rest of the circle, 1296000 - 36000 = 1260000, whereas south is stored
    // as a negative number.
    QTest::newRow("west longitude") << false << 1 << 10 << 0 << 0.0 << 1260000.0 << "-10.00000°";
    QTest::newRow("east longitude") << false << 0 << 2 << 17 << 60.0 << 8280.0 << "2.30000°";
    QTest::newRow("west zero is a full turn") << false << 1 << 0 << 0 << 0.0 << 1296000.0 << "0.00000°";
    // 180 * 3600 + 30 * 60 = 649800 exceeds half a turn, and the expected value is 1296000 -
    // 649800 = 646200. The west row below is its mirror image and ends at 649800; in both the
    // hemisphere shown stays the one chosen.
    QTest::newRow("east beyond 180 folds back") << false << 0 << 180 << 30 << 0.0 << 646200.0 << "179.50000°";
    QTest::newRow("west beyond 180 folds back") << false << 1 << 180 << 30 << 0.0 << 649800.0
                                                << "-179.50000°";
}

void TestDialogs::latLonEdits()
{
    QFETCH(bool, latitude);
    QFETCH(int, hemisphere);
    QFETCH(int, deg);
    QFETCH(int, min);
    QFETCH(double, sec);
    QFETCH(double, stored);
    QFETCH(QString, degreesText);

    CDialogLatLon dlg(nullptr);
    // 3661 is 1 degree, 1 minute and 1 second, so no box starts at zero, and the coordinate that
    // is not edited has a value worth checking at the end.
    dlg.setLatLon(3661, 3661);
    QVERIFY(activate(&dlg));
    const char *prefix = latitude ? "sbLat" : "sbLon";
    auto *hemi = child<QComboBox>(&dlg, latitude ? "cbNS" : "cbEW");
    auto *sbDeg = child<QSpinBox>(&dlg, qPrintable(QString::fromLatin1(prefix) + "Deg"));
    auto *sbMin = child<QSpinBox>(&dlg, qPrintable(QString::fromLatin1(prefix) + "Min"));
    auto *sbSec = child<QDoubleSpinBox>(&dlg, qPrintable(QString::fromLatin1(prefix) + "Sec"));

    // Set without focus (nothing is computed), then edit the seconds with focus.
    hemi->setCurrentIndex(hemisphere);
    sbDeg->setValue(deg);
    sbMin->setValue(min);
    // A spin box emits no change signal when it is set to the value it already has. The seconds
    // are therefore parked on another value first: 1 when the target is 0, otherwise 0.
    sbSec->setValue(sec == 0 ? 1 : 0);
    sbSec->setFocus();
    // Without focus the edit below would be ignored and the test would fail with a misleading
    // value.
    QVERIFY(sbSec->hasFocus());
    sbSec->setValue(sec);

    QCOMPARE(latitude ? dlg.m_lat : dlg.m_lon, stored);
    QCOMPARE(lineText(&dlg, latitude ? "edLat" : "edLon"), QString::number(stored, 'f', 2));
    QCOMPARE(lineText(&dlg, latitude ? "edLat_2" : "edLon_2"), degreesText);
    // Editing one coordinate must leave the other at its starting value.
    QCOMPARE(latitude ? dlg.m_lon : dlg.m_lat, 3661.0);
}

void TestDialogs::latLonHemisphereChange()
{
    CDialogLatLon dlg(nullptr);
    // Ten degrees south and one degree east, so each hemisphere box has a side to switch away from
    // and back to.
    dlg.setLatLon(-36000, 3600);
    QVERIFY(activate(&dlg));
    auto *ns = child<QComboBox>(&dlg, "cbNS");
    auto *ew = child<QComboBox>(&dlg, "cbEW");

    ew->setFocus();
    ew->setCurrentIndex(1);
    // One degree west is 1296000 - 3600; switching back has to return to exactly 3600, so the two
    // conversions must undo each other.
    QCOMPARE(dlg.m_lon, 1292400.0);
    ew->setCurrentIndex(0);
    QCOMPARE(dlg.m_lon, 3600.0);

    ns->setFocus();
    ns->setCurrentIndex(0);
    QCOMPARE(dlg.m_lat, 36000.0);
    ns->setCurrentIndex(1);
    QCOMPARE(dlg.m_lat, -36000.0);

    // A typed number counts once the hemisphere changes, signed by it.
    child<QLineEdit>(&dlg, "edLat")->setText(QStringLiteral("7200"));
    // Typing into the arc second field alone does not move the position, which still has the value
    // from before.
    QCOMPARE(dlg.m_lat, -36000.0);
    ns->setCurrentIndex(0);
    QCOMPARE(dlg.m_lat, 7200.0);
    child<QLineEdit>(&dlg, "edLat")->setText(QStringLiteral("abc"));
    ns->setCurrentIndex(1);
    // Text that is no number counts as 0, and zero stays zero under either sign.
    QCOMPARE(dlg.m_lat, 0.0);
}

void TestDialogs::latLonIgnoresUnfocusedChanges()
{
    CDialogLatLon dlg(nullptr);
    dlg.setLatLon(175320, 8280);
    QVERIFY(activate(&dlg));
    // Focus rests on a field that none of the following changes belongs to. Programmatic changes
    // like these also happen when the dialog fills its own boxes, and must not feed back into the
    // position.
    child<QLineEdit>(&dlg, "edLat")->setFocus();
    child<QSpinBox>(&dlg, "sbLatDeg")->setValue(10);
    child<QSpinBox>(&dlg, "sbLonMin")->setValue(3);
    child<QComboBox>(&dlg, "cbEW")->setCurrentIndex(1);
    QCOMPARE(dlg.m_lat, 175320.0);
    QCOMPARE(dlg.m_lon, 8280.0);
    QCOMPARE(lineText(&dlg, "edLat"), QStringLiteral("175320.00"));
}

void TestDialogs::latLonFormAndResult()
{
    {
        CDialogLatLon dlg(nullptr);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Lat/Lon"));
        QCOMPARE(dlg.size(), QSize(295, 290));
        // This limit is why a latitude of 85 degrees appears as 80 in the degree box of the first
        // test.
        QCOMPARE(child<QSpinBox>(&dlg, "sbLatDeg")->maximum(), 80);
        QCOMPARE(child<QSpinBox>(&dlg, "sbLonDeg")->maximum(), 180);
        QCOMPARE(child<QSpinBox>(&dlg, "sbLatMin")->maximum(), 59);
        QCOMPARE(child<QDoubleSpinBox>(&dlg, "sbLonSec")->maximum(), 60.0);
        QCOMPARE(child<QDoubleSpinBox>(&dlg, "sbLatSec")->width(), 60);
        QCOMPARE(child<QComboBox>(&dlg, "cbNS")->itemText(1), QStringLiteral("S"));
        QCOMPARE(child<QComboBox>(&dlg, "cbEW")->itemText(1), QStringLiteral("W"));
    }
    // Runs the dialog modally once for each button. The answer is queued before exec(), which
    // blocks until the helper has clicked, and the dialog is recognised by its class name.
    for (const bool ok : {true, false}) {
        CDialogLatLon dlg(nullptr);
        dlg.setLatLon(1, 2);
        ModalDialogHelper dialogs;
        dialogs.answerWith([ok](QWidget *w) {
            auto *box = w->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        }, QStringLiteral("CDialogLatLon"));
        QCOMPARE(dlg.exec(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    }
}

// Waypoint editor.

void TestDialogs::wptNewDefaults()
{
    Env env;
    QVERIFY(env.start());
    CDialogWpt dlg(175320, 8280, nullptr);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("WAYPOINT"));
    QCOMPARE(lineText(&dlg, "sbLat"), QStringLiteral("175320.00"));
    QCOMPARE(lineText(&dlg, "sbLon"), QStringLiteral("8280.00"));
    // The tile number is never typed; it is derived from the position, here and again after each
    // move.
    QCOMPARE(lineText(&dlg, "leTile"), QString::number(env.settings->globeTileKey(175320, 8280)));
    QCOMPARE(lineText(&dlg, "leName"), QString());
    QCOMPARE(lineText(&dlg, "leIden"), QString());
    QCOMPARE(child<QComboBox>(&dlg, "cbCtry")->currentText(), QStringLiteral("FR"));
    QCOMPARE(child<QComboBox>(&dlg, "cbCtry")->count(), 3);
    // The key of a new waypoint starts as the bare country code, because there is no name yet to
    // put in front of it.
    QCOMPARE(lineText(&dlg, "leUkey"), QStringLiteral("FR"));
    QVERIFY(isChecked(&dlg, "rbUnNamed"));
    QVERIFY(isChecked(&dlg, "rbHigh"));
    QCOMPARE(child<QRadioButton>(&dlg, "rbUnNamed")->text(), QStringLiteral(" 1 UNAMED"));
    // The identifier takes the column's width.
    QCOMPARE(child<QLineEdit>(&dlg, "leIden")->maxLength(), 10);
    QCOMPARE(child<QLineEdit>(&dlg, "leUkey")->maxLength(), 10);
    QCOMPARE(child<QLineEdit>(&dlg, "leName")->maxLength(), 26);
    QVERIFY(child<QLineEdit>(&dlg, "sbLat")->isReadOnly());
    QVERIFY(child<QLineEdit>(&dlg, "leTile")->isReadOnly());
    QVERIFY(isChecked(&dlg, "cbUpdateDB"));
    // Checked and disabled together: the user can see that the database will be written but cannot
    // switch it off. The CSV export is the optional part.
    QVERIFY(!child<QCheckBox>(&dlg, "cbUpdateDB")->isEnabled());
    QVERIFY(!isChecked(&dlg, "cbSaveCSV"));
    // The button box holds no standard buttons of its own, so the tests press pbOK and pbCancel
    // instead.
    QVERIFY(child<QDialogButtonBox>(&dlg, "buttonBox")->buttons().isEmpty());
    // A push button in a dialog is auto-default unless told otherwise and would then react to
    // Enter typed in a field; enterDoesNotPressOk depends on this.
    QVERIFY(!child<QPushButton>(&dlg, "pbOK")->autoDefault());
    QVERIFY(!child<QPushButton>(&dlg, "pbOK")->isDefault());
    // The marker script is filled by a successful save, and an empty one is how the other tests
    // recognise that nothing was saved.
    QVERIFY(dlg.m_script.isEmpty());
}

// The name is put in capitals, its first four characters become the identifier, and its first five
// followed by the country code become the key.
void TestDialogs::wptNameRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("iden");
    QTest::addColumn<QString>("ukey");
    QTest::newRow("short") << "ab" << "AB" << "AB" << "ABFR";
    QTest::newRow("longer") << "Abcdefg" << "ABCDEFG" << "ABCD" << "ABCDEFR";
    // Spaces and digits take up places like letters do: of "A 1B2C" the first four characters are
    // "A 1B" and the first five "A 1B2".
    QTest::newRow("spaces and digits count") << "a 1b2c" << "A 1B2C" << "A 1B" << "A 1B2FR";
    // The field stops at 26 of the 30 characters typed, and identifier and key are cut from what
    // it kept.
    QTest::newRow("form limit") << QString(30, QLatin1Char('x')) << QString(26, QLatin1Char('X')) << "XXXX"
                                << "XXXXXFR";
}

void TestDialogs::wptNameRule()
{
    QFETCH(QString, typed);
    Env env;
    QVERIFY(env.start());
    CDialogWpt dlg(0, 0, nullptr);
    QVERIFY(activate(&dlg));
    auto *name = child<QLineEdit>(&dlg, "leName");
    name->setFocus();
    // Typed key by key so that the rule runs on partial names too; after the last key the results
    // must fit the whole name, not an earlier state.
    QTest::keyClicks(name, typed);
    QTEST(name->text(), "name");
    QTEST(lineText(&dlg, "leIden"), "iden");
    QTEST(lineText(&dlg, "leUkey"), "ukey");
}

void TestDialogs::wptCountryRule()
{
    Env env;
    QVERIFY(env.start());
    CDialogWpt dlg(0, 0, nullptr);
    auto *key = child<QLineEdit>(&dlg, "leUkey");
    auto *ctry = child<QComboBox>(&dlg, "cbCtry");
    // Set from outside instead of typed, so the key starts from a known value and the country box
    // alone changes it.
    key->setText(QStringLiteral("ABCDEFR"));
    ctry->setCurrentIndex(ctry->findText(QStringLiteral("GB")));
    // The last two characters are taken to be the old country code and are exchanged: ABCDE stays
    // and GB follows.
    QCOMPARE(key->text(), QStringLiteral("ABCDEGB"));
    key->clear();
    ctry->setCurrentIndex(ctry->findText(QStringLiteral("IT")));
    // An empty key has nothing to cut off, so it becomes the new code alone.
    QCOMPARE(key->text(), QStringLiteral("IT"));
    key->setText(QStringLiteral("A"));
    ctry->setCurrentIndex(-1);
    // With index -1 no country is selected and nothing is appended, and a key of one character is
    // used up entirely when two are dropped from its end.
    QCOMPARE(key->text(), QString());
}

// Pairs a stored type and usage with the buttons that must be checked, the codes that must be
// written back and what the marker shows for them. The word goes in brackets after the name in the
// marker text.
void TestDialogs::wptLoadedCodesWrittenBack_data()
{
    QTest::addColumn<int>("wtyp");
    QTest::addColumn<int>("wuse");
    QTest::addColumn<QString>("typeButton");
    QTest::addColumn<QString>("useButton");
    QTest::addColumn<int>("writtenTyp");
    QTest::addColumn<int>("writtenUse");
    // Kept apart from writtenUse because the marker follows the checked button: an unknown usage 9
    // goes back to the database as 9, while the marker gets the 1 of the default button.
    QTest::addColumn<int>("markerUse");
    QTest::addColumn<QString>("word");

    QTest::newRow("1/1") << 1 << 1 << "rbUnNamed" << "rbHigh" << 1 << 1 << 1 << "High";
    QTest::newRow("4/2") << 4 << 2 << "rbNDB" << "rbLow" << 4 << 2 << 2 << "Low";
    QTest::newRow("6/3") << 6 << 3 << "rbNamed" << "rbBoth" << 6 << 3 << 3 << "High/Low";
    QTest::newRow("usage 4 is terminal") << 9 << 4 << "rbOffRoute" << "rbTerm" << 9 << 4 << 4 << "Terminal";
    QTest::newRow("usage 5 is rnav") << 12 << 5 << "rbRNAV" << "rbRnav" << 12 << 5 << 5 << "RNAV";
    // The type is looked at before the usage, so type 10 gives VFR although the usage button says
    // Low.
    QTest::newRow("vfr type wins the word") << 10 << 2 << "rbVFR" << "rbLow" << 10 << 2 << 2 << "VFR";
    QTest::newRow("vfr usage has no word") << 1 << 6 << "rbUnNamed" << "rbVFR_2" << 1 << 6 << 6 << "";
    // The form shows its defaults, but codes the user did not touch are kept.
    QTest::newRow("unknown codes shown as the defaults") << 7 << 9 << "rbUnNamed" << "rbHigh" << 7 << 9 << 1
                                                         << "High";
}

void TestDialogs::wptLoadedCodesWrittenBack()
{
    QFETCH(int, wtyp);
    QFETCH(int, wuse);
    QFETCH(QString, typeButton);
    QFETCH(QString, useButton);
    QFETCH(int, writtenTyp);
    QFETCH(int, writtenUse);
    QFETCH(int, markerUse);
    QFETCH(QString, word);

    Env env;
    QVERIFY(env.start());
    // The key ends in GB like the country of the row, so that loading it leaves key and country in
    // agreement.
    const QVariantMap row = wptRow(QStringLiteral("KEYGB"), wtyp, wuse);
    QVERIFY(FixtureDb::insertRow(env.wpt(), QStringLiteral("WPT"), row));
    CDialogWpt dlg(lookupWpt(env, QStringLiteral("KEYGB")), nullptr);
    QVERIFY(isChecked(&dlg, qPrintable(typeButton)));
    QVERIFY(isChecked(&dlg, qPrintable(useButton)));
    // The stored identifier, tile and position are shown as stored.
    QCOMPARE(lineText(&dlg, "leIden"), QStringLiteral("IDENTLONG"));
    QCOMPARE(lineText(&dlg, "leTile"), row.value("tile").toString());
    QCOMPARE(lineText(&dlg, "sbLat"), row.value("wlat").toString());
    QCOMPARE(child<QComboBox>(&dlg, "cbCtry")->currentText(), QStringLiteral("GB"));

    ModalDialogHelper dialogs;
    // Matches on a fragment of the message; the full wording is compared afterwards from what the
    // helper has seen.
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
    // Does not return before the confirmation has been answered, so the row and the dialog's
    // result can be checked right below.
    child<QPushButton>(&dlg, "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Nouveau WAYPOINT"));
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("NAME1 a été modifié/ajouté à la base WPT.db"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    const QList<QStringList> rows = rowsWhere(env.settings->dbWPT, QStringLiteral("WPT"), QStringLiteral("ukey"),
                                              QStringLiteral("KEYGB"));
    QCOMPARE(rows.size(), 1);
    // Every column comes back as it was but the codes written.
    QStringList expected = rowTexts(FixtureDb::WPT, QStringLiteral("WPT"), row);
    // Positions 7 and 8 are wtyp and wuse in the column order of WPT. The other columns, including
    // those the form has no widget for, are compared with the values inserted.
    expected[7] = QString::number(writtenTyp);
    expected[8] = QString::number(writtenUse);
    QCOMPARE(rows.first(), expected);
    QVERIFY2(dlg.m_script.contains(QStringLiteral("<br/>NAME1 (%1)<br/>").arg(word)), qPrintable(dlg.m_script));
    QVERIFY(dlg.m_script.startsWith(QStringLiteral("addWPTMarker2(new google.maps.LatLng(49.16670,-0.99973),"
                                                   "\"NAME1-KEYGB\",%1,")
                                        .arg(markerUse)));
}

void TestDialogs::wptLoadKeepsStoredKey()
{
    Env env;
    QVERIFY(env.start());
    // wptRow sets the country to GB, so this key ends in something other than its country code.
    QVariantMap row = wptRow(QStringLiteral("KEYXX"), 1, 1);
    QVERIFY(FixtureDb::insertRow(env.wpt(), QStringLiteral("WPT"), row));
    row = wptRow(QStringLiteral("ABCZZ"), 1, 1);
    row[QStringLiteral("ctry")] = QStringLiteral("ZZ");
    QVERIFY(FixtureDb::insertRow(env.wpt(), QStringLiteral("WPT"), row));

    // The country rule is the user's: a stored key that does not end with its
    // country code, or whose country is not listed, is shown unchanged.
    CDialogWpt other(lookupWpt(env, QStringLiteral("KEYXX")), nullptr);
    QCOMPARE(lineText(&other, "leUkey"), QStringLiteral("KEYXX"));
    CDialogWpt missing(lookupWpt(env, QStringLiteral("ABCZZ")), nullptr);
    QCOMPARE(lineText(&missing, "leUkey"), QStringLiteral("ABCZZ"));
    // A country that is not listed selects nothing, instead of falling back to the first entry.
    QCOMPARE(child<QComboBox>(&missing, "cbCtry")->currentIndex(), -1);
    // A change the user makes still applies the rule.
    child<QComboBox>(&other, "cbCtry")->setCurrentIndex(0);
    // Index 0 is FR. The exchange works on the last two characters whatever they are, so KEYXX
    // turns into KEYFR.
    QCOMPARE(lineText(&other, "leUkey"), QStringLiteral("KEYFR"));
}

void TestDialogs::wptNewWrittenWithExport()
{
    Env env;
    QVERIFY(env.start());
    ExportFolder data;
    QVERIFY(data.make());
    const QString file = data.file(QStringLiteral("QTALPHA"));
    // A line of an older file that is no record does not stay.
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Longer than a line that merely overlaps its start would hide, so anything left of the
        // old file appears behind the new record and breaks the comparison.
        old.write("an older and longer record that must not survive\n");
    }

    CDialogWpt dlg(175320, 8280, nullptr);
    QVERIFY(activate(&dlg));
    auto *name = child<QLineEdit>(&dlg, "leName");
    name->setFocus();
    // Typed in small letters; it gives the name QTALPHA, the identifier QTAL and the key QTALPFR
    // without those fields being touched.
    QTest::keyClicks(name, QStringLiteral("qtalpha"));
    child<QCheckBox>(&dlg, "cbSaveCSV")->setChecked(true);

    ModalDialogHelper dialogs;
    // The answers are queued in the order in which the editor works: the row first, then its
    // record.
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré dans"));
    child<QPushButton>(&dlg, "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(1).title, QStringLiteral("Nouveau WAYPOINT: export"));
    QCOMPARE(dialogs.seen().at(1).text,
             QStringLiteral("Le fichier d'export pour QTALPHA\na été enregistré dans %1").arg(file));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());

    const QString tile = QString::number(env.settings->globeTileKey(175320, 8280));
    const QByteArray record = ExportFolder::read(file);
    // The record carries two decimals for a position set in the form. Its closing semicolon stands
    // before an empty last column, so the empty value still counts as a field.
    QCOMPARE(record, QStringLiteral("WPT;WPT;+;%1;QTAL;QTALPFR;QTALPHA;FR;;78;1;1;175320.00;8280.00;0;0;0;0;")
                         .arg(tile)
                         .toUtf8());
    // Three leading fields and the sixteen columns of WPT. A missing separator would shift the
    // columns when the record is imported.
    QCOMPARE(record.split(';').size(), 19);

    const QList<QStringList> rows = rowsWhere(env.settings->dbWPT, QStringLiteral("WPT"), QStringLiteral("ukey"),
                                              QStringLiteral("QTALPFR"));
    QCOMPARE(rows.size(), 1);
    // The row holds the position as a plain number, 175320, while the record above writes
    // 175320.00.
    QCOMPARE(rows.first(), (QStringList{tile, "QTAL", "QTALPFR", "QTALPHA", "FR", "", "78", "1", "1", "175320",
                                        "8280", "0", "0", "0", "0", ""}));

    // The longitude text says 18' 00.00 although the position dialog splits the same 8280 into 17
    // minutes and 60 seconds: 8280 arc seconds are 138 minutes, which is 2 degrees and 18 minutes.
    QCOMPARE(dlg.m_script,
             QStringLiteral("addWPTMarker2(new google.maps.LatLng(48.70000,2.30000),\"QTALPHA-QTALPFR\",1,"
                            "\"<font color=blue><b>Waypoint QTAL</b><font color=black><br/>QTALPHA (High)<br/>"
                            "48 42' 00.00 N - 002 18' 00.00 E\")"));
}

void TestDialogs::wptMarkerEscapesAndFoldsLongitude()
{
    Env env;
    QVERIFY(env.start());
    QVariantMap row = wptRow(QStringLiteral("QKEY"), 1, 3);
    // Holds the characters that are special to a script string (quote and backslash) and to HTML
    // (the less-than sign).
    row[QStringLiteral("name")] = QStringLiteral("A\"B\\<C");
    // A full turn, which must come out as longitude 0.00000 on the eastern side and not as 360.
    row[QStringLiteral("wlon")] = 1296000.0;
    row[QStringLiteral("wlat")] = -36000.0;
    QVERIFY(FixtureDb::insertRow(env.wpt(), QStringLiteral("WPT"), row));
    CDialogWpt dlg(lookupWpt(env, QStringLiteral("QKEY")), nullptr);
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
    child<QPushButton>(&dlg, "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    // The title is only a script string, so its quote and backslash are escaped and the less-than
    // sign stays. The description is HTML inside a script string and needs both: the sign becomes
    // an entity as well.
    QCOMPARE(dlg.m_script,
             QStringLiteral("addWPTMarker2(new google.maps.LatLng(-10.00000,0.00000),\"A\\\"B\\\\<C-QKEY\",3,"
                            "\"<font color=blue><b>Waypoint IDENTLONG</b><font color=black><br/>A\\\"B\\\\&lt;C (High/Low)"
                            "<br/>10 00' 00.00 S - 000 00' 00.00 E\")"));
}

// A fresh installation has no Data folder: the first record makes it.
void TestDialogs::wptExportMakesDataFolder()
{
    Env env;
    QVERIFY(env.start());
    ExportFolder data;
    // The test is about a missing folder and does not touch one that was there before, so it is
    // skipped in that case.
    if (data.existedBefore())
        QSKIP("a Data folder of the user's stands beside the executable");
    QVERIFY(!QDir(ExportFolder::path()).exists());

    CDialogWpt dlg(175320, 8280, nullptr);
    // Set directly, without activating the window, since only the name matters for the file.
    child<QLineEdit>(&dlg, "leName")->setText(QStringLiteral("QTNODATA"));
    child<QCheckBox>(&dlg, "cbSaveCSV")->setChecked(true);
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré dans"));
    child<QPushButton>(&dlg, "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Nouveau WAYPOINT"));
    const QString file = ExportFolder::path() + QStringLiteral("/QTNODATA.CSV");
    QCOMPARE(dialogs.seen().at(1).text,
             QStringLiteral("Le fichier d'export pour QTNODATA\na été enregistré dans %1").arg(file));
    QVERIFY(ExportFolder::read(file).startsWith("WPT;WPT;+;"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(dlg.m_script.startsWith(QStringLiteral("addWPTMarker2(")));

    // A name that is no single file name is not used as one.
    child<QLineEdit>(&dlg, "leName")->setText(QStringLiteral("../QTOUT"));
    // Called directly, without OK and its message boxes, to see the refusal in the return value.
    QVERIFY(!dlg.writeCsvAdd(1, 1));
    // The folder still holds nothing but the first record, and the check below looks one level up,
    // where the "../" in the name would have led.
    QCOMPARE(ExportFolder::entries(), QStringList{"QTNODATA.CSV"});
    QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/QTOUT.CSV")));
}

void TestDialogs::editorRecordWriteFails_data()
{
    QTest::addColumn<bool>("navaid");
    QTest::addColumn<bool>("diskFull"); // else a folder stands in the record's place
    QTest::newRow("waypoint, disk full") << false << true;
    QTest::newRow("waypoint, folder in the record's place") << false << false;
    QTest::newRow("navaid, disk full") << true << true;
    QTest::newRow("navaid, folder in the record's place") << true << false;
}

// The row is written, then its record cannot be: the editor says so (and
// still ends accepted, the row being in the database); an older record of
// that name stays whole.
void TestDialogs::editorRecordWriteFails()
{
    QFETCH(bool, navaid);
    QFETCH(bool, diskFull);
    Env env;
    QVERIFY(env.start());
    ExportFolder data;
    QVERIFY(data.make());
    const QString file = data.file(QStringLiteral("QTFAIL"));
    // A record of another point of that name, which the new one would join.
    const QByteArray older("WPT;WPT;-;ukey;QTFAILGB");
    if (diskFull) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(older) == older.size());
    } else {
        QVERIFY(QDir().mkpath(file));
    }

    std::unique_ptr<QDialog> dlg;
    if (navaid) {
        auto *nav = new CDialogNav(177000, 1288800, nullptr);
        dlg.reset(nav);
        child<QLineEdit>(nav, "leIden")->setText(QStringLiteral("QTF"));
        child<QDoubleSpinBox>(nav, "sbFreq")->setValue(113.35);
    } else {
        dlg.reset(new CDialogWpt(175320, 8280, nullptr));
    }
    child<QLineEdit>(dlg.get(), "leName")->setText(QStringLiteral("QTFAIL"));
    child<QCheckBox>(dlg.get(), "cbSaveCSV")->setChecked(true);

    FileSizeLimit limit;
    ModalDialogHelper dialogs;
    // The disk fills once the row is in the database, before its record,
    // with room for part of the new file.
    dialogs.answerWith([&](QWidget *w) {
        if (diskFull)
            limit.apply(older.size() + 10);
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
    }, QStringLiteral("a été modifié/ajouté"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("n'a pas pu être enregistré"));
    child<QPushButton>(dlg.get(), "pbOK")->click();
    QCOMPARE(limit.isApplied(), diskFull);
    limit.lift();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(0).text,
             QStringLiteral("QTFAIL a été modifié/ajouté à la base %1").arg(navaid ? "GEN.db" : "WPT.db"));
    QCOMPARE(dialogs.seen().at(1).title, navaid ? QStringLiteral("Nouveau NAVAID: export") : QStringLiteral("Nouveau WAYPOINT: export"));
    // The box gives the reason.
    QCOMPARE(dialogs.seen().at(1).text,
             QStringLiteral("Le fichier d'export pour QTFAIL\nn'a pas pu être enregistré dans %1\n%2")
                 .arg(file, diskFull ? QStringLiteral("write error: ") + QString::fromLocal8Bit(std::strerror(EFBIG))
                                     : file + QStringLiteral(" is not a regular file")));
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(rowsWhere(navaid ? env.settings->dbGEN : env.settings->dbWPT, navaid ? QStringLiteral("NAV") : QStringLiteral("WPT"),
                       QStringLiteral("name"), QStringLiteral("QTFAIL")).size(),
             1);
    if (diskFull) {
        QCOMPARE(ExportFolder::read(file), older);
        QCOMPARE(ExportFolder::entries().filter(QStringLiteral("QTFAIL")), QStringList{"QTFAIL.CSV"});
    } else {
        QVERIFY(QFileInfo(file).isDir());
        QVERIFY(QDir(file).removeRecursively());
    }
}

// Points of one name made with the export share its file: each adds its
// record, saving one again replaces its own, and the file gives both rows.
void TestDialogs::recordsOfOneNameKept()
{
    Env env;
    QVERIFY(env.start());
    ExportFolder data;
    QVERIFY(data.make());
    const QString file = data.file(QStringLiteral("QTTWIN"));
    const QString copyPath = env.tree.rootPath() + QStringLiteral("/copy.db");
    QVERIFY(QFile::copy(env.tree.dbPath(FixtureDb::WPT), copyPath));

    auto save = [&](const QString &key, const QString &latArcsec, bool taken) {
        CDialogWpt dlg(175320, 8280, nullptr);
        child<QLineEdit>(&dlg, "leName")->setText(QStringLiteral("QTTWIN"));
        child<QLineEdit>(&dlg, "leUkey")->setText(key);
        child<QLineEdit>(&dlg, "sbLat")->setText(latArcsec);
        child<QCheckBox>(&dlg, "cbSaveCSV")->setChecked(true);
        ModalDialogHelper dialogs;
        if (taken)
            dialogs.answerMessageBox(QMessageBox::Yes, QStringLiteral("existe déja"));
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré dans"));
        child<QPushButton>(&dlg, "pbOK")->click();
        return dialogs.problems().isEmpty() && dlg.result() == QDialog::Accepted;
    };
    auto keysInFile = [&] {
        QStringList keys;
        for (const QByteArray &line : ExportFolder::read(file).split('\n'))
            keys << QString::fromUtf8(line.split(';').value(5)) + QLatin1Char('@') + line.split(';').value(12);
        return keys;
    };
    QVERIFY(save(QStringLiteral("QTTWIFR"), QStringLiteral("175320.00"), false));
    QVERIFY(save(QStringLiteral("QTTWIGB"), QStringLiteral("175330.00"), false));
    QCOMPARE(keysInFile(), (QStringList{"QTTWIFR@175320.00", "QTTWIGB@175330.00"}));
    QVERIFY(save(QStringLiteral("QTTWIFR"), QStringLiteral("175340.00"), true));
    QCOMPARE(keysInFile(), (QStringList{"QTTWIGB@175330.00", "QTTWIFR@175340.00"}));

    FixtureConnection copy(copyPath);
    QVERIFY(copy.isOpen());
    QString &connection = env.settings->dbWPT;
    const QString own = connection;
    connection = copy.name();
    const bool imported = importUpdateFile(file, env.settings);
    connection = own;
    QVERIFY(imported);
    QCOMPARE(rowCells(copy.db(), "WPT", "QTTWIFR"), rowCells(env.wpt(), "WPT", "QTTWIFR"));
    QCOMPARE(rowCells(copy.db(), "WPT", "QTTWIGB"), rowCells(env.wpt(), "WPT", "QTTWIGB"));
    QCOMPARE(rowCount(copy.db(), "WPT"), 2);
}

void TestDialogs::wptPositionDialog()
{
    Env env;
    QVERIFY(env.start());
    CDialogWpt dlg(175320, 8280, nullptr);
    QVERIFY(activate(&dlg));
    auto *lat = child<QLineEdit>(&dlg, "sbLat");
    auto *lon = child<QLineEdit>(&dlg, "sbLon");

    QString shownLat;
    QString shownLon;
    {
        ModalDialogHelper dialogs;
        // Two answers for two presses: the first position dialog is cancelled and must change
        // nothing, the second is accepted with a new position.
        dialogs.answerReject(QStringLiteral("CDialogLatLon"));
        dialogs.answerWith([&](QWidget *w) {
            auto *position = qobject_cast<CDialogLatLon *>(w);
            QVERIFY(position);
            shownLat = position->findChild<QLineEdit *>(QStringLiteral("edLat"))->text();
            shownLon = position->findChild<QLineEdit *>(QStringLiteral("edLon"))->text();
            position->setLatLon(36000.126, 1292400);
            position->accept();
        }, QStringLiteral("CDialogLatLon"));
        // Blocks until the position dialog is closed, so the field can be read directly
        // afterwards.
        QTest::mousePress(lon, Qt::LeftButton);
        QCOMPARE(lon->text(), QStringLiteral("8280.00"));
        QCOMPARE(lineText(&dlg, "leTile"), QString::number(env.settings->globeTileKey(175320, 8280)));
        QTest::mousePress(lat, Qt::LeftButton);
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
        QCOMPARE(dialogs.seenCount(), 2);
        QCOMPARE(shownLat, QStringLiteral("175320.00"));
        QCOMPARE(shownLon, QStringLiteral("8280.00"));
        QCOMPARE(lat->text(), QStringLiteral("36000.13"));
        QCOMPARE(lon->text(), QStringLiteral("1292400.00"));
        // The tile is computed from the unrounded 36000.126, although the field displays 36000.13.
        QCOMPARE(lineText(&dlg, "leTile"), QString::number(env.settings->globeTileKey(36000.126, 1292400)));
    }

    // The press goes on to the field.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    ModalDialogHelper again;
    again.answerReject(QStringLiteral("CDialogLatLon"));
    // False means the event is not consumed and reaches the line edit as usual. The navaid editor
    // answers true in the same situation.
    QVERIFY(!dlg.eventFilter(lat, &press));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QVERIFY(!dlg.eventFilter(lat, &release));
    // One dialog for two events: the press opened it and the release did not.
    QCOMPARE(again.seenCount(), 1);

    // Accepted without a move, a stored position keeps every digit.
    lat->setText(QStringLiteral("36000.125"));
    const QString tile = lineText(&dlg, "leTile");
    ModalDialogHelper unmoved;
    // Accepts without calling setLatLon, as a user would who only looks at the position.
    unmoved.answerWith([](QWidget *w) { static_cast<QDialog *>(w)->accept(); }, QStringLiteral("CDialogLatLon"));
    QVERIFY(!dlg.eventFilter(lat, &press));
    QVERIFY2(unmoved.problems().isEmpty(), qPrintable(problems(unmoved)));
    // Writing the position back at two decimals would lose the third digit, so an unmoved position
    // must leave the texts alone.
    QCOMPARE(lat->text(), QStringLiteral("36000.125"));
    QCOMPARE(lon->text(), QStringLiteral("1292400.00"));
    QCOMPARE(lineText(&dlg, "leTile"), tile);
}

void TestDialogs::wptCancelWritesNothing()
{
    Env env;
    QVERIFY(env.start());
    CDialogWpt dlg(175320, 8280, nullptr);
    child<QLineEdit>(&dlg, "leName")->setText(QStringLiteral("QTCANCEL"));
    // A key of its own lets the query below look for exactly the row this dialog would have
    // written.
    child<QLineEdit>(&dlg, "leUkey")->setText(QStringLiteral("QTCANFR"));
    ModalDialogHelper dialogs;
    // Clicks the editor's own cancel button from within exec(), which then returns the rejection.
    dialogs.answerWith([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("pbCancel"))->click(); },
                       QStringLiteral("CDialogWpt"));
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    QVERIFY(dlg.m_script.isEmpty());
    QVERIFY(rowsWhere(env.settings->dbWPT, QStringLiteral("WPT"), QStringLiteral("ukey"), QStringLiteral("QTCANFR"))
                .isEmpty());
}

// Navaid editor.

void TestDialogs::navNewDefaults()
{
    Env env;
    QVERIFY(env.start());
    CDialogNav dlg(177000, 1288800, nullptr);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("NAVAID"));
    QVERIFY(isChecked(&dlg, "rbVOR"));
    QVERIFY(isChecked(&dlg, "rbBoth"));
    auto *freq = child<QDoubleSpinBox>(&dlg, "sbFreq");
    QCOMPARE(freq->value(), 108.0);
    // The box spans the VOR range in MHz and the NDB range in kHz at once, so it cannot enforce
    // either. The limit for the chosen type is checked when OK is pressed.
    QCOMPARE(freq->minimum(), 108.0);
    QCOMPARE(freq->maximum(), 1750.0);
    QCOMPARE(freq->singleStep(), 0.025);
    QCOMPARE(freq->decimals(), 3);
    QCOMPARE(child<QComboBox>(&dlg, "cbCtry")->currentText(), QStringLiteral("FR"));
    // Country and type digit with the first free number: no navaid is made without a key.
    QCOMPARE(lineText(&dlg, "leUkey"), QStringLiteral("FR11"));
    QCOMPARE(lineText(&dlg, "leIden"), QString());
    QCOMPARE(lineText(&dlg, "leName"), QString());
    QCOMPARE(lineText(&dlg, "sbLat"), QStringLiteral("177000.00"));
    QCOMPARE(lineText(&dlg, "sbLon"), QStringLiteral("1288800.00"));
    QCOMPARE(lineText(&dlg, "leTile"), QString::number(env.settings->globeTileKey(177000, 1288800)));
    QVERIFY(child<QLineEdit>(&dlg, "leUkey")->isReadOnly());
    QCOMPARE(child<QLineEdit>(&dlg, "leIden")->maxLength(), 5);
    // The name has no practical limit here, unlike the 26 characters of the waypoint editor.
    QVERIFY(child<QLineEdit>(&dlg, "leName")->maxLength() > 1000);
    QVERIFY(isChecked(&dlg, "cbUpdateDB"));
    QVERIFY(!child<QCheckBox>(&dlg, "cbUpdateDB")->isEnabled());
    QVERIFY(!child<QPushButton>(&dlg, "pbOK")->autoDefault());
    // Five type buttons share this group. The usage buttons are outside it, so choosing one does
    // not clear the type.
    QCOMPARE(child<QButtonGroup>(&dlg, "buttonGroup")->buttons().size(), 5);
}

// The rows lie on and one step of 0.025 beside the limits. For an NDB 180 is accepted and 1750
// refused; for a VOR 117.975 is still accepted and 118 refused, and the variants with DME and the
// TACAN follow their family.
void TestDialogs::navFrequencyCheck_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("freq");
    QTest::addColumn<QString>("refusal"); // empty when accepted

    const QString ndb = QStringLiteral("La fréquence doit être comprise entre 180 et 1750 Khz.");
    const QString vor = QStringLiteral("La fréquence doit être comprise entre 108.000 et 117.95 Mhz.");
    QTest::newRow("ndb 180") << "rbNDB" << 180.0 << "";
    QTest::newRow("ndb 1749.975") << "rbNDB" << 1749.975 << "";
    QTest::newRow("ndb 179.975") << "rbNDB" << 179.975 << ndb;
    QTest::newRow("ndb 1750") << "rbNDB" << 1750.0 << ndb;
    QTest::newRow("ndb dme 1750") << "rbNDBDME" << 1750.0 << ndb;
    QTest::newRow("ndb dme 200") << "rbNDBDME" << 200.0 << "";
    QTest::newRow("vor 108") << "rbVOR" << 108.0 << "";
    QTest::newRow("vor 117.95") << "rbVOR" << 117.95 << "";
    QTest::newRow("vor 117.975") << "rbVOR" << 117.975 << "";
    QTest::newRow("vor 118") << "rbVOR" << 118.0 << vor;
    QTest::newRow("vor 415") << "rbVOR" << 415.0 << vor;
    QTest::newRow("tacan 117.975") << "rbTACAN" << 117.975 << "";
    QTest::newRow("vor dme 118") << "rbVORDME" << 118.0 << vor;
}

void TestDialogs::navFrequencyCheck()
{
    QFETCH(QString, type);
    QFETCH(double, freq);
    QFETCH(QString, refusal);
    Env env;
    QVERIFY(env.start());
    CDialogNav dlg(177000, 1288800, nullptr);
    child<QLineEdit>(&dlg, "leName")->setText(QStringLiteral("QTFREQ"));
    // Set before the type is chosen, and expected unchanged in the saved row.
    child<QLineEdit>(&dlg, "leUkey")->setText(QStringLiteral("QTFREQKEY"));
    // setChecked does not count as a click by the user, so the key above is kept; click() would
    // build a new one, as navKeyFollowsCountryAndType shows.
    child<QRadioButton>(&dlg, qPrintable(type))->setChecked(true);
    child<QDoubleSpinBox>(&dlg, "sbFreq")->setValue(freq);

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, refusal.isEmpty() ? QStringLiteral("a été modifié/ajouté") : refusal);
    child<QPushButton>(&dlg, "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 1);
    const QList<QStringList> rows =
        rowsWhere(env.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), QStringLiteral("QTFREQKEY"));
    if (refusal.isEmpty()) {
        QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Nouveau NAVAID"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(rows.size(), 1);
    } else {
        // Both NDB types begin with this prefix, and the title of the refusal depends on the
        // family rather than on the exact type.
        const bool isNdb = type.startsWith(QLatin1String("rbNDB"));
        QCOMPARE(dialogs.seen().at(0).title, isNdb ? QStringLiteral("Création NDB") : QStringLiteral("Création VOR"));
        QCOMPARE(dialogs.seen().at(0).text, refusal);
        QVERIFY(dlg.result() != QDialog::Accepted);
        QVERIFY(dlg.m_script.isEmpty());
        QVERIFY(rows.isEmpty());
    }
}

void TestDialogs::navKeyRule_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer"); // 0: no question expected
    QTest::addColumn<QString>("key");

    // A key is country, type digit, identifier and a number. With FR, the VOR digit 1 and QTA the
    // prefix is FR1QTA, and the number is 1 when no such key exists.
    QTest::newRow("first of its prefix") << QStringList() << "a" << 0 << "FR1QTA1";
    QTest::newRow("taken, yes") << QStringList{"FR1QTA1"} << "a" << int(QMessageBox::Yes) << "FR1QTA2";
    QTest::newRow("taken, no keeps the key") << QStringList{"FR1QTA1"} << "a" << int(QMessageBox::No) << "OLD";
    // With 1 and 2 in use the lowest free number is 3.
    QTest::newRow("1 and 2 taken gives 3") << QStringList{"FR1QTA1", "FR1QTA2"} << "a" << int(QMessageBox::Yes)
                                           << "FR1QTA3";
    // The question is asked as soon as a key with this prefix exists, even though number 1 itself
    // is free and is then used.
    QTest::newRow("free number 1") << QStringList{"FR1QTA2"} << "a" << int(QMessageBox::Yes) << "FR1QTA1";
    // The number is read as a whole: 10 belongs to the prefix and triggers the question, but does
    // not occupy number 1.
    QTest::newRow("ten is not one") << QStringList{"FR1QTA10"} << "a" << int(QMessageBox::Yes) << "FR1QTA1";
    QTest::newRow("case counts") << QStringList{"fr1qta1"} << "a" << 0 << "FR1QTA1";
    // What follows the prefix in FR1QTAB1 is "B1", which is no number, so the key belongs to
    // another identifier.
    QTest::newRow("longer ident is another prefix") << QStringList{"FR1QTAB1"} << "a" << 0 << "FR1QTA1";
    // In an SQL LIKE pattern an underscore stands for any character, and FR1QT_ would then match
    // FR1QTA1. No question may be asked here.
    QTest::newRow("underscore is no wildcard") << QStringList{"FR1QTA1"} << "_" << 0 << "FR1QT_1";
}

void TestDialogs::navKeyRule()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, key);
    Env env;
    QVERIFY(env.start());
    for (const QString &k : existing)
        QVERIFY(FixtureDb::insertRow(env.gen(), QStringLiteral("NAV"), navRow(k, 1, 3)));

    CDialogNav dlg(177000, 1288800, nullptr);
    QVERIFY(activate(&dlg));
    auto *iden = child<QLineEdit>(&dlg, "leIden");
    // Two letters are in place before the user's input starts, so the typed letter completes the
    // identifier and the rule is seen to run once.
    iden->setText(QStringLiteral("qt"));
    // A value the rule could not produce, which shows whether the key was replaced or kept.
    child<QLineEdit>(&dlg, "leUkey")->setText(QStringLiteral("OLD"));
    iden->setFocus();
    // Puts the cursor behind the two letters without selecting them, so that the next key is
    // appended and does not replace them.
    iden->end(false);

    ModalDialogHelper dialogs;
    // No answer is queued when no question is expected; the count below then has to be zero.
    if (answer)
        dialogs.answerMessageBox(QMessageBox::StandardButton(answer), QStringLiteral("existe déja"));
    QTest::keyClicks(iden, typed);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), answer ? 1 : 0);
    if (answer) {
        QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Nouveau NAVAID"));
        QCOMPARE(dialogs.seen().at(0).text,
                 QStringLiteral("Le navaid %1 existe déja.\nVoulez vous continuer ?").arg(iden->text()));
    }
    // The identifier is put in capitals in any case, including when the user answers No and keeps
    // the old key.
    QCOMPARE(iden->text(), (QStringLiteral("qt") + typed).toUpper());
    QCOMPARE(lineText(&dlg, "leUkey"), key);
}

void TestDialogs::navKeyFollowsCountryAndType()
{
    Env env;
    QVERIFY(env.start());
    CDialogNav dlg(177000, 1288800, nullptr);
    QVERIFY(activate(&dlg));
    auto *iden = child<QLineEdit>(&dlg, "leIden");
    iden->setFocus();
    QStringList keys;
    // The key has to follow every keystroke, so it is read after each one and not only at the end.
    for (const QChar c : QStringLiteral("abc")) {
        QTest::keyClick(iden, c.toLatin1());
        keys << lineText(&dlg, "leUkey");
    }
    QCOMPARE(keys, (QStringList{"FR1A1", "FR1AB1", "FR1ABC1"}));
    QCOMPARE(iden->text(), QStringLiteral("ABC"));

    auto *ctry = child<QComboBox>(&dlg, "cbCtry");
    ctry->setCurrentIndex(ctry->findText(QStringLiteral("GB")));
    // No GB key exists, so the number is 1 and no question interrupts the change of country.
    QCOMPARE(lineText(&dlg, "leUkey"), QStringLiteral("GB1ABC1"));
    // The digit in the key is not the type code of the database: a VOR DME has digit 4 in the key
    // but is stored as 17. VOR comes last because it is checked at the start, and clicking it then
    // is a real change.
    const struct
    {
        const char *button;
        const char *key;
    } types[] = {{"rbTACAN", "GB2ABC1"}, {"rbVORDME", "GB4ABC1"}, {"rbNDB", "GB5ABC1"}, {"rbNDBDME", "GB7ABC1"},
                 {"rbVOR", "GB1ABC1"}};
    for (const auto &t : types) {
        child<QRadioButton>(&dlg, t.button)->click();
        QCOMPARE(lineText(&dlg, "leUkey"), QString::fromLatin1(t.key));
    }
    // An empty ident leaves the prefix as country and digit.
    iden->clear();
    // clear() is not an edit by the user. Typing a letter and deleting it again makes the rule run
    // on an empty identifier.
    QTest::keyClick(iden, 'x');
    QTest::keyClick(iden, Qt::Key_Backspace);
    // Country GB, type digit 1 and number 1, with nothing in between.
    QCOMPARE(lineText(&dlg, "leUkey"), QStringLiteral("GB11"));
}

void TestDialogs::navLoadedCodes_data()
{
    QTest::addColumn<int>("ntyp");
    QTest::addColumn<int>("nuse");
    QTest::addColumn<QString>("typeButton");
    QTest::addColumn<QString>("useButton");
    QTest::addColumn<int>("writtenTyp");
    QTest::addColumn<int>("writtenUse");
    QTest::addColumn<QString>("marker");
    // Means different things for the two marker functions: the VOR marker receives the type code
    // of the checked button, the NDB marker the usage. An NDB of type 8 with usage 4 therefore
    // gives 4, a VOR DME gives 17.
    QTest::addColumn<int>("markerCode");

    QTest::newRow("vor high") << 1 << 1 << "rbVOR" << "rbHigh" << 1 << 1 << "addVORMarker2(" << 1;
    QTest::newRow("tacan low") << 4 << 2 << "rbTACAN" << "rbLow" << 4 << 2 << "addVORMarker2(" << 4;
    // Opens as TACAN and keeps its code while the type is left alone.
    QTest::newRow("tacan of code 5") << 5 << 3 << "rbTACAN" << "rbBoth" << 5 << 3 << "addVORMarker2(" << 4;
    QTest::newRow("ndb terminal") << 8 << 4 << "rbNDB" << "rbTerm" << 8 << 4 << "addNDBMarker2(" << 4;
    QTest::newRow("vor dme rnav") << 17 << 5 << "rbVORDME" << "rbRnav" << 17 << 5 << "addVORMarker2(" << 17;
    QTest::newRow("ndb dme") << 24 << 1 << "rbNDBDME" << "rbHigh" << 24 << 1 << "addNDBMarker2(" << 1;
    // The form falls back to VOR and both levels for display, and the marker follows the form, but
    // 99 and 7 go back to the database untouched.
    QTest::newRow("unknown codes shown as the defaults") << 99 << 7 << "rbVOR" << "rbBoth" << 99 << 7
                                                         << "addVORMarker2(" << 1;
}

void TestDialogs::navLoadedCodes()
{
    QFETCH(int, ntyp);
    QFETCH(int, nuse);
    QFETCH(QString, typeButton);
    QFETCH(QString, useButton);
    QFETCH(int, writtenTyp);
    QFETCH(int, writtenUse);
    QFETCH(QString, marker);
    QFETCH(int, markerCode);

    Env env;
    QVERIFY(env.start());
    QVariantMap row = navRow(QStringLiteral("FR1QTA1"), ntyp, nuse);
    const bool ndb = marker.contains(QLatin1String("NDB"));
    // The stored frequency must suit the type, otherwise OK would refuse the row before anything
    // is written.
    row[QStringLiteral("nfrq")] = ndb ? 415.5 : 113.35;
    QVERIFY(FixtureDb::insertRow(env.gen(), QStringLiteral("NAV"), row));
    CDialogNav dlg(lookupNav(env, QStringLiteral("FR1QTA1")), nullptr);
    QVERIFY(isChecked(&dlg, qPrintable(typeButton)));
    QVERIFY(isChecked(&dlg, qPrintable(useButton)));
    QCOMPARE(lineText(&dlg, "leUkey"), QStringLiteral("FR1QTA1"));
    QCOMPARE(lineText(&dlg, "leTile"), row.value("tile").toString());

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
    child<QPushButton>(&dlg, "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("QTALPHA a été modifié/ajouté à la base GEN.db"));

    const QList<QStringList> rows =
        rowsWhere(env.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), QStringLiteral("FR1QTA1"));
    QCOMPARE(rows.size(), 1);
    // Columns without a widget, and the position nobody moved, come back unchanged.
    QStringList expected = rowTexts(FixtureDb::GEN, QStringLiteral("NAV"), row);
    // Positions 9 and 11 are ntyp and nuse in the column order of NAV.
    expected[9] = QString::number(writtenTyp);
    expected[11] = QString::number(writtenUse);
    QCOMPARE(rows.first(), expected);
    // The position is shown rounded to five decimals in the script, while the comparison above has
    // just shown that the row kept all its digits.
    QVERIFY2(dlg.m_script.startsWith(marker + QStringLiteral("new google.maps.LatLng(49.16694,-1.99997),"
                                                             "\"QTALPHA-FR1QTA1\",%1,")
                                                  .arg(markerCode)),
             qPrintable(dlg.m_script));
}

void TestDialogs::navEditKeepsKey()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(FixtureDb::insertRow(env.gen(), QStringLiteral("NAV"), navRow(QStringLiteral("FR1QTA1"), 1, 3)));
    {
        // The dialog lives in its own block, so it and its query are gone before the row is read
        // and opened again.
        CDialogNav dlg(lookupNav(env, QStringLiteral("FR1QTA1")), nullptr);
        child<QLineEdit>(&dlg, "leName")->setText(QStringLiteral("QTRENAMED"));
        child<QRadioButton>(&dlg, "rbLow")->setChecked(true);
        child<QDoubleSpinBox>(&dlg, "sbFreq")->setValue(110.5);
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
        child<QPushButton>(&dlg, "pbOK")->click();
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    }
    QSqlQuery count(env.gen());
    // With a single row each MAX is simply that row's value; the count is checked first because
    // with two rows the maxima could come from different ones.
    QVERIFY(count.exec(QStringLiteral("SELECT COUNT(*), MAX(name), MAX(nuse), MAX(nfrq) FROM NAV")));
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), 1);
    QCOMPARE(count.value(1).toString(), QStringLiteral("QTRENAMED"));
    QCOMPARE(count.value(2).toInt(), 2);
    QCOMPARE(count.value(3).toDouble(), 110.5);

    // Clicking the checked type again asks, and Yes gives the next number.
    CDialogNav dlg(lookupNav(env, QStringLiteral("FR1QTA1")), nullptr);
    ModalDialogHelper dialogs;
    // The row being edited has the key FR1QTA1 itself and counts as an existing one, so even an
    // unchanged type leads to the question.
    dialogs.answerMessageBox(QMessageBox::Yes, QStringLiteral("existe déja"));
    child<QRadioButton>(&dlg, "rbVOR")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(lineText(&dlg, "leUkey"), QStringLiteral("FR1QTA2"));
}

void TestDialogs::navNewWrittenWithExport()
{
    Env env;
    QVERIFY(env.start());
    ExportFolder data;
    QVERIFY(data.make());
    const QString file = data.file(QStringLiteral("QTALPHA"));

    CDialogNav dlg(177000, 1288800, nullptr);
    QVERIFY(activate(&dlg));
    auto *iden = child<QLineEdit>(&dlg, "leIden");
    iden->setFocus();
    // Typing builds the key as well: country FR, digit 1 for the VOR checked by default, QTA, and
    // number 1 in the empty table.
    QTest::keyClicks(iden, QStringLiteral("qta"));
    child<QLineEdit>(&dlg, "leName")->setText(QStringLiteral("QTALPHA"));
    child<QDoubleSpinBox>(&dlg, "sbFreq")->setValue(113.35);
    child<QCheckBox>(&dlg, "cbSaveCSV")->setChecked(true);

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré dans"));
    child<QPushButton>(&dlg, "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("QTALPHA a été modifié/ajouté à la base GEN.db"));
    QCOMPARE(dialogs.seen().at(1).title, QStringLiteral("Nouveau NAVAID: export"));
    QCOMPARE(dialogs.seen().at(1).text,
             QStringLiteral("Le fichier d'export pour QTALPHA\na été enregistré dans %1").arg(file));

    const QString tile = QString::number(env.settings->globeTileKey(177000, 1288800));
    // Three leading fields and the seventeen columns of NAV in table order. Columns without an
    // input in the form are written as 0 or left empty.
    QCOMPARE(ExportFolder::read(file),
             QStringLiteral("GEN;NAV;+;%1;FR1QTA1;QTA;QTALPHA;113.35;0;0;FR;;1;0;3;177000.00;1288800.00;0;0;0")
                 .arg(tile)
                 .toUtf8());
    const QList<QStringList> rows =
        rowsWhere(env.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), QStringLiteral("FR1QTA1"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first(), (QStringList{tile, "FR1QTA1", "QTA", "QTALPHA", "113.35", "0", "0", "FR", "", "1", "0",
                                        "3", "177000", "1288800", "0", "0", "0"}));
    // 1288800 - 1296000 = -7200 arc seconds, so the longitude is -2 degrees and reads W. The
    // frequency of a VOR is shown with three decimals and in Mhz.
    QCOMPARE(dlg.m_script,
             QStringLiteral("addVORMarker2(new google.maps.LatLng(49.16667,-2.00000),\"QTALPHA-FR1QTA1\",1,"
                            "\"<font color=blue><b>VOR QTA</b><font color=black><br/>QTALPHA<br/>113.350 Mhz<br/>"
                            "49 10' 00.00 N - 002 00' 00.00 W\")"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

void TestDialogs::navNdbMarkerAndFormats()
{
    Env env;
    QVERIFY(env.start());
    // The second frequency has more digits than are kept. Both passes save under FR5QT1, so the
    // later row takes the place of the earlier one and the query below still finds a single row.
    for (const double f : {415.5, 1234.567}) {
        CDialogNav dlg(-36000, 8280, nullptr);
        child<QRadioButton>(&dlg, "rbNDB")->setChecked(true);
        child<QRadioButton>(&dlg, "rbTerm")->setChecked(true);
        // Quote, backslash and ampersand check the two layers of escaping again, this time in the
        // identifier and the name of a navaid.
        child<QLineEdit>(&dlg, "leIden")->setText(QStringLiteral("Q\"T"));
        child<QLineEdit>(&dlg, "leName")->setText(QStringLiteral("N\\B&"));
        child<QLineEdit>(&dlg, "leUkey")->setText(QStringLiteral("FR5QT1"));
        child<QDoubleSpinBox>(&dlg, "sbFreq")->setValue(f);
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
        child<QPushButton>(&dlg, "pbOK")->click();
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
        // Six significant digits are kept: 1234.567 becomes 1234.57 and 415.5 stays as it is, in
        // the marker and in the stored row alike.
        const QString shown = f == 415.5 ? QStringLiteral("415.5") : QStringLiteral("1234.57");
        QCOMPARE(dlg.m_script,
                 QStringLiteral("addNDBMarker2(new google.maps.LatLng(-10.00000,2.30000),\"N\\\\B&-FR5QT1\",4,"
                                "\"<font color=blue><b>NDB Q\\\"T</b><font color=black><br/>N\\\\B&amp;<br/>%1 Khz<br/>"
                                "10 00' 00.00 S - 002 18' 00.00 E\")")
                     .arg(shown));
        const QList<QStringList> rows =
            rowsWhere(env.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), QStringLiteral("FR5QT1"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(4), shown);
        // Type 8 is NDB and usage 4 is terminal, matching the two buttons checked above. The
        // marker carries only the usage.
        QCOMPARE(rows.first().at(9), QStringLiteral("8"));
        QCOMPARE(rows.first().at(11), QStringLiteral("4"));
    }
}

void TestDialogs::navPositionDialogConsumesPress()
{
    Env env;
    QVERIFY(env.start());
    CDialogNav dlg(177000, 1288800, nullptr);
    // Differs from the key a new editor starts with, so a key rebuilt after the move would be
    // noticed.
    child<QLineEdit>(&dlg, "leUkey")->setText(QStringLiteral("FR1KEEP1"));
    auto *lat = child<QLineEdit>(&dlg, "sbLat");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);

    ModalDialogHelper dialogs;
    dialogs.answerReject(QStringLiteral("CDialogLatLon"));
    dialogs.answerWith([](QWidget *w) {
        auto *position = qobject_cast<CDialogLatLon *>(w);
        QVERIFY(position);
        // The cancelled first dialog must have left the longitude as it was, and the second one
        // starts from it.
        QCOMPARE(position->m_lon, 1288800.0);
        position->setLatLon(36000, 3600);
        position->accept();
    }, QStringLiteral("CDialogLatLon"));
    // True means the press is consumed and does not reach the line edit, also when the position
    // dialog was cancelled.
    QVERIFY(dlg.eventFilter(lat, &press));
    QCOMPARE(lat->text(), QStringLiteral("177000.00"));
    QVERIFY(dlg.eventFilter(child<QLineEdit>(&dlg, "sbLon"), &press));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(lat->text(), QStringLiteral("36000.00"));
    QCOMPARE(lineText(&dlg, "sbLon"), QStringLiteral("3600.00"));
    // Latitude, longitude and tile change together after an accepted move, whichever of the two
    // fields was pressed.
    QCOMPARE(lineText(&dlg, "leTile"), QString::number(env.settings->globeTileKey(36000, 3600)));
    QCOMPARE(lineText(&dlg, "leUkey"), QStringLiteral("FR1KEEP1"));
    // Other widgets and events take their normal course.
    QVERIFY(!dlg.eventFilter(child<QLineEdit>(&dlg, "leName"), &press));
}

void TestDialogs::navButtonsIndependent()
{
    Env env;
    QVERIFY(env.start());
    CDialogNav dlg(0, 0, nullptr);
    // Type and usage are two separate sets of radio buttons. If they shared one exclusive set, the
    // second click would clear the first.
    child<QRadioButton>(&dlg, "rbNDB")->click();
    child<QRadioButton>(&dlg, "rbRnav")->click();
    QVERIFY(isChecked(&dlg, "rbNDB"));
    QVERIFY(isChecked(&dlg, "rbRnav"));
    QVERIFY(!isChecked(&dlg, "rbBoth"));
    child<QRadioButton>(&dlg, "rbVORDME")->click();
    QVERIFY(isChecked(&dlg, "rbRnav"));
    QVERIFY(!isChecked(&dlg, "rbNDB"));
    // 4 is the digit a VOR DME contributes to the key, as in GB4ABC1, and not its stored type
    // code.
    QCOMPARE(dlg.navKeyType(), 4);
}

void TestDialogs::enterDoesNotPressOk()
{
    Env env;
    QVERIFY(env.start());
    CDialogWpt wpt(175320, 8280, nullptr);
    CDialogNav nav(175320, 8280, nullptr);
    // The casts give both pointers the common type that a braced list in a range loop needs.
    for (QDialog *dlg : {static_cast<QDialog *>(&wpt), static_cast<QDialog *>(&nav)}) {
        QVERIFY(activate(dlg));
        auto *name = child<QLineEdit>(dlg, "leName");
        name->setFocus();
        ModalDialogHelper dialogs;
        // Return and the Enter key of the number pad are different key codes, and both would press
        // a default button.
        QTest::keyClick(name, Qt::Key_Return);
        QTest::keyClick(name, Qt::Key_Enter);
        QCOMPARE(dialogs.seenCount(), 0);
        QVERIFY(dlg->isVisible());
        // Hidden so that the second editor can become the active window and receive the focus.
        dlg->hide();
    }
    QVERIFY(wpt.m_script.isEmpty());
    QVERIFY(nav.m_script.isEmpty());
}

void TestDialogs::wptExportRefusesKeptSeparator()
{
    // Columns the form does not show cannot be corrected in it: a stored ";"
    // stops only the export, which could not read back.
    Env env;
    QVERIFY(env.start());
    ExportFolder data;
    QVERIFY(data.make());
    QVariantMap row = wptRow(QStringLiteral("KEYGB"), 1, 1);
    // stat has no widget in the form, so the user could not remove the semicolon there. In the
    // record it would split one column into two.
    row[QStringLiteral("stat")] = QStringLiteral("S;T");
    QVERIFY(FixtureDb::insertRow(env.wpt(), QStringLiteral("WPT"), row));
    const QString file = data.file(QStringLiteral("NAME1"));

    // The refused export comes first: it must leave the dialog unaccepted and the row unchanged,
    // so that the second pass, without the export, opens the same data and saves it.
    for (const bool csv : {true, false}) {
        CDialogWpt dlg(lookupWpt(env, QStringLiteral("KEYGB")), nullptr);
        child<QCheckBox>(&dlg, "cbSaveCSV")->setChecked(csv);
        ModalDialogHelper dialogs;
        // The refusal is recognised by its title, the successful save by its text.
        dialogs.answerMessageBox(QMessageBox::Ok, csv ? QStringLiteral("Nouveau WAYPOINT: export") : QStringLiteral("a été modifié/ajouté"));
        child<QPushButton>(&dlg, "pbOK")->click();
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
        QCOMPARE(dialogs.seenCount(), 1);
        if (csv) {
            QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Nouveau WAYPOINT: export"));
            QVERIFY(dlg.result() != QDialog::Accepted);
        } else {
            QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Nouveau WAYPOINT"));
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        QVERIFY(!QFile::exists(file));
        // Independent of the check box, writing the record directly is refused as well.
        QVERIFY(!dlg.writeCsvAdd(1, 1));
    }
    // Index 5 is stat: the semicolon is still there after the save, neither removed nor replaced.
    QCOMPARE(rowsWhere(env.settings->dbWPT, QStringLiteral("WPT"), QStringLiteral("ukey"), QStringLiteral("KEYGB"))
                 .value(0)
                 .value(5),
             QStringLiteral("S;T"));
}

void TestDialogs::wptNewKeyTaken_data()
{
    QTest::addColumn<bool>("opened");   // the editor opened the row KEEPSFR
    QTest::addColumn<QString>("key");   // key the editor saves under
    QTest::addColumn<int>("answer");    // 0: no question expected
    QTest::addColumn<bool>("replaced"); // the other row NEWCOFR gave way

    // A new waypoint whose key is in use asks before it overwrites. A free key, or the key the
    // opened row already has, needs no question.
    QTest::newRow("new, no keeps the other row") << false << "NEWCOFR" << int(QMessageBox::No) << false;
    QTest::newRow("new, yes replaces it") << false << "NEWCOFR" << int(QMessageBox::Yes) << true;
    QTest::newRow("new, free key") << false << "NEWCOGB" << 0 << false;
    QTest::newRow("opened, its own key") << true << "KEEPSFR" << 0 << false;
    // An opened row that is given another row's key is treated like a new one, since saving would
    // overwrite that other row.
    QTest::newRow("opened, key of another, no") << true << "NEWCOFR" << int(QMessageBox::No) << false;
}

void TestDialogs::wptNewKeyTaken()
{
    QFETCH(bool, opened);
    QFETCH(QString, key);
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    Env env;
    QVERIFY(env.start());
    // Named NEWCOMB, while the test types "newcomer point": both begin with NEWCO and therefore
    // lead to the same key NEWCOFR.
    QVariantMap other = wptRow(QStringLiteral("NEWCOFR"), 1, 1);
    other[QStringLiteral("name")] = QStringLiteral("NEWCOMB");
    QVERIFY(FixtureDb::insertRow(env.wpt(), QStringLiteral("WPT"), other));
    QVERIFY(FixtureDb::insertRow(env.wpt(), QStringLiteral("WPT"), wptRow(QStringLiteral("KEEPSFR"), 1, 1)));

    std::unique_ptr<CDialogWpt> dlg(opened ? new CDialogWpt(lookupWpt(env, QStringLiteral("KEEPSFR")), nullptr)
                                           : new CDialogWpt(175320, 8280, nullptr));
    QVERIFY(activate(dlg.get()));
    auto *name = child<QLineEdit>(dlg.get(), "leName");
    if (!opened) {
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("newcomer point"));
        QCOMPARE(lineText(dlg.get(), "leUkey"), QStringLiteral("NEWCOFR"));
    }
    // Set after typing, because the name rule would overwrite it.
    child<QLineEdit>(dlg.get(), "leUkey")->setText(key);

    ModalDialogHelper dialogs;
    if (answer)
        dialogs.answerMessageBox(QMessageBox::StandardButton(answer), QStringLiteral("existe déja"));
    // Answer 0 (no question) and Yes both go on to the save and its confirmation; after No there
    // is no second message.
    if (answer != QMessageBox::No)
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
    child<QPushButton>(dlg.get(), "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    if (answer) {
        QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Nouveau WAYPOINT"));
        QCOMPARE(dialogs.seen().at(0).text,
                 QStringLiteral("Le waypoint NEWCOFR existe déja.\nVoulez vous continuer ?"));
    }
    // At most two boxes: the question if one is expected, and the confirmation unless the user
    // said No.
    QCOMPARE(dialogs.seenCount(), (answer ? 1 : 0) + (answer != QMessageBox::No ? 1 : 0));
    // No keeps the dialog open with the user's input.
    QCOMPARE(dlg->result() == QDialog::Accepted, answer != QMessageBox::No);
    QCOMPARE(dlg->isVisible(), answer == QMessageBox::No);
    // Index 3 is the name, which tells whose row now stands under the key.
    QCOMPARE(rowsWhere(env.settings->dbWPT, QStringLiteral("WPT"), QStringLiteral("ukey"), QStringLiteral("NEWCOFR"))
                 .value(0)
                 .value(3),
             replaced ? name->text() : QStringLiteral("NEWCOMB"));
    // The comparison adds 1 when true: only a new waypoint under the free key NEWCOGB makes a
    // third row. Replacing or keeping leaves the two that were inserted.
    QCOMPARE(rowCount(env.wpt(), QStringLiteral("WPT")), 2 + (!opened && key == QLatin1String("NEWCOGB")));
}

void TestDialogs::navNewAlwaysHasKey()
{
    // Two navaids saved with only a name and a frequency stay two navaids.
    Env env;
    QVERIFY(env.start());
    QStringList keys;
    // The second dialog is built after the first row was saved, so it finds FR11 in use and starts
    // with FR12.
    for (const char *name : {"QTFIRST", "QTSECOND"}) {
        CDialogNav dlg(177000, 1288800, nullptr);
        child<QLineEdit>(&dlg, "leName")->setText(QLatin1String(name));
        child<QDoubleSpinBox>(&dlg, "sbFreq")->setValue(113.35);
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
        child<QPushButton>(&dlg, "pbOK")->click();
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
        QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("%1 a été modifié/ajouté à la base GEN.db").arg(name));
        keys << lineText(&dlg, "leUkey");
    }
    QCOMPARE(keys, (QStringList{"FR11", "FR12"}));
    // Index 3 is the name. Both rows are looked up, which shows that the second save did not
    // overwrite the first.
    QCOMPARE(rowsWhere(env.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), "FR11").value(0).value(3),
             QStringLiteral("QTFIRST"));
    QCOMPARE(rowsWhere(env.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), "FR12").value(0).value(3),
             QStringLiteral("QTSECOND"));
}

void TestDialogs::roundTrip_data()
{
    QTest::addColumn<bool>("navaid");
    QTest::addColumn<int>("ntyp");
    QTest::addColumn<double>("nfrq");
    QTest::addColumn<QString>("ctry");   // XX is not in the country list
    QTest::addColumn<QString>("change"); // name, frequency, usage or latitude
    QTest::addColumn<QVariantMap>("changed");

    const QVariantMap name{{"name", "QTCHANGED"}};
    // A null value marks a column whose expected content depends on the settings and is computed
    // in the test: the tile follows the new latitude.
    const QVariantMap latitude{{"tile", QVariant()}, {"nlat", 36000.25}};
    QTest::newRow("waypoint, name") << false << 0 << 0.0 << "XX" << "name" << name;
    // A 64-bit literal, because the SQLite driver returns integers in that type and cellText
    // compares the type name as well as the number.
    QTest::newRow("waypoint, usage") << false << 0 << 0.0 << "GB" << "usage" << QVariantMap{{"wuse", 4LL}};
    QTest::newRow("waypoint, latitude") << false << 0 << 0.0 << "GB" << "latitude"
                                        << QVariantMap{{"tile", QVariant()}, {"wlat", 36000.25}};
    // Has four decimals where the spin box shows three. As the user does not touch the frequency,
    // the stored value must survive without being rounded to the box.
    QTest::newRow("VOR, name") << true << 1 << 113.3517 << "XX" << "name" << name;
    // Here the frequency is edited, so the new value 112.35 replaces 112.3456 completely.
    QTest::newRow("TACAN, frequency") << true << 4 << 112.3456 << "GB" << "frequency"
                                      << QVariantMap{{"nfrq", 112.35}};
    QTest::newRow("NDB, usage") << true << 8 << 415.2468 << "GB" << "usage" << QVariantMap{{"nuse", 4LL}};
    QTest::newRow("VOR DME, latitude") << true << 17 << 117.9001 << "XX" << "latitude" << latitude;
    QTest::newRow("NDB DME, name") << true << 24 << 1749.9751 << "IT" << "name" << name;
}

// Opens a row, changes one field, saves with the export, and finds every
// other column as it was, in the database and through the record.
void TestDialogs::roundTrip()
{
    QFETCH(bool, navaid);
    QFETCH(int, ntyp);
    QFETCH(double, nfrq);
    QFETCH(QString, ctry);
    QFETCH(QString, change);
    QFETCH(QVariantMap, changed);
    Env env;
    QVERIFY(env.start());
    ExportFolder data;
    QVERIFY(data.make());

    const PreciseRow row = preciseRow(env, navaid);
    QVERIFY(FixtureDb::insertRow(row.db, row.table, navaid ? preciseNav(ntyp, nfrq, ctry) : preciseWpt(ctry)));
    const QList<QPair<QString, QString>> before = rowCells(row.db, row.table, row.key);
    // The full width of NAV and WPT. A smaller number would mean the row was not found, and the
    // loop below would compare nothing.
    QCOMPARE(before.size(), navaid ? 17 : 16);
    const QString copyPath = env.tree.rootPath() + QStringLiteral("/copy.db");
    // Copied before the edit, so that the exported record can later be applied to the database as
    // it was.
    QVERIFY(QFile::copy(env.tree.dbPath(navaid ? FixtureDb::GEN : FixtureDb::WPT), copyPath));

    const std::unique_ptr<QDialog> dlg = editor(env, navaid, row.key);
    // The stored identifier is shown whole.
    QCOMPARE(lineText(dlg.get(), "leIden"), navaid ? QStringLiteral("QRT") : QStringLiteral("VERSAILLES"));
    // One widget is touched per row of test data, so each other column that differs afterwards was
    // changed by the editor itself.
    if (change == QLatin1String("name"))
        child<QLineEdit>(dlg.get(), "leName")->setText(QStringLiteral("QTCHANGED"));
    else if (change == QLatin1String("frequency"))
        child<QDoubleSpinBox>(dlg.get(), "sbFreq")->setValue(112.35);
    else if (change == QLatin1String("usage"))
        child<QRadioButton>(dlg.get(), "rbTerm")->click();
    else
        pickLatitude(dlg.get(), 36000.25);
    child<QCheckBox>(dlg.get(), "cbSaveCSV")->setChecked(true);
    // Read after the change, since the file is named after the name as it is at the moment of
    // saving.
    const QString name = lineText(dlg.get(), "leName");
    const QString file = data.file(name);

    {
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré dans"));
        child<QPushButton>(dlg.get(), "pbOK")->click();
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
        QCOMPARE(dialogs.seenCount(), 2);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
    }

    // The longitude of both precise rows. pickLatitude keeps it, so the new tile is computed from
    // it and the new latitude.
    const double lonArcsec = 1234567.891234;
    const QList<QPair<QString, QString>> after = rowCells(row.db, row.table, row.key);
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        const QString column = before.at(i).first;
        QString expected = before.at(i).second;
        if (changed.contains(column)) {
            // A column listed as changed but without a value is the tile; the conversion to
            // qlonglong gives it the type the database returns.
            const QVariant value = changed.value(column).isValid()
                ? changed.value(column)
                : QVariant(qlonglong(env.settings->globeTileKey(36000.25, lonArcsec)));
            expected = cellText(value);
        }
        QVERIFY2(after.at(i).second == expected,
                 qPrintable(QStringLiteral("%1: %2, expected %3").arg(column, after.at(i).second, expected)));
    }

    // The record gives the same row in a copy of the database as it was.
    FixtureConnection copy(copyPath);
    QVERIFY(copy.isOpen());
    // A reference to the connection name inside the settings. Swapping it makes importUpdateFile
    // work on the copy without a second settings object.
    QString &connection = navaid ? env.settings->dbGEN : env.settings->dbWPT;
    const QString own = connection;
    connection = copy.name();
    const bool imported = importUpdateFile(file, env.settings);
    // Put back before the result is checked, because a failing QVERIFY returns at once and would
    // leave the settings pointing at the copy.
    connection = own;
    QVERIFY(imported);
    // Compared with types and all digits, so the record must carry the columns the form does not
    // show and the unrounded position.
    QCOMPARE(rowCells(copy.db(), row.table, row.key), after);
    // The import replaced the row under its key and did not add another one.
    QCOMPARE(rowCount(copy.db(), row.table), 1);
}

void TestDialogs::nullCellsStayNull_data()
{
    QTest::addColumn<bool>("navaid");
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<bool>("csv");
    for (const bool navaid : {false, true})
        for (const bool renamed : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(navaid ? "navaid" : "waypoint",
                                                                   renamed ? "renamed, with export" : "unchanged")))
                << navaid << renamed << renamed;
}

// A NULL cell read goes back as NULL, changed or not, beside the cell the
// user changed; the record writes it as an empty field, as always.
void TestDialogs::nullCellsStayNull()
{
    QFETCH(bool, navaid);
    QFETCH(bool, renamed);
    QFETCH(bool, csv);
    Env env;
    QVERIFY(env.start());
    ExportFolder data;
    QVERIFY(data.make());
    const PreciseRow row = preciseRow(env, navaid);
    QVariantMap stored = navaid ? preciseNav(1, 113.35, "FR") : preciseWpt("FR");
    const QStringList nulls = navaid
        ? QStringList{"tile", "name", "nmdv", "nsvr", "ctry", "stat", "ncls", "nalt", "npow", "nrgn"}
        : QStringList{"tile", "name", "ctry", "stat", "wloc", "walt", "wmag", "wbrg", "wdis", "wnav"};
    for (const QString &column : nulls)
        stored[column] = QVariant();
    QVERIFY(FixtureDb::insertRow(row.db, row.table, stored));
    auto types = [&] {
        QStringList t;
        QSqlQuery q(row.db);
        q.prepare(QStringLiteral("SELECT * FROM %1 WHERE ukey = ?").arg(row.table));
        q.addBindValue(row.key);
        if (!q.exec() || !q.next())
            return t;
        for (int i = 0; i < q.record().count(); ++i) {
            QSqlQuery type(row.db);
            type.prepare(QStringLiteral("SELECT typeof(\"%1\") FROM %2 WHERE ukey = ?")
                             .arg(q.record().fieldName(i), row.table));
            type.addBindValue(row.key);
            t << (type.exec() && type.next() ? q.record().fieldName(i) + QLatin1Char(':') + type.value(0).toString()
                                             : QString());
        }
        return t;
    };
    QStringList expected = types();
    QCOMPARE(expected.filter(QStringLiteral(":null")).size(), nulls.size());

    const std::unique_ptr<QDialog> dlg = editor(env, navaid, row.key);
    if (renamed) {
        child<QLineEdit>(dlg.get(), "leName")->setText(QStringLiteral("QTNAMED"));
        expected.replaceInStrings(QStringLiteral("name:null"), QStringLiteral("name:text"));
    }
    child<QCheckBox>(dlg.get(), "cbSaveCSV")->setChecked(csv);
    const QString file = data.file(renamed ? QStringLiteral("QTNAMED") : QString(""));
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
    if (csv)
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré dans"));
    child<QPushButton>(dlg.get(), "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(types(), expected);
    if (!csv)
        return;
    const QStringList fields = QString::fromUtf8(ExportFolder::read(file)).split(QLatin1Char(';'));
    QCOMPARE(fields.size(), 3 + expected.size());
    for (int i = 0; i < expected.size(); ++i)
        if (expected.at(i).endsWith(QLatin1String(":null")))
            QVERIFY2(fields.at(3 + i).isEmpty(), qPrintable(expected.at(i) + QLatin1Char('=') + fields.at(3 + i)));
}

void TestDialogs::badInputRefused_data()
{
    QTest::addColumn<bool>("navaid");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QString>("refusal"); // empty: saved

    auto fieldText = [](const char *label) {
        return QStringLiteral("Le champ %1 ne peut pas contenir de \";\" ni de retour à la ligne.")
            .arg(QString::fromUtf8(label));
    };
    auto blankEnds = [](const char *label) {
        return QStringLiteral("Le champ %1 ne peut pas commencer ni finir par un blanc.").arg(QString::fromUtf8(label));
    };
    const QString emptyKey = QStringLiteral("La clé unique est vide.");
    const QString position = QStringLiteral("La position n'est pas valable : la latitude doit être comprise entre "
                                            "-90° et 90°, la longitude entre -180° et 180°.");
    for (const bool navaid : {false, true}) {
        const QString kind = navaid ? QStringLiteral("navaid, ") : QStringLiteral("waypoint, ");
        auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(kind + QLatin1String(name))) << navaid;
        };
        row("name ;") << "leName" << "QT;BAD" << false << fieldText("Nom");
        row("name line break, with export") << "leName" << "QT\nBAD" << true << fieldText("Nom");
        row("identifier ;") << "leIden" << "Q;T" << false << fieldText("Identifiant");
        row("key carriage return") << "leUkey" << "QT\rKEY" << false << fieldText("Clé unique");
        row("empty key") << "leUkey" << "" << false << emptyKey;
        row("blank key") << "leUkey" << "   " << true << emptyKey;
        // A trimmed reading of such a key, in a title or a record, names another row.
        row("key, blank after") << "leUkey" << "QTBADKEY " << false << blankEnds("Clé unique");
        row("key, blank before, with export") << "leUkey" << " QTBADKEY" << true << blankEnds("Clé unique");
        row("key, no-break space after") << "leUkey" << "QTBADKEY\u00a0" << false << blankEnds("Clé unique");
        row("identifier, blank after") << "leIden" << "QT " << false << blankEnds("Identifiant");
        row("identifier, tab before") << "leIden" << "\tQT" << false << blankEnds("Identifiant");
        row("key, blank inside saved") << "leUkey" << "QT BADKEY" << false << "";
        row("identifier, blank inside saved") << "leIden" << "Q T" << false << "";
        row("name, blanks around saved") << "leName" << " QT BAD " << false << "";
        row("latitude not a number") << "sbLat" << "nan" << false << position;
        row("latitude empty") << "sbLat" << "" << false << position;
        row("latitude beyond 90") << "sbLat" << "342000.00" << false << position;
        row("latitude below -90") << "sbLat" << "-324000.01" << false << position;
        row("longitude infinite") << "sbLon" << "inf" << false << position;
        row("longitude beyond 360") << "sbLon" << "1296000.01" << false << position;
        row("longitude below -180") << "sbLon" << "-648000.01" << false << position;
        row("latitude 90 saved") << "sbLat" << "324000" << false << "";
        row("latitude -90 saved") << "sbLat" << "-324000.00" << false << "";
        row("longitude 360 saved") << "sbLon" << "1296000.00" << false << "";
        row("longitude -180 saved") << "sbLon" << "-648000" << false << "";
    }
}

void TestDialogs::badInputRefused()
{
    QFETCH(bool, navaid);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, csv);
    QFETCH(QString, refusal);
    Env env;
    QVERIFY(env.start());
    ExportFolder data;
    QVERIFY(data.make());
    // Taken before OK is pressed and compared with the listing after a refusal, so files of other
    // origin in the folder do not matter.
    const QStringList filesBefore = ExportFolder::entries();

    // A new navaid starts as a VOR at 108, a valid frequency, so the only thing to refuse is the
    // field under test.
    const std::unique_ptr<QDialog> dlg = editor(env, navaid);
    child<QLineEdit>(dlg.get(), "leName")->setText(QStringLiteral("QTBAD"));
    child<QLineEdit>(dlg.get(), "leUkey")->setText(QStringLiteral("QTBADKEY"));
    // Comes after the valid name and key, because the field under test may be one of those two and
    // has to win.
    child<QLineEdit>(dlg.get(), qPrintable(field))->setText(value);
    child<QCheckBox>(dlg.get(), "cbSaveCSV")->setChecked(csv);
    if (csv)
        data.file(lineText(dlg.get(), "leName"));

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, refusal.isEmpty() ? QStringLiteral("a été modifié/ajouté") : refusal);
    child<QPushButton>(dlg.get(), "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 1);
    QCOMPARE(dialogs.seen().at(0).title, navaid ? QStringLiteral("Nouveau NAVAID") : QStringLiteral("Nouveau WAYPOINT"));
    const PreciseRow table = preciseRow(env, navaid);
    // The table was empty at the start, so the count alone tells whether the row was written.
    const int rows = rowCount(table.db, table.table);
    if (refusal.isEmpty()) {
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(rows, 1);
        return;
    }
    QCOMPARE(dialogs.seen().at(0).text, refusal);
    QVERIFY(dlg->result() != QDialog::Accepted);
    QCOMPARE(rows, 0);
    QCOMPARE(ExportFolder::entries(), filesBefore);
}

void TestDialogs::rowWriteFailureKeepsDialogOpen_data()
{
    QTest::addColumn<bool>("navaid");
    QTest::addColumn<bool>("locked"); // else a trigger refuses the row
    // The trigger makes the statement itself fail, while the lock keeps the database from
    // accepting a write at all. The editor has to react alike to both.
    QTest::newRow("waypoint, raising trigger") << false << false;
    QTest::newRow("waypoint, locked database") << false << true;
    QTest::newRow("navaid, raising trigger") << true << false;
    QTest::newRow("navaid, locked database") << true << true;
}

// The change is not saved: the dialog stays open, no record is written, no
// marker is made and the old row is whole; once the database takes writes
// again, OK saves.
void TestDialogs::rowWriteFailureKeepsDialogOpen()
{
    QFETCH(bool, navaid);
    QFETCH(bool, locked);
    Env env;
    QVERIFY(env.start());
    ExportFolder data;
    QVERIFY(data.make());
    const PreciseRow row = preciseRow(env, navaid);
    QVERIFY(FixtureDb::insertRow(row.db, row.table, navaid ? preciseNav(1, 113.35, "FR") : preciseWpt("FR")));
    // Kept with types and digits to show later that the failed save left the old row whole, not
    // deleted ahead of a failed insert.
    const QList<QPair<QString, QString>> before = rowCells(row.db, row.table, row.key);

    // Owns the second connection for as long as the lock is needed; it stays null in the trigger
    // case.
    std::unique_ptr<FixtureConnection> holder;
    QSqlQuery trigger(row.db);
    if (locked) {
        holder.reset(new FixtureConnection(env.tree.dbPath(navaid ? FixtureDb::GEN : FixtureDb::WPT)));
        QSqlQuery lock(holder->db());
        // Takes SQLite's write lock at once, while a plain BEGIN would wait for the first write.
        // Other connections can still read, so the editor opens the row normally and fails only
        // when it saves.
        QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
    } else {
        // Aborts each insert into the table, and ABORT takes back what the failing statement had
        // already changed, so the old row comes back even when the insert was meant to replace it.
        QVERIFY(trigger.exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(row.table)));
    }

    const std::unique_ptr<QDialog> dlg = editor(env, navaid, row.key);
    child<QLineEdit>(dlg.get(), "leName")->setText(QStringLiteral("QTNOTSAVED"));
    child<QCheckBox>(dlg.get(), "cbSaveCSV")->setChecked(true);
    const QString file = data.file(QStringLiteral("QTNOTSAVED"));
    QVERIFY(activate(dlg.get()));

    ModalDialogHelper dialogs;
    // Two messages are expected in this order: the database error, then the editor's own statement
    // that the row was not saved.
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("SQL Error"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("n'a pas été modifié/ajouté"));
    child<QPushButton>(dlg.get(), "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("SQL Error"));
    QCOMPARE(dialogs.seen().at(1).text, QStringLiteral("QTNOTSAVED n'a pas été modifié/ajouté à la base %1")
                                            .arg(navaid ? QStringLiteral("GEN.db") : QStringLiteral("WPT.db")));
    QVERIFY(dlg->isVisible());
    QVERIFY(dlg->result() != QDialog::Accepted);
    QVERIFY(!QFile::exists(file));
    // Each editor class has its own m_script and QDialog has none, so the pointer is cast to the
    // class that was created.
    QVERIFY((navaid ? static_cast<CDialogNav *>(dlg.get())->m_script : static_cast<CDialogWpt *>(dlg.get())->m_script)
                .isEmpty());
    QCOMPARE(rowCells(row.db, row.table, row.key), before);

    // Removes the obstacle in the way it was made: the transaction is ended, or the trigger is
    // dropped.
    if (locked) {
        QSqlQuery release(holder->db());
        QVERIFY(release.exec(QStringLiteral("ROLLBACK")));
    } else {
        QVERIFY(trigger.exec(QStringLiteral("DROP TRIGGER refuse")));
    }
    ModalDialogHelper again;
    again.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
    again.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré dans"));
    // The same dialog is used again without typing anything, which shows that the failed attempt
    // kept the user's input and did not block a second one.
    child<QPushButton>(dlg.get(), "pbOK")->click();
    QVERIFY2(again.problems().isEmpty(), qPrintable(problems(again)));
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QVERIFY(QFile::exists(file));
}

void TestDialogs::recordWriteFailureReported_data()
{
    QTest::addColumn<bool>("navaid");
    QTest::newRow("waypoint") << false;
    QTest::newRow("navaid") << true;
}

// A directory stands where the record file would go: the row is saved, the
// failed export is told, and what stood there is left.
void TestDialogs::recordWriteFailureReported()
{
    QFETCH(bool, navaid);
    Env env;
    QVERIFY(env.start());
    ExportFolder data;
    QVERIFY(data.make());
    const QString file = data.file(QStringLiteral("QTBLOCKED"));
    QVERIFY(QDir().mkpath(file + QStringLiteral("/kept")));

    const std::unique_ptr<QDialog> dlg = editor(env, navaid);
    child<QLineEdit>(dlg.get(), "leName")->setText(QStringLiteral("QTBLOCKED"));
    child<QCheckBox>(dlg.get(), "cbSaveCSV")->setChecked(true);
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été modifié/ajouté"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("n'a pas pu être enregistré"));
    child<QPushButton>(dlg.get(), "pbOK")->click();
    const bool kept = QFileInfo(file + QStringLiteral("/kept")).isDir();
    QDir(file).removeRecursively();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(1).title,
             navaid ? QStringLiteral("Nouveau NAVAID: export") : QStringLiteral("Nouveau WAYPOINT: export"));
    QCOMPARE(dialogs.seen().at(1).text,
             QStringLiteral("Le fichier d'export pour QTBLOCKED\nn'a pas pu être enregistré dans %1\n%1 is not a regular file")
                 .arg(file));
    QVERIFY(kept);
    const PreciseRow table = preciseRow(env, navaid);
    QCOMPARE(rowCount(table.db, table.table), 1);
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
}

// Creates the QApplication that the widgets need and runs the slots of the class. The moc output
// is included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
