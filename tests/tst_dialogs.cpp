#include <QtTest>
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
#include "cnavglobalvar.h"
#include "exportfolder.h"
#include "filesizelimit.h"
#include "fixturedb.h"
#include "modaldialog.h"
#include "simtree.h"
#include "sqlmgr.h"

namespace {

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

bool isChecked(QObject *parent, const char *name)
{
    return child<QAbstractButton>(parent, name)->isChecked();
}

// Shows a widget in an active window so that focus-guarded slots act.
bool activate(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// Every column of the rows of a table selected by a column, as texts.
QList<QStringList> rowsWhere(const QString &connection, const QString &table, const QString &column,
                             const QString &value)
{
    QList<QStringList> rows;
    QSqlQuery q(QSqlDatabase::database(connection));
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, column));
    q.addBindValue(value);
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

QString problems(const ModalDialogHelper &dialogs)
{
    return dialogs.problems().join(QLatin1Char('\n'));
}

// A simulator tree whose databases are open on the settings singleton's
// connections, with three countries.
struct Env
{
    SimTree tree;
    QString startDir = QDir::currentPath();
    CNavGlobalVar *settings = nullptr;

    bool start()
    {
        if (!tree.isValid() || !QDir::setCurrent(tree.workingDir()))
            return false;
        settings = CNavGlobalVar::instance();
        settings->init(tree.simDir());
        QSqlDatabase gen = QSqlDatabase::database(settings->dbGEN);
        for (const char *c : {"FR", "GB", "IT"}) {
            if (!FixtureDb::insertRow(gen, QStringLiteral("CTY"),
                                      {{QStringLiteral("cuid"), QLatin1String(c)},
                                       {QStringLiteral("cnam"), QLatin1String(c)}}))
                return false;
        }
        return true;
    }
    ~Env()
    {
        CNavGlobalVar::release();
        QDir::setCurrent(startDir);
        for (const QString &name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase gen() const { return QSqlDatabase::database(settings->dbGEN); }
    QSqlDatabase wpt() const { return QSqlDatabase::database(settings->dbWPT); }
};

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
    row[QStringLiteral("wlat")] = 177000.5;
    row[QStringLiteral("wlon")] = 1292400.0;
    return row;
}

QVariantMap navRow(const QString &ukey, int ntyp, int nuse)
{
    QVariantMap row = FixtureDb::distinctRow(QStringLiteral("NAV"), 1);
    row[QStringLiteral("ukey")] = ukey;
    row[QStringLiteral("ntyp")] = ntyp;
    row[QStringLiteral("nuse")] = nuse;
    row[QStringLiteral("ctry")] = QStringLiteral("FR");
    row[QStringLiteral("iden")] = QStringLiteral("QTA");
    row[QStringLiteral("name")] = QStringLiteral("QTALPHA");
    row[QStringLiteral("nfrq")] = 113.35;
    row[QStringLiteral("nlat")] = 177000.0;
    row[QStringLiteral("nlon")] = 1288800.0;
    return row;
}

// The query the main window hands an editor: standing on the row.
QSqlQuery lookupWpt(Env &env, const QString &key)
{
    QSqlQuery q(env.wpt());
    env.settings->sqlMgr->selectWPT(key, true, q);
    q.first();
    return q;
}

QSqlQuery lookupNav(Env &env, const QString &key)
{
    QSqlQuery q(env.gen());
    env.settings->sqlMgr->selectNAV(key, true, q);
    q.first();
    return q;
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
    void wptExportRefusesSeparator();
    void wptExportMakesDataFolder();
    void editorRecordWriteFails_data();
    void editorRecordWriteFails();
    void wptPositionDialog();
    void wptFailedWriteStillAccepted();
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
    void navExportRefusesSeparator();
    void navNdbMarkerAndFormats();
    void navPositionDialogConsumesPress();
    void navButtonsIndependent();
    void enterDoesNotPressOk();
};

// Position-entry dialog.

void TestDialogs::latLonShowsPosition_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<QString>("edLat");
    QTest::addColumn<QString>("edLat2");
    QTest::addColumn<QString>("latDms");
    QTest::addColumn<QString>("edLon");
    QTest::addColumn<QString>("edLon2");
    QTest::addColumn<QString>("lonDms");

