#include <QtTest>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QTemporaryDir>

#include "cflightplan.h"
#include "cnavglobalvar.h"
#include "mainwindow.h"
#include "modaldialog.h"
#include "simtree.h"
#include "windowfixture.h"

// The main window's start-situation slots on a throw-away simulator tree.
class TestStartSlots : public QObject
{
    Q_OBJECT

private slots:
    void startSlots()
    {
        WindowFixture w;
        SimTree::Options options;
        options.iniContents = SimTree::defaultIniContents() + "startupSituation=Saved Simulations/OLD.SIT\n";
        QVERIFY(w.makeTree(options));
        WindowFixture::Options hidden;
        hidden.show = false;
        QVERIFY(w.open(hidden));
        MainWindow &window = *w.window;
        const SimTree &tree = w.tree();
        ModalDialogHelper &dialogs = w.dialogs;
        QCOMPARE(dialogs.seenCount(), 0);

        CFlightPlan *plan = CNavGlobalVar::instance()->m_flightPlan;
        QVERIFY(plan);
        QCOMPARE(plan->m_grid, window.findChild<QTableWidget *>("fltplnGrid"));
        QVERIFY(plan->m_points.isEmpty());

        plan->m_start.latitude = 3600;
        plan->m_start.longitude = 7200;
        window.findChild<QSpinBox *>("spInertial")->setValue(90);
        QCOMPARE(plan->m_start.heading, 90.0);
        QCOMPARE(plan->m_start.latitude, 3600.0);

        auto *start = window.findChild<QPushButton *>("btnStartPos");
        start->setEnabled(true);
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Vous devez choisir un aéroport"));
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(dialogs.seenCount(), 1);
        QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("Vous devez choisir un aéroport en première ligne."));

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
        QCOMPARE(ini.readAll(), (SimTree::defaultIniContents()
                                 + "startupSituation=Saved Simulations/PARIS ORLY.SIT\n").toUtf8());
    }
};

QTEST_MAIN(TestStartSlots)
#include "tst_startslots.moc"
