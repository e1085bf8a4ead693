/*
 * Drives the start-position button of a real but hidden main window and checks the message boxes,
 * the situation file and the simulator's ini that result. Both tests set the position and the
 * first waypoint straight on the flight plan held by the global singleton, queue the answers to
 * the expected boxes, then click. The answers have to be queued before the click, because the
 * click returns after the modal boxes are closed. One test follows the refusal and the success,
 * the other a failed write of the ini.
 */
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

#include "cflightplan.h"
#include "filesizelimit.h"
#include "cnavglobalvar.h"
#include "mainwindow.h"
#include "modaldialog.h"
#include "simtree.h"
#include "windowfixture.h"

namespace {

// The main window, hidden, on a throw-away simulator tree whose ini names a start situation.
class StartWindow : public WindowFixture
{
public:
    // Builds the tree first and opens the window on it only if that worked; false means either
    // step failed, and the test must stop there.
    bool start()
    {
        SimTree::Options options;
        // Gives the ini an old value, so that a test can see it replaced or kept.
        options.iniContents = SimTree::defaultIniContents() + "startupSituation=Saved Simulations/OLD.SIT\n";
        Options hidden;
        hidden.show = false;
        return makeTree(options) && open(hidden);
    }
};

} // namespace

// The main window's start-situation slots on a throw-away simulator tree.
class TestStartSlots : public QObject
{
    Q_OBJECT

private slots:
    void startSlots()
    {
        StartWindow w;
        QVERIFY(w.start());
        const SimTree &tree = w.tree();
        MainWindow &window = *w.window;
        ModalDialogHelper &dialogs = w.dialogs;

        // The window works on the plan in the global singleton, so it is fetched once the window
        // is open.
        CFlightPlan *plan = CNavGlobalVar::instance()->m_flightPlan;
        QVERIFY(plan);
        QCOMPARE(plan->m_grid, window.findChild<QTableWidget *>("fltplnGrid"));
        QVERIFY(plan->m_points.isEmpty());

        // Positions are in arcseconds: 3600 is 1 degree north and 7200 is 2 degrees east, which
        // the situation file must show as 01 00' 00.00" and 002 00' 00.00".
        plan->m_start.latitude = 3600;
        plan->m_start.longitude = 7200;
        // The spin box may change the heading alone; the latitude set just before has to stay.
        window.findChild<QSpinBox *>("spInertial")->setValue(90);
        QCOMPARE(plan->m_start.heading, 90.0);
        QCOMPARE(plan->m_start.latitude, 3600.0);

        auto *start = window.findChild<QPushButton *>("btnStartPos");
        // A click on a disabled button does nothing, so the test enables it itself.
        start->setEnabled(true);
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Vous devez choisir un aéroport"));
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(dialogs.seenCount(), 1);
        QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("Vous devez choisir un aéroport en première ligne."));

        // With an airport as first point, the refusal turns into a question. The ident appears in
        // the question, and the name becomes the file name: Paris Orly gives PARIS ORLY.SIT.
        CFpWaypoint *airport = plan->newPoint();
        airport->usage = "airp";
        airport->name = "Paris Orly";
        airport->ident = "LFPO";
        plan->m_points << airport;
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("comme départ dans Arvandel"));
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(dialogs.seenCount(), 2);
        QCOMPARE(dialogs.seen().at(1).text, QStringLiteral("Voulez vous définir LFPO comme départ dans Arvandel ?"));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));

        QFile sit(tree.savedSimulationsDir() + "/PARIS ORLY.SIT");
        QVERIFY(sit.open(QIODevice::ReadOnly));
        QVERIFY(sit.readAll().contains("\t\t01 00' 00.00\" N\n\t\t002 00' 00.00\" E\n\t\t0\n"));
        QFile ini(tree.iniPath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // Comparing the whole file shows that nothing but the value of startupSituation changed.
        QCOMPARE(ini.readAll(), (SimTree::defaultIniContents()
                                 + "startupSituation=Saved Simulations/PARIS ORLY.SIT\n").toUtf8());
    }

    // The disk fills while the user answers the question: the ini is not
    // rewritten, it stays byte for byte, and the start command says so.
    void iniWriteFailureIsTold()
    {
        StartWindow w;
        QVERIFY(w.start());
        const SimTree &tree = w.tree();
        MainWindow &window = *w.window;
        ModalDialogHelper &dialogs = w.dialogs;
        CFlightPlan *plan = CNavGlobalVar::instance()->m_flightPlan;
        CFpWaypoint *airport = plan->newPoint();
        airport->usage = "airp";
        airport->name = "Paris Orly";
        airport->ident = "LFPO";
        plan->m_points << airport;
        plan->m_start.latitude = 3600;
        plan->m_start.longitude = 7200;
        QFile ini(tree.iniPath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray before = ini.readAll();
        ini.close();

        FileSizeLimit limit;
        // The limit is set inside the answer, before Ok is clicked, because the click lets the
        // slot go on to its writes. Set any earlier, it would also hit work done before the
        // question.
        dialogs.answerWith([&](QWidget *box) {
            limit.apply(0);
            qobject_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
        }, QStringLiteral("comme départ dans Arvandel"));
        // This second box appears during the same click, so its answer is queued now as well.
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("n'a pas pu être enregistré"));
        auto *start = window.findChild<QPushButton *>("btnStartPos");
        start->setEnabled(true);
        QTest::mouseClick(start, Qt::LeftButton);
        // Proves that the answer ran and the write really met the limit.
        QVERIFY(limit.isApplied());
        limit.lift();
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
        QCOMPARE(dialogs.seenCount(), 2);
        QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("Voulez vous définir LFPO comme départ dans Arvandel ?"));
        QCOMPARE(dialogs.seen().at(1).title, QStringLiteral("Enregistrement position initiale"));
        // The box gives the system's reason.
        QCOMPARE(dialogs.seen().at(1).text, QStringLiteral("Le fichier %1 n'a pas pu être enregistré.\nwrite error: %2")
                                                .arg(plan->simulatorIniPath(), QString::fromLocal8Bit(std::strerror(EFBIG))));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), before);
        // Hidden files are listed too, so a leftover temporary file with a leading dot would be
        // noticed.
        QCOMPARE(QDir(tree.systemDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"Arvandel.ini"});
    }
};

QTEST_MAIN(TestStartSlots)
#include "tst_startslots.moc"