    QTest::newRow("north east, no rounding before the split")
        << 175320.0 << 8280.0 << "175320.00" << "48.70000°" << "N 48 42 0.00" << "8280.00" << "2.30000°"
        << "E 2 17 60.00";
    QTest::newRow("zero is south and west") << 0.0 << 0.0 << "0.00" << "0.00000°" << "S 0 0 0.00" << "0.00"
                                            << "0.00000°" << "W 0 0 0.00";
    QTest::newRow("south, negative west") << -120000.5 << -3600.0 << "-120000.50" << "-33.33347°"
                                          << "S 33 20 0.50" << "-3600.00" << "-1.00000°" << "W 1 0 0.00";
    QTest::newRow("west stored above 648000") << 175320.0 << 1292400.0 << "175320.00" << "48.70000°"
                                              << "N 48 42 0.00" << "1292400.00" << "-1.00000°" << "W 1 0 0.00";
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
    QCOMPARE(dlg.m_lon, lon);
}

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
    QTest::newRow("north latitude") << true << 0 << 48 << 42 << 30.5 << 175350.5 << "48.70847°";
    QTest::newRow("sixty seconds") << true << 0 << 10 << 5 << 60.0 << 36360.0 << "10.10000°";
    QTest::newRow("west longitude") << false << 1 << 10 << 0 << 0.0 << 1260000.0 << "-10.00000°";
    QTest::newRow("east longitude") << false << 0 << 2 << 17 << 60.0 << 8280.0 << "2.30000°";
    QTest::newRow("west zero is a full turn") << false << 1 << 0 << 0 << 0.0 << 1296000.0 << "0.00000°";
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
    sbSec->setValue(sec == 0 ? 1 : 0);
    sbSec->setFocus();
    QVERIFY(sbSec->hasFocus());
    sbSec->setValue(sec);

    QCOMPARE(latitude ? dlg.m_lat : dlg.m_lon, stored);
    QCOMPARE(lineText(&dlg, latitude ? "edLat" : "edLon"), QString::number(stored, 'f', 2));
    QCOMPARE(lineText(&dlg, latitude ? "edLat_2" : "edLon_2"), degreesText);
    QCOMPARE(latitude ? dlg.m_lon : dlg.m_lat, 3661.0);
}

void TestDialogs::latLonHemisphereChange()
{
    CDialogLatLon dlg(nullptr);
    dlg.setLatLon(-36000, 3600);
    QVERIFY(activate(&dlg));
    auto *ns = child<QComboBox>(&dlg, "cbNS");
    auto *ew = child<QComboBox>(&dlg, "cbEW");

    ew->setFocus();
    ew->setCurrentIndex(1);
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
    QCOMPARE(dlg.m_lat, -36000.0);
    ns->setCurrentIndex(0);
    QCOMPARE(dlg.m_lat, 7200.0);
    child<QLineEdit>(&dlg, "edLat")->setText(QStringLiteral("abc"));
    ns->setCurrentIndex(1);
    QCOMPARE(dlg.m_lat, 0.0);
}

void TestDialogs::latLonIgnoresUnfocusedChanges()
{
    CDialogLatLon dlg(nullptr);
    dlg.setLatLon(175320, 8280);
    QVERIFY(activate(&dlg));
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
        QCOMPARE(child<QSpinBox>(&dlg, "sbLatDeg")->maximum(), 80);
        QCOMPARE(child<QSpinBox>(&dlg, "sbLonDeg")->maximum(), 180);
        QCOMPARE(child<QSpinBox>(&dlg, "sbLatMin")->maximum(), 59);
        QCOMPARE(child<QDoubleSpinBox>(&dlg, "sbLonSec")->maximum(), 60.0);
        QCOMPARE(child<QDoubleSpinBox>(&dlg, "sbLatSec")->width(), 60);
        QCOMPARE(child<QComboBox>(&dlg, "cbNS")->itemText(1), QStringLiteral("S"));
        QCOMPARE(child<QComboBox>(&dlg, "cbEW")->itemText(1), QStringLiteral("W"));
    }
    for (const bool ok : {true, false}) {
        CDialogLatLon dlg(nullptr);
        dlg.setLatLon(1, 2);
        ModalDialogHelper dialogs;
        dialogs.answerWith([ok](QWidget *w) {
            auto *box = w->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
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
    QCOMPARE(lineText(&dlg, "leTile"), QString::number(env.settings->globeTileKey(175320, 8280)));
    QCOMPARE(lineText(&dlg, "leName"), QString());
    QCOMPARE(lineText(&dlg, "leIden"), QString());
    QCOMPARE(child<QComboBox>(&dlg, "cbCtry")->currentText(), QStringLiteral("FR"));
    QCOMPARE(child<QComboBox>(&dlg, "cbCtry")->count(), 3);
    QCOMPARE(lineText(&dlg, "leUkey"), QStringLiteral("FR"));
    QVERIFY(isChecked(&dlg, "rbUnNamed"));
    QVERIFY(isChecked(&dlg, "rbHigh"));
    QCOMPARE(child<QRadioButton>(&dlg, "rbUnNamed")->text(), QStringLiteral(" 1 UNAMED"));
    QCOMPARE(child<QLineEdit>(&dlg, "leIden")->maxLength(), 5);
    QCOMPARE(child<QLineEdit>(&dlg, "leUkey")->maxLength(), 10);
    QCOMPARE(child<QLineEdit>(&dlg, "leName")->maxLength(), 26);
    QVERIFY(child<QLineEdit>(&dlg, "sbLat")->isReadOnly());
    QVERIFY(child<QLineEdit>(&dlg, "leTile")->isReadOnly());
    QVERIFY(isChecked(&dlg, "cbUpdateDB"));
    QVERIFY(!child<QCheckBox>(&dlg, "cbUpdateDB")->isEnabled());
    QVERIFY(!isChecked(&dlg, "cbSaveCSV"));
    QVERIFY(child<QDialogButtonBox>(&dlg, "buttonBox")->buttons().isEmpty());
    QVERIFY(!child<QPushButton>(&dlg, "pbOK")->autoDefault());
    QVERIFY(!child<QPushButton>(&dlg, "pbOK")->isDefault());
    QVERIFY(dlg.m_script.isEmpty());
}

void TestDialogs::wptNameRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("iden");
    QTest::addColumn<QString>("ukey");
    QTest::newRow("short") << "ab" << "AB" << "AB" << "ABFR";
    QTest::newRow("longer") << "Abcdefg" << "ABCDEFG" << "ABCD" << "ABCDEFR";
    QTest::newRow("spaces and digits count") << "a 1b2c" << "A 1B2C" << "A 1B" << "A 1B2FR";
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
    key->setText(QStringLiteral("ABCDEFR"));
    ctry->setCurrentIndex(ctry->findText(QStringLiteral("GB")));
    QCOMPARE(key->text(), QStringLiteral("ABCDEGB"));
    key->clear();
    ctry->setCurrentIndex(ctry->findText(QStringLiteral("IT")));
    QCOMPARE(key->text(), QStringLiteral("IT"));
    key->setText(QStringLiteral("A"));
    ctry->setCurrentIndex(-1);
    QCOMPARE(key->text(), QString());
}

void TestDialogs::wptLoadedCodesWrittenBack_data()
{
    QTest::addColumn<int>("wtyp");
    QTest::addColumn<int>("wuse");
    QTest::addColumn<QString>("typeButton");
    QTest::addColumn<QString>("useButton");
    QTest::addColumn<int>("writtenTyp");
    QTest::addColumn<int>("writtenUse");
    QTest::addColumn<QString>("word");

    QTest::newRow("1/1") << 1 << 1 << "rbUnNamed" << "rbHigh" << 1 << 1 << "High";
    QTest::newRow("4/2") << 4 << 2 << "rbNDB" << "rbLow" << 4 << 2 << "Low";
    QTest::newRow("6/3") << 6 << 3 << "rbNamed" << "rbBoth" << 6 << 3 << "High/Low";
    QTest::newRow("usage 4 is terminal") << 9 << 4 << "rbOffRoute" << "rbTerm" << 9 << 4 << "Terminal";
    QTest::newRow("usage 5 is rnav") << 12 << 5 << "rbRNAV" << "rbRnav" << 12 << 5 << "RNAV";
    QTest::newRow("vfr type wins the word") << 10 << 2 << "rbVFR" << "rbLow" << 10 << 2 << "VFR";
    QTest::newRow("vfr usage has no word") << 1 << 6 << "rbUnNamed" << "rbVFR_2" << 1 << 6 << "";
    QTest::newRow("unknown codes keep the defaults") << 7 << 9 << "rbUnNamed" << "rbHigh" << 1 << 1 << "High";
}

void TestDialogs::wptLoadedCodesWrittenBack()
{
    QFETCH(int, wtyp);
    QFETCH(int, wuse);
    QFETCH(QString, typeButton);
    QFETCH(QString, useButton);
    QFETCH(int, writtenTyp);
    QFETCH(int, writtenUse);
    QFETCH(QString, word);

    Env env;
    QVERIFY(env.start());
    QVERIFY(FixtureDb::insertRow(env.wpt(), QStringLiteral("WPT"), wptRow(QStringLiteral("KEYGB"), wtyp, wuse)));
    CDialogWpt dlg(lookupWpt(env, QStringLiteral("KEYGB")), nullptr);
    QVERIFY(isChecked(&dlg, qPrintable(typeButton)));
    QVERIFY(isChecked(&dlg, qPrintable(useButton)));
    // The identifier is cut to the form's limit; the stored position is shown as stored.
    QCOMPARE(lineText(&dlg, "leIden"), QStringLiteral("IDENT"));
    QCOMPARE(lineText(&dlg, "leTile"), QStringLiteral("1001"));
    QCOMPARE(lineText(&dlg, "sbLat"), QStringLiteral("177000.5"));
    QCOMPARE(child<QComboBox>(&dlg, "cbCtry")->currentText(), QStringLiteral("GB"));

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok);
    child<QPushButton>(&dlg, "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Nouveau WAYPOINT"));
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("NAME1 a été modifié/ajouté à la base WPT.db"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    const QList<QStringList> rows = rowsWhere(env.settings->dbWPT, QStringLiteral("WPT"), QStringLiteral("ukey"),
                                              QStringLiteral("KEYGB"));
    QCOMPARE(rows.size(), 1);
    const QStringList expected{QStringLiteral("1001"), QStringLiteral("IDENT"), QStringLiteral("KEYGB"),
                               QStringLiteral("NAME1"), QStringLiteral("GB"), QStringLiteral("stat#1"),
                               QStringLiteral("78"), QString::number(writtenTyp), QString::number(writtenUse),
                               QStringLiteral("177000.5"), QStringLiteral("1292400"), QStringLiteral("1012"),
                               QStringLiteral("1013.25"), QStringLiteral("1014.25"), QStringLiteral("1015.25"),
                               QStringLiteral("wnav#1")};
    QCOMPARE(rows.first(), expected);
    QVERIFY2(dlg.m_script.contains(QStringLiteral("<br/>NAME1 (%1)<br/>").arg(word)), qPrintable(dlg.m_script));
    QVERIFY(dlg.m_script.startsWith(QStringLiteral("addWPTMarker2(new google.maps.LatLng(49.16681,-1.00000),"
                                                   "\"NAME1-KEYGB\",%1,")
                                        .arg(writtenUse)));
}

void TestDialogs::wptLoadKeepsStoredKey()
{
    Env env;
    QVERIFY(env.start());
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
    QCOMPARE(child<QComboBox>(&missing, "cbCtry")->currentIndex(), -1);
    // A change the user makes still applies the rule.
    child<QComboBox>(&other, "cbCtry")->setCurrentIndex(0);
    QCOMPARE(lineText(&other, "leUkey"), QStringLiteral("KEYFR"));
}

void TestDialogs::wptNewWrittenWithExport()
{
    Env env;
    QVERIFY(env.start());
    ExportFolder data;
    QVERIFY(data.make());
    const QString file = data.file(QStringLiteral("QTALPHA"));
    // An older file of that name is replaced.
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older and longer record that must not survive\n");
    }

    CDialogWpt dlg(175320, 8280, nullptr);
    QVERIFY(activate(&dlg));
    auto *name = child<QLineEdit>(&dlg, "leName");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("qtalpha"));
    child<QCheckBox>(&dlg, "cbSaveCSV")->setChecked(true);

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok);
    dialogs.answerMessageBox(QMessageBox::Ok);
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
    QCOMPARE(record, QStringLiteral("WPT;WPT;+;%1;QTAL;QTALPFR;QTALPHA;FR;;78;1;1;175320.00;8280.00;0;0;0;0;")
                         .arg(tile)
                         .toUtf8());
    QCOMPARE(record.split(';').size(), 19);

    const QList<QStringList> rows = rowsWhere(env.settings->dbWPT, QStringLiteral("WPT"), QStringLiteral("ukey"),
                                              QStringLiteral("QTALPFR"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first(), (QStringList{tile, "QTAL", "QTALPFR", "QTALPHA", "FR", "", "78", "1", "1", "175320",
                                        "8280", "0", "0", "0", "0", ""}));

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
    row[QStringLiteral("name")] = QStringLiteral("A\"B\\<C");
    row[QStringLiteral("wlon")] = 1296000.0;
    row[QStringLiteral("wlat")] = -36000.0;
    QVERIFY(FixtureDb::insertRow(env.wpt(), QStringLiteral("WPT"), row));
    CDialogWpt dlg(lookupWpt(env, QStringLiteral("QKEY")), nullptr);
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok);
    child<QPushButton>(&dlg, "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dlg.m_script,
             QStringLiteral("addWPTMarker2(new google.maps.LatLng(-10.00000,0.00000),\"A\\\"B\\\\<C-QKEY\",3,"
                            "\"<font color=blue><b>Waypoint IDENT</b><font color=black><br/>A\\\"B\\\\&lt;C (High/Low)"
                            "<br/>10 00' 00.00 S - 000 00' 00.00 E\")"));
}

void TestDialogs::wptExportRefusesSeparator()
{
    Env env;
    QVERIFY(env.start());
    ExportFolder data;
    QVERIFY(data.make());
    data.file(QStringLiteral("QT;SEMI"));
    const QStringList before = ExportFolder::entries();

    CDialogWpt dlg(175320, 8280, nullptr);
    child<QLineEdit>(&dlg, "leName")->setText(QStringLiteral("QT;SEMI"));
    child<QLineEdit>(&dlg, "leUkey")->setText(QStringLiteral("QTSEMFR"));
    child<QCheckBox>(&dlg, "cbSaveCSV")->setChecked(true);
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok);
    child<QPushButton>(&dlg, "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 1);
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Nouveau WAYPOINT: export"));
    // Nothing is written and the user can correct the name.
    QCOMPARE(ExportFolder::entries(), before);
    QVERIFY(rowsWhere(env.settings->dbWPT, QStringLiteral("WPT"), QStringLiteral("ukey"), QStringLiteral("QTSEMFR"))
                .isEmpty());
    QVERIFY(dlg.m_script.isEmpty());
    QVERIFY(dlg.result() != QDialog::Accepted);
    // Without the export the row itself can be written.
    QVERIFY(!dlg.writeCsvAdd(1, 1));
}

// A fresh installation has no Data folder: the first record makes it.
void TestDialogs::wptExportMakesDataFolder()
{
    Env env;
    QVERIFY(env.start());
    ExportFolder data;
    if (data.existedBefore())
        QSKIP("a Data folder of the user's stands beside the executable");
    QVERIFY(!QDir(ExportFolder::path()).exists());

    CDialogWpt dlg(175320, 8280, nullptr);
    child<QLineEdit>(&dlg, "leName")->setText(QStringLiteral("QTNODATA"));
    child<QCheckBox>(&dlg, "cbSaveCSV")->setChecked(true);
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok);
    dialogs.answerMessageBox(QMessageBox::Ok);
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
    QVERIFY(!dlg.writeCsvAdd(1, 1));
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
    if (diskFull) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("an older record") == 15);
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
    // The disk fills once the row is in the database, before its record.
    dialogs.answerWith([&](QWidget *w) {
        if (diskFull)
            limit.apply(0);
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
    });
    dialogs.answerMessageBox(QMessageBox::Ok);
    child<QPushButton>(dlg.get(), "pbOK")->click();
    QCOMPARE(limit.isApplied(), diskFull);
    limit.lift();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(0).text,
             QStringLiteral("QTFAIL a été modifié/ajouté à la base %1").arg(navaid ? "GEN.db" : "WPT.db"));
    QCOMPARE(dialogs.seen().at(1).title, navaid ? QStringLiteral("Nouveau NAVAID: export") : QStringLiteral("Nouveau WAYPOINT: export"));
    QCOMPARE(dialogs.seen().at(1).text,
             QStringLiteral("Le fichier d'export pour QTFAIL\nn'a pas pu être enregistré dans %1").arg(file));
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(rowsWhere(navaid ? env.settings->dbGEN : env.settings->dbWPT, navaid ? QStringLiteral("NAV") : QStringLiteral("WPT"),
                       QStringLiteral("name"), QStringLiteral("QTFAIL")).size(),
             1);
    if (diskFull) {
        QCOMPARE(ExportFolder::read(file), QByteArray("an older record"));
        QCOMPARE(ExportFolder::entries().filter(QStringLiteral("QTFAIL")), QStringList{"QTFAIL.CSV"});
    } else {
        QVERIFY(QFileInfo(file).isDir());
        QVERIFY(QDir(file).removeRecursively());
    }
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
        dialogs.answerReject();
        dialogs.answerWith([&](QWidget *w) {
            auto *position = qobject_cast<CDialogLatLon *>(w);
            QVERIFY(position);
            shownLat = position->findChild<QLineEdit *>(QStringLiteral("edLat"))->text();
            shownLon = position->findChild<QLineEdit *>(QStringLiteral("edLon"))->text();
            position->setLatLon(36000.126, 1292400);
            position->accept();
        });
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
        QCOMPARE(lineText(&dlg, "leTile"), QString::number(env.settings->globeTileKey(36000.126, 1292400)));
    }

    // The press goes on to the field.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    ModalDialogHelper again;
    again.answerReject();
    QVERIFY(!dlg.eventFilter(lat, &press));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QVERIFY(!dlg.eventFilter(lat, &release));
    QCOMPARE(again.seenCount(), 1);
}

void TestDialogs::wptFailedWriteStillAccepted()
{
    Env env;
    QVERIFY(env.start());
    QSqlQuery drop(env.wpt());
    QVERIFY(drop.exec(QStringLiteral("DROP TABLE WPT")));
    CDialogWpt dlg(175320, 8280, nullptr);
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok);
    child<QPushButton>(&dlg, "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 1);
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("SQL Error"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.m_script.isEmpty());
}

void TestDialogs::wptCancelWritesNothing()
{
    Env env;
    QVERIFY(env.start());
    CDialogWpt dlg(175320, 8280, nullptr);
    child<QLineEdit>(&dlg, "leName")->setText(QStringLiteral("QTCANCEL"));
    child<QLineEdit>(&dlg, "leUkey")->setText(QStringLiteral("QTCANFR"));
    ModalDialogHelper dialogs;
    dialogs.answerWith([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("pbCancel"))->click(); });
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
    QCOMPARE(freq->minimum(), 108.0);
    QCOMPARE(freq->maximum(), 1750.0);
    QCOMPARE(freq->singleStep(), 0.025);
    QCOMPARE(freq->decimals(), 3);
    QCOMPARE(child<QComboBox>(&dlg, "cbCtry")->currentText(), QStringLiteral("FR"));
    QCOMPARE(lineText(&dlg, "leUkey"), QString());
    QCOMPARE(lineText(&dlg, "leIden"), QString());
    QCOMPARE(lineText(&dlg, "leName"), QString());
    QCOMPARE(lineText(&dlg, "sbLat"), QStringLiteral("177000.00"));
    QCOMPARE(lineText(&dlg, "sbLon"), QStringLiteral("1288800.00"));
    QCOMPARE(lineText(&dlg, "leTile"), QString::number(env.settings->globeTileKey(177000, 1288800)));
    QVERIFY(child<QLineEdit>(&dlg, "leUkey")->isReadOnly());
    QCOMPARE(child<QLineEdit>(&dlg, "leIden")->maxLength(), 5);
    QVERIFY(child<QLineEdit>(&dlg, "leName")->maxLength() > 1000);
    QVERIFY(isChecked(&dlg, "cbUpdateDB"));
    QVERIFY(!child<QCheckBox>(&dlg, "cbUpdateDB")->isEnabled());
    QVERIFY(!child<QPushButton>(&dlg, "pbOK")->autoDefault());
    QCOMPARE(child<QButtonGroup>(&dlg, "buttonGroup")->buttons().size(), 5);
}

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
    child<QLineEdit>(&dlg, "leUkey")->setText(QStringLiteral("QTFREQKEY"));
    child<QRadioButton>(&dlg, qPrintable(type))->setChecked(true);
    child<QDoubleSpinBox>(&dlg, "sbFreq")->setValue(freq);

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok);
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

    QTest::newRow("first of its prefix") << QStringList() << "a" << 0 << "FR1QTA1";
    QTest::newRow("taken, yes") << QStringList{"FR1QTA1"} << "a" << int(QMessageBox::Yes) << "FR1QTA2";
    QTest::newRow("taken, no keeps the key") << QStringList{"FR1QTA1"} << "a" << int(QMessageBox::No) << "OLD";
    QTest::newRow("1 and 2 taken gives 3") << QStringList{"FR1QTA1", "FR1QTA2"} << "a" << int(QMessageBox::Yes)
                                           << "FR1QTA3";
    QTest::newRow("free number 1") << QStringList{"FR1QTA2"} << "a" << int(QMessageBox::Yes) << "FR1QTA1";
    QTest::newRow("ten is not one") << QStringList{"FR1QTA10"} << "a" << int(QMessageBox::Yes) << "FR1QTA1";
    QTest::newRow("case counts") << QStringList{"fr1qta1"} << "a" << 0 << "FR1QTA1";
    QTest::newRow("longer ident is another prefix") << QStringList{"FR1QTAB1"} << "a" << 0 << "FR1QTA1";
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
    iden->setText(QStringLiteral("qt"));
    child<QLineEdit>(&dlg, "leUkey")->setText(QStringLiteral("OLD"));
    iden->setFocus();
    iden->end(false);

    ModalDialogHelper dialogs;
    if (answer)
        dialogs.answerMessageBox(QMessageBox::StandardButton(answer));
    else
        dialogs.arm();
    QTest::keyClicks(iden, typed);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), answer ? 1 : 0);
    if (answer) {
        QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Nouveau NAVAID"));
        QCOMPARE(dialogs.seen().at(0).text,
                 QStringLiteral("Le navaid %1 existe déja.\nVoulez vous continuer ?").arg(iden->text()));
    }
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
    for (const QChar c : QStringLiteral("abc")) {
        QTest::keyClick(iden, c.toLatin1());
        keys << lineText(&dlg, "leUkey");
    }
    QCOMPARE(keys, (QStringList{"FR1A1", "FR1AB1", "FR1ABC1"}));
    QCOMPARE(iden->text(), QStringLiteral("ABC"));

    auto *ctry = child<QComboBox>(&dlg, "cbCtry");
    ctry->setCurrentIndex(ctry->findText(QStringLiteral("GB")));
    QCOMPARE(lineText(&dlg, "leUkey"), QStringLiteral("GB1ABC1"));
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
    QTest::keyClick(iden, 'x');
    QTest::keyClick(iden, Qt::Key_Backspace);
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

    QTest::newRow("vor high") << 1 << 1 << "rbVOR" << "rbHigh" << 1 << 1 << "addVORMarker2(";
    QTest::newRow("tacan low") << 4 << 2 << "rbTACAN" << "rbLow" << 4 << 2 << "addVORMarker2(";
    QTest::newRow("tacan of code 5 opens as tacan") << 5 << 3 << "rbTACAN" << "rbBoth" << 4 << 3
                                                    << "addVORMarker2(";
    QTest::newRow("ndb terminal") << 8 << 4 << "rbNDB" << "rbTerm" << 8 << 4 << "addNDBMarker2(";
    QTest::newRow("vor dme rnav") << 17 << 5 << "rbVORDME" << "rbRnav" << 17 << 5 << "addVORMarker2(";
    QTest::newRow("ndb dme") << 24 << 1 << "rbNDBDME" << "rbHigh" << 24 << 1 << "addNDBMarker2(";
    QTest::newRow("unknown codes keep the defaults") << 99 << 7 << "rbVOR" << "rbBoth" << 1 << 3
                                                     << "addVORMarker2(";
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

    Env env;
    QVERIFY(env.start());
    QVariantMap row = navRow(QStringLiteral("FR1QTA1"), ntyp, nuse);
    const bool ndb = marker.contains(QLatin1String("NDB"));
    row[QStringLiteral("nfrq")] = ndb ? 415.5 : 113.35;
    QVERIFY(FixtureDb::insertRow(env.gen(), QStringLiteral("NAV"), row));
    CDialogNav dlg(lookupNav(env, QStringLiteral("FR1QTA1")), nullptr);
    QVERIFY(isChecked(&dlg, qPrintable(typeButton)));
    QVERIFY(isChecked(&dlg, qPrintable(useButton)));
    QCOMPARE(lineText(&dlg, "leUkey"), QStringLiteral("FR1QTA1"));
    QCOMPARE(lineText(&dlg, "leTile"), QStringLiteral("1001"));

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok);
    child<QPushButton>(&dlg, "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("QTALPHA a été modifié/ajouté à la base GEN.db"));

    const QList<QStringList> rows =
        rowsWhere(env.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), QStringLiteral("FR1QTA1"));
    QCOMPARE(rows.size(), 1);
    // Columns without a widget come back unchanged.
    const QStringList expected{"1001", "FR1QTA1", "QTA", "QTALPHA", ndb ? "415.5" : "113.35", "1006.25", "1007.25",
                               "FR", "stat#1", QString::number(writtenTyp), "1011", QString::number(writtenUse),
                               "177000", "1288800", "1015", "1016.25", "1017.25"};
    QCOMPARE(rows.first(), expected);
    QVERIFY2(dlg.m_script.startsWith(marker + QStringLiteral("new google.maps.LatLng(49.16667,-2.00000),"
                                                             "\"QTALPHA-FR1QTA1\",%1,")
                                                  .arg(ndb ? writtenUse : writtenTyp)),
             qPrintable(dlg.m_script));
}

void TestDialogs::navEditKeepsKey()
{
    Env env;
    QVERIFY(env.start());
    QVERIFY(FixtureDb::insertRow(env.gen(), QStringLiteral("NAV"), navRow(QStringLiteral("FR1QTA1"), 1, 3)));
    {
        CDialogNav dlg(lookupNav(env, QStringLiteral("FR1QTA1")), nullptr);
        child<QLineEdit>(&dlg, "leName")->setText(QStringLiteral("QTRENAMED"));
        child<QRadioButton>(&dlg, "rbLow")->setChecked(true);
        child<QDoubleSpinBox>(&dlg, "sbFreq")->setValue(110.5);
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Ok);
        child<QPushButton>(&dlg, "pbOK")->click();
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    }
    QSqlQuery count(env.gen());
    QVERIFY(count.exec(QStringLiteral("SELECT COUNT(*), MAX(name), MAX(nuse), MAX(nfrq) FROM NAV")));
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), 1);
    QCOMPARE(count.value(1).toString(), QStringLiteral("QTRENAMED"));
    QCOMPARE(count.value(2).toInt(), 2);
    QCOMPARE(count.value(3).toDouble(), 110.5);

    // Clicking the checked type again asks, and Yes gives the next number.
    CDialogNav dlg(lookupNav(env, QStringLiteral("FR1QTA1")), nullptr);
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Yes);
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
    QTest::keyClicks(iden, QStringLiteral("qta"));
    child<QLineEdit>(&dlg, "leName")->setText(QStringLiteral("QTALPHA"));
    child<QDoubleSpinBox>(&dlg, "sbFreq")->setValue(113.35);
    child<QCheckBox>(&dlg, "cbSaveCSV")->setChecked(true);

    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok);
    dialogs.answerMessageBox(QMessageBox::Ok);
    child<QPushButton>(&dlg, "pbOK")->click();
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("QTALPHA a été modifié/ajouté à la base GEN.db"));
    QCOMPARE(dialogs.seen().at(1).title, QStringLiteral("Nouveau NAVAID: export"));
    QCOMPARE(dialogs.seen().at(1).text,
             QStringLiteral("Le fichier d'export pour QTALPHA\na été enregistré dans %1").arg(file));

    const QString tile = QString::number(env.settings->globeTileKey(177000, 1288800));
    QCOMPARE(ExportFolder::read(file),
             QStringLiteral("GEN;NAV;+;%1;FR1QTA1;QTA;QTALPHA;113.35;0;0;FR;;1;0;3;177000.00;1288800.00;0;0;0")
                 .arg(tile)
                 .toUtf8());
    const QList<QStringList> rows =
        rowsWhere(env.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), QStringLiteral("FR1QTA1"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first(), (QStringList{tile, "FR1QTA1", "QTA", "QTALPHA", "113.35", "0", "0", "FR", "", "1", "0",
                                        "3", "177000", "1288800", "0", "0", "0"}));
    QCOMPARE(dlg.m_script,
             QStringLiteral("addVORMarker2(new google.maps.LatLng(49.16667,-2.00000),\"QTALPHA-FR1QTA1\",1,"
                            "\"<font color=blue><b>VOR QTA</b><font color=black><br/>QTALPHA<br/>113.350 Mhz<br/>"
                            "49 10' 00.00 N - 002 00' 00.00 W\")"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

void TestDialogs::navExportRefusesSeparator()
{
    // A name holding the separator is refused before anything is written.
    Env env;
    QVERIFY(env.start());
    CDialogNav semi(177000, 1288800, nullptr);
    child<QLineEdit>(&semi, "leName")->setText(QStringLiteral("QT;NAV"));
    child<QLineEdit>(&semi, "leUkey")->setText(QStringLiteral("QTSEMI1"));
    child<QCheckBox>(&semi, "cbSaveCSV")->setChecked(true);
    ModalDialogHelper refused;
    refused.answerMessageBox(QMessageBox::Ok);
    child<QPushButton>(&semi, "pbOK")->click();
    QVERIFY2(refused.problems().isEmpty(), qPrintable(problems(refused)));
    QCOMPARE(refused.seenCount(), 1);
    QCOMPARE(refused.seen().at(0).title, QStringLiteral("Nouveau NAVAID: export"));
    QVERIFY(rowsWhere(env.settings->dbGEN, QStringLiteral("NAV"), QStringLiteral("ukey"), QStringLiteral("QTSEMI1"))
                .isEmpty());
    QVERIFY(semi.result() != QDialog::Accepted);
}

void TestDialogs::navNdbMarkerAndFormats()
{
    Env env;
    QVERIFY(env.start());
    for (const double f : {415.5, 1234.567}) {
        CDialogNav dlg(-36000, 8280, nullptr);
        child<QRadioButton>(&dlg, "rbNDB")->setChecked(true);
        child<QRadioButton>(&dlg, "rbTerm")->setChecked(true);
        child<QLineEdit>(&dlg, "leIden")->setText(QStringLiteral("Q\"T"));
        child<QLineEdit>(&dlg, "leName")->setText(QStringLiteral("N\\B&"));
        child<QLineEdit>(&dlg, "leUkey")->setText(QStringLiteral("FR5QT1"));
        child<QDoubleSpinBox>(&dlg, "sbFreq")->setValue(f);
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Ok);
        child<QPushButton>(&dlg, "pbOK")->click();
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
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
        QCOMPARE(rows.first().at(9), QStringLiteral("8"));
        QCOMPARE(rows.first().at(11), QStringLiteral("4"));
    }
}

void TestDialogs::navPositionDialogConsumesPress()
{
    Env env;
    QVERIFY(env.start());
    CDialogNav dlg(177000, 1288800, nullptr);
    child<QLineEdit>(&dlg, "leUkey")->setText(QStringLiteral("FR1KEEP1"));
    auto *lat = child<QLineEdit>(&dlg, "sbLat");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);

    ModalDialogHelper dialogs;
    dialogs.answerReject();
    dialogs.answerWith([](QWidget *w) {
        auto *position = qobject_cast<CDialogLatLon *>(w);
        QVERIFY(position);
        QCOMPARE(position->m_lon, 1288800.0);
        position->setLatLon(36000, 3600);
        position->accept();
    });
    QVERIFY(dlg.eventFilter(lat, &press));
    QCOMPARE(lat->text(), QStringLiteral("177000.00"));
    QVERIFY(dlg.eventFilter(child<QLineEdit>(&dlg, "sbLon"), &press));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(problems(dialogs)));
    QCOMPARE(lat->text(), QStringLiteral("36000.00"));
    QCOMPARE(lineText(&dlg, "sbLon"), QStringLiteral("3600.00"));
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
    child<QRadioButton>(&dlg, "rbNDB")->click();
    child<QRadioButton>(&dlg, "rbRnav")->click();
    QVERIFY(isChecked(&dlg, "rbNDB"));
    QVERIFY(isChecked(&dlg, "rbRnav"));
    QVERIFY(!isChecked(&dlg, "rbBoth"));
    child<QRadioButton>(&dlg, "rbVORDME")->click();
    QVERIFY(isChecked(&dlg, "rbRnav"));
    QVERIFY(!isChecked(&dlg, "rbNDB"));
    QCOMPARE(dlg.navKeyType(), 4);
}

void TestDialogs::enterDoesNotPressOk()
{
    Env env;
    QVERIFY(env.start());
    CDialogWpt wpt(175320, 8280, nullptr);
    CDialogNav nav(175320, 8280, nullptr);
    for (QDialog *dlg : {static_cast<QDialog *>(&wpt), static_cast<QDialog *>(&nav)}) {
        QVERIFY(activate(dlg));
        auto *name = child<QLineEdit>(dlg, "leName");
        name->setFocus();
        ModalDialogHelper dialogs;
        dialogs.arm();
        QTest::keyClick(name, Qt::Key_Return);
        QTest::keyClick(name, Qt::Key_Enter);
        QCOMPARE(dialogs.seenCount(), 0);
        QVERIFY(dlg->isVisible());
        dlg->hide();
    }
    QVERIFY(wpt.m_script.isEmpty());
    QVERIFY(nav.m_script.isEmpty());
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
