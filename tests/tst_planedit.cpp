// The main window's plan commands on a simulator tree, with the page's calls recorded.
#include <QtTest>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <cmath>
#include <limits>

#include "planwindow.h"

namespace {

// Title shared by the save boxes, whether they warn, confirm or report a failure. It is compared
// as the part before the bar in the strings dialogTexts() builds.
const QString planTitle = QStringLiteral("Enregistrement plan de vol");

// The plan script as the page sees it: one call per point between clearFP and pushFP.
QStringList planCalls(const QStringList &points)
{
    // The order is fixed: clear, add in plan order, push. For n points this gives n + 2 calls,
    // which is where the bare sizes checked in other tests come from. It fits a plan with at least
    // one point; an emptied plan is expected to produce clearFP() with no push after it.
    QStringList calls{QStringLiteral("clearFP()")};
    for (const QString &p : points)
        calls << QStringLiteral("addPointToFp(%1)").arg(p);
    calls << QStringLiteral("pushFP()");
    return calls;
}

// A plan point made by the plan, as a loader would leave it.
CFpWaypoint *makePoint(CFlightPlan *plan, const QString &ident, const QString &usage, double lat = 180000,
                       double lon = 7200)
{
    // The point comes from the plan but is not in any list yet; the caller appends it to m_points
    // or m_found. Positions are in arc seconds, so the defaults 180000 and 7200 are 50 and 2
    // degrees and reach the page as "50.00000,2.00000".
    CFpWaypoint *p = plan->newPoint();
    p->ident = p->name = ident;
    p->usage = usage;
    // An airport gets its identifier as its key, so procedure rows stored under "LFPO" belong to
    // it. Other points get "NONE", the same value a new user point carries. A test whose rows use
    // another key must overwrite this one.
    p->dbKey = usage == QLatin1String("airp") ? ident : QStringLiteral("NONE");
    p->latitude = lat;
    p->longitude = lon;
    return p;
}

// LFPO, MID, LFML, drawn in the grid.
void departureMidArrival(CFlightPlan *plan)
{
    plan->m_points << makePoint(plan, "LFPO", "airp") << makePoint(plan, "MID", "uswp")
                   << makePoint(plan, "LFML", "airp");
    // Appending to m_points leaves the grid as it was. Without this refresh there would be no rows
    // to make current or to click. The window's own commands are bypassed here, so the plan
    // actions stay disabled.
    plan->refresh();
}

// Gives one "title|text" string per dialog, in the order they appeared. The list covers the whole
// life of the helper, so a later check in the same test skips the earlier dialogs with mid().
QStringList dialogTexts(const ModalDialogHelper &dialogs)
{
    QStringList out;
    for (const ModalDialogHelper::Seen &s : dialogs.seen())
        out << s.title + QLatin1Char('|') + s.text;
    return out;
}

// Reads column 0 of the top-level items, which are procedure names; the points below them are
// children and are left out.
QStringList treeText(QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

} // namespace

// Each private slot is run by Qt Test as one test, except those ending in _data, which fill the
// table for the slot of the same name. A test builds its own PlanWindow, so plan, grid, counter
// and recorded calls start fresh. takeCalls() hands over the recorded page calls and empties the
// record, so a bare takeCalls() before a step drops the noise of the setup. Dialog answers are
// queued before the command that opens the dialog.
class TestPlanEdit : public QObject
{
    Q_OBJECT

private slots:
    void airportIntoEmptyPlan();
    void unknownTitlesChangeNothing_data();
    void unknownTitlesChangeNothing();
    void navaidAndWaypointPicks_data();
    void navaidAndWaypointPicks();
    void picksFollowTheCurrentRow();
    void newUserPoint_data();
    void newUserPoint();
    void userPointNames();
    void searchResultDoubleClick();
    void sameResultTwice();
    void searchThenDoubleClick();
    void proceduresIntoPlan();
    void proceduresOfOneAirportAndKind();
    void procedureSelectionRules();
    void rowCommands();
    void centerOnRow();
    void altitudeRule();
    void gridEditsReachThePlan();
    void startMovedByPageMenu();
    void loadSaysWhatItCouldNotTake();
    void newPlan();
    void loadPlan();
    void savePlan();
};

void TestPlanEdit::airportIntoEmptyPlan()
{
    PlanWindow w;
    QVERIFY(w.ready());
    // 175464 / 3600 = 48.74 and 8514 / 3600 = 2.365, the position expected in the addPointToFp
    // call. The runway ends below lie elsewhere, so the start marker cannot be confused with the
    // airport's own position.
    QVERIFY(w.airport("LFPOK", "LFPO", 175464, 8514, 291));
    QVERIFY(w.runway("LFPOK", "07", 2400, 175400, 8400));
    // The longer runway is stored second, so taking the first row found would give 175400 and fail
    // the check on the start.
    QVERIFY(w.runway("LFPOK", "06", 3650, 175500, 8600));
    QVERIFY(w.airport("LFMLK", "LFML", 156600, 18000));
    // Another dock is put in front so that the pick really has to bring the plan dock forward;
    // that change is what produces the closing clearSS() expected below. Raising this dock records
    // a clearSS() of its own, consumed by the next check.
    w.child<QDockWidget>("dockWSid")->raise();
    QCOMPARE(w.takeCalls(), QStringList{"clearSS()"});

    w.window->sAddAptToFp(QStringLiteral("LFPOK"));
    QCOMPARE(w.planIdents(), QStringList{"LFPO"});
    QCOMPARE(w.plan->m_points.first()->usage, QStringLiteral("airp"));
    // The start goes to the high end of the longest runway, drawn before the plan.
    QCOMPARE(w.plan->m_start.latitude, 175500.0);
    // 175500 / 3600 = 48.75 and 8600 / 3600 = 2.38889, the numbers the marker call must show.
    QCOMPARE(w.plan->m_start.longitude, 8600.0);
    // The plan dock coming to the front clears the procedure drawn.
    QCOMPARE(w.takeCalls(), QStringList{"addSitMarker(48.75000,2.38889||72.5)"}
                                + planCalls({"48.74000,2.36500|LFPO NAME"}) + QStringList{"clearSS()"});
    // The new row becomes current, and the next pick relies on it: it is inserted after the
    // current row.
    QCOMPARE(w.grid()->currentRow(), 0);
    QCOMPARE(w.grid()->currentColumn(), 1);
    QCOMPARE(w.planActions(), QList<bool>({true, true, true, true, true}));
    QCOMPARE(w.frontDock(), QStringLiteral("Plan de vol"));

    // A later airport leaves the start alone and goes after the current row.
    w.plan->m_start.latitude = 1;
    // The latitude was just set to 1, a value no runway here has, so finding it unchanged after
    // this pick shows that the start was left as it was.
    w.window->sAddAptToFp(QStringLiteral("LFML"));
    QCOMPARE(w.planIdents(), QStringList({"LFPO", "LFML"}));
    QCOMPARE(w.plan->m_start.latitude, 1.0);
    const QStringList calls = w.takeCalls();
    // The joined calls are passed as the failure message, so a stray marker call can be read in
    // the test log.
    QVERIFY2(!calls.join(' ').contains("addSitMarker"), qPrintable(calls.join(' ')));
    QCOMPARE(w.grid()->currentRow(), 1);
    QCOMPARE(w.dialogs.seenCount(), 0);
}

// Each row names a slot and a title that must find nothing, though the test stores an airport, a
// navaid and a waypoint that nearly match.
void TestPlanEdit::unknownTitlesChangeNothing_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("title");
    QTest::newRow("airport unknown") << "sAddAptToFp" << "ZZZZ";
    // The airport slot takes its title whole as the key, unlike the other two, which expect
    // "name-key". LFPOK is a stored key, yet this title must not be cut down to it.
    QTest::newRow("airport by key part") << "sAddAptToFp" << "LFPO-LFPOK";
    QTest::newRow("navaid without hyphen") << "sAddNavToFp" << "PGS";
    // The key is what follows the last hyphen, so here it is empty and no row may be taken for it,
    // although PGS is a stored identifier.
    QTest::newRow("navaid ending with hyphen") << "sAddNavToFp" << "PGS-";
    QTest::newRow("navaid unknown key") << "sAddNavToFp" << "PGS-NOPE";
    QTest::newRow("waypoint without hyphen") << "sAddWptToFp" << "ALPHA";
    QTest::newRow("waypoint unknown key") << "sAddWptToFp" << "ALPHA-NOPE";
    // Only a row under the title's very key is picked: not one found by the
    // identifier or name the key place holds, nor one under the key trimmed.
    QTest::newRow("navaid, ident in the key place") << "sAddNavToFp" << "X-PGS";
    // The last hyphen decides: the key tried is X. PGS1, which is a stored key, stands at the
    // front of the title and must not be tried as a fallback.
    QTest::newRow("navaid, piece of a hyphened name as key") << "sAddNavToFp" << "PGS1-PGS-X";
    QTest::newRow("navaid, key with a blank after") << "sAddNavToFp" << "PGS-PGS1 ";
    QTest::newRow("waypoint, name in the key place") << "sAddWptToFp" << "X-ALPHA";
    QTest::newRow("waypoint, key with a blank before") << "sAddWptToFp" << "ALPHA- ALPHA1";
    // U+00A0 counts as a space for QString::trimmed(), so this row would pass by mistake if the
    // key were trimmed before the lookup. The character is put in through arg() to keep it visible
    // in the source.
    QTest::newRow("waypoint, key with a no-break space after")
        << "sAddWptToFp" << QString("ALPHA-ALPHA1%1").arg(QChar(0x00a0));
}

void TestPlanEdit::unknownTitlesChangeNothing()
{
    QFETCH(QString, slot);
    QFETCH(QString, title);
    PlanWindow w;
    QVERIFY(w.ready());
    QVERIFY(w.airport("LFPOK", "LFPO", 175464, 8514));
    QVERIFY(w.navaid("PGS1", "PGS", 1, 180000, 7200));
    QVERIFY(w.waypoint("ALPHA1", "ALPHA", 180000, 7200));

    // The slot is called by name, so one body serves the three commands. invokeMethod returns
    // false when no slot of that name and argument exists, so a misspelt name in the table fails
    // here instead of passing as "nothing changed".
    QVERIFY(QMetaObject::invokeMethod(w.window.get(), qPrintable(slot), Q_ARG(QString, title)));
    QVERIFY(w.plan->m_points.isEmpty());
    QCOMPARE(w.grid()->rowCount(), 0);
    // Not even a redraw is expected: a failed lookup must return before clearFP() is sent. That
    // differs from row moves without effect, which do redraw.
    QCOMPARE(w.takeCalls(), QStringList());
    QCOMPARE(w.dialogs.seenCount(), 0);
    QCOMPARE(w.planActions(), QList<bool>({false, false, false, false, false}));
}

// These titles must all find their row. The expected identifier comes from the stored row, not
// from the name part of the title.
void TestPlanEdit::navaidAndWaypointPicks_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ident");
    QTest::addColumn<QString>("usage");
    QTest::newRow("navaid") << "sAddNavToFp" << "PONTOISE-PGS1" << "PGS" << "snav";
    // With several hyphens the key is still what follows the last one: "PONTOISE-CORMEILLES-PGS1"
    // gives PGS1. Splitting at the first hyphen would look for "CORMEILLES-PGS1".
    QTest::newRow("navaid, name with hyphens") << "sAddNavToFp" << "PONTOISE-CORMEILLES-PGS1" << "PGS" << "snav";
    QTest::newRow("navaid, hyphen and blank in the name") << "sAddNavToFp" << " PGS -PGS1" << "PGS" << "snav";
    QTest::newRow("waypoint") << "sAddWptToFp" << "ALPHA-ALPHA1" << "ALPHA" << "uswp";
    // The name part is not checked against the row, so it may be missing altogether.
    QTest::newRow("waypoint, empty name part") << "sAddWptToFp" << "-ALPHA1" << "ALPHA" << "uswp";
}

void TestPlanEdit::navaidAndWaypointPicks()
{
    QFETCH(QString, slot);
    QFETCH(QString, title);
    QFETCH(QString, ident);
    QFETCH(QString, usage);
    PlanWindow w;
    QVERIFY(w.ready());
    QVERIFY(w.navaid("PGS1", "PGS", 1, 180000, 7200));
    QVERIFY(w.waypoint("ALPHA1", "ALPHA", 180000, 7200));

    // Each window holds both a navaid and a waypoint, so the usage checked below also shows that
    // the slot looked in the right kind of record.
    QVERIFY(QMetaObject::invokeMethod(w.window.get(), qPrintable(slot), Q_ARG(QString, title)));
    QCOMPARE(w.planIdents(), QStringList{ident});
    QCOMPARE(w.plan->m_points.first()->usage, usage);
    QCOMPARE(w.grid()->currentRow(), 0);
    // Only an airport enables the plan actions.
    QCOMPARE(w.planActions(), QList<bool>({false, false, false, false, false}));
    const QStringList calls = w.takeCalls();
    // Three calls are clearFP(), one point and pushFP(). Unlike the first airport, these picks add
    // no start marker.
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls.first(), QStringLiteral("clearFP()"));
}

void TestPlanEdit::picksFollowTheCurrentRow()
{
    PlanWindow w;
    QVERIFY(w.ready());
    QVERIFY(w.navaid("N1", "NAV1", 1, 180000, 7200));
    QVERIFY(w.navaid("N2", "NAV2", 1, 181000, 7200));
    QVERIFY(w.waypoint("W1", "WPT1", 182000, 7200));
    QVERIFY(w.waypoint("W2", "WPT2", 183000, 7200));

    // No row is set between these picks. Each one makes its new row current, so the next lands
    // after it and the plan keeps the order of picking.
    w.window->sAddNavToFp(QStringLiteral("x-N1"));
    w.window->sAddNavToFp(QStringLiteral("x-N2"));
    w.window->sAddWptToFp(QStringLiteral("x-W1"));
    QCOMPARE(w.planIdents(), QStringList({"NAV1", "NAV2", "WPT1"}));

    // A click on the first row puts the next pick right after it.
    w.grid()->setCurrentCell(0, 2);
    w.window->sAddWptToFp(QStringLiteral("x-W2"));
    // Row 0 was current, so WPT2 goes in at index 1 and NAV2 and WPT1 move down by one. An append
    // would have put it last.
    QCOMPARE(w.planIdents(), QStringList({"NAV1", "WPT2", "NAV2", "WPT1"}));
    QCOMPARE(w.grid()->currentRow(), 1);
    QCOMPARE(w.grid()->rowCount(), 4);
    QCOMPARE(w.grid()->item(1, 1)->text(), QStringLiteral("WPT2"));
}

// Degrees become arc seconds, and a negative longitude gets a full turn of 1296000 added.
void TestPlanEdit::newUserPoint_data()
{
    QTest::addColumn<double>("lonD");
    QTest::addColumn<double>("lonArcsec");
    // -1.5 * 3600 = -5400, and -5400 + 1296000 = 1290600.
    QTest::newRow("west") << -1.5 << 1290600.0;
    // A full turn is not folded back to 0: the value is not negative, so 360 * 3600 = 1296000
    // stays.
    QTest::newRow("full turn kept") << 360.0 << 1296000.0;
    QTest::newRow("east") << 2.0 << 7200.0;
    QTest::newRow("180 west") << -180.0 << 648000.0;
}

void TestPlanEdit::newUserPoint()
{
    QFETCH(double, lonD);
    QFETCH(double, lonArcsec);
    PlanWindow w;
    QVERIFY(w.ready());
    // Stands for a point placed on the map: no database row is involved, so the name is made from
    // the prefix and the plan's counter.
    w.window->sAddNewWptToFp(QStringLiteral("WP"), 48.5, lonD);
    QCOMPARE(w.plan->m_points.size(), 1);
    const CFpWaypoint *p = w.plan->m_points.first();
    QCOMPARE(p->latitude, 48.5 * 3600);
    QCOMPARE(p->longitude, lonArcsec);
    // The counter goes from 0 to 1 before it is used and is padded to three digits, giving WP001
    // for both name and identifier.
    QCOMPARE(p->name, QStringLiteral("WP001"));
    QCOMPARE(p->ident, QStringLiteral("WP001"));
    QCOMPARE(p->kind, QStringLiteral("uswp"));
    QCOMPARE(p->usage, QStringLiteral("uswp"));
    QCOMPARE(p->dbKey, QStringLiteral("NONE"));
    QCOMPARE(p->elevation, 0);
    QCOMPARE(w.plan->m_wptCounter, 1);
    QCOMPARE(w.planActions(), QList<bool>({false, false, false, false, false}));
    QCOMPARE(w.takeCalls().size(), 3);
}

void TestPlanEdit::userPointNames()
{
    PlanWindow w;
    QVERIFY(w.ready());
    // The counter is set by hand to reach both widths quickly: 6 gives WP007, padded, and 1233
    // gives U1234, where three digits is a minimum and nothing is cut off.
    w.plan->m_wptCounter = 6;
    w.window->sAddNewWptToFp(QStringLiteral("WP"), 48, 2);
    w.plan->m_wptCounter = 1233;
    w.window->sAddNewWptToFp(QStringLiteral("U"), 48, 2);
    // The prefix is taken as it stands, place markers and all.
    w.window->sAddNewWptToFp(QStringLiteral("%1\"-"), 48, 2);
    // The counter is shared by all prefixes: the third point gets 1235 although its prefix is new.
    // A "%1" in a prefix must survive, so the number cannot be filled in by running arg() over a
    // string that already holds the prefix.
    QCOMPARE(w.planIdents(), QStringList({"WP007", "U1234", "%1\"-1235"}));
    const QStringList calls = w.takeCalls();
    // Each added point redraws the whole plan. The last four calls are the three points and
    // pushFP(), so starting four from the end and taking three gives the points of the final
    // redraw.
    QCOMPARE(calls.mid(calls.size() - 4, 3),
             QStringList({"addPointToFp(48.00000,2.00000|WP007)", "addPointToFp(48.00000,2.00000|U1234)",
                          "addPointToFp(48.00000,2.00000|%1\"-1235)"}));

    // A position that is no number adds nothing and uses no number; one box names the
    // point it would have been.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Both boxes must name WP1236, the counter's 1235 plus one. The second would say WP1237 if the
    // first refused point had used up its number.
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("au plan de vol : WP1236"));
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("au plan de vol : WP1236"));
    // One call has a latitude that is not a number, the other an infinite longitude, so both
    // coordinates and both kinds of unusable value are covered.
    w.window->sAddNewWptToFp(QStringLiteral("WP"), nan, 2);
    w.window->sAddNewWptToFp(QStringLiteral("WP"), 48, inf);
    QCOMPARE(w.dialogs.seenCount(), 2);
    QCOMPARE(w.plan->m_points.size(), 3);
    QCOMPARE(w.plan->m_wptCounter, 1235);
    QCOMPARE(w.takeCalls(), QStringList());

    // A new plan does not reset the counter.
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Voulez vous effacer le plan de vol"));
    // The plan holds three points, so the command asks first. The next name is WP1236 again, the
    // number the two refused points did not take.
    w.child<QPushButton>("btnNewFlightPlan")->click();
    w.window->sAddNewWptToFp(QStringLiteral("WP"), 48, 2);
    QCOMPARE(w.planIdents(), QStringList({"WP1236"}));
}

void TestPlanEdit::searchResultDoubleClick()
{
    PlanWindow w;
    QVERIFY(w.ready());
    QVERIFY(w.procedureRow("LFPOK", "SID1", 10, 2, "LFPO", 0));
    CFlightPlan *plan = w.plan;
    CFpWaypoint *airport = makePoint(plan, "LFPO", "airp");
    // Replaces the key makePoint() gave, since the SID row above is stored under LFPOK. With
    // "LFPO" left here the SID tree would stay empty after the double click.
    airport->dbKey = QStringLiteral("LFPOK");
    CFpWaypoint *navaid = makePoint(plan, "PGS", "snav");
    // The order matters: an item's column 5 holds the index of its point in this list, so 0 is the
    // airport and 1 the navaid.
    plan->m_found << airport << navaid;
    QTreeWidget *found = w.child<QTreeWidget>("treeWFound");
    auto addItem = [found](const QString &index) {
        auto *item = new QTreeWidgetItem(found);
        item->setText(5, index);
        return item;
    };
    QTreeWidgetItem *airportItem = addItem("0");
    QTreeWidgetItem *navaidItem = addItem("1");
    // The list has two entries, so 2 is the first index past its end. The next two items cover a
    // negative index and a text that is no number.
    QTreeWidgetItem *outside = addItem("2");
    QTreeWidgetItem *negative = addItem("-1");
    QTreeWidgetItem *noNumber = addItem("x");

    // The signal is emitted directly, which reaches the window's slot without mouse positions or a
    // visible tree.
    for (QTreeWidgetItem *bad : {outside, negative, noNumber})
        emit found->itemDoubleClicked(bad, 0);
    QVERIFY(plan->m_points.isEmpty());
    QCOMPARE(w.planActions(), QList<bool>({false, false, false, false, false}));

    // Into the empty plan: row 0, the actions on, and the airport's procedures listed.
    emit found->itemDoubleClicked(airportItem, 1);
    QCOMPARE(w.planIdents(), QStringList{"LFPO"});
    QCOMPARE(w.planActions(), QList<bool>({true, true, true, true, true}));
    // The pick fills the procedure trees straight away, through the airport's key, without a click
    // on the grid row.
    QCOMPARE(w.sidTree()->topLevelItemCount(), 1);
    QCOMPARE(w.child<QDockWidget>("dockWSid")->windowTitle(), QStringLiteral("SID : LFPO"));
    QCOMPARE(w.frontDock(), QStringLiteral("Plan de vol"));

    // The plan holds a copy of the result, with what the search gave it.
    QVERIFY(plan->m_points.first() != airport);
    QCOMPARE(plan->m_points.first()->ident, QStringLiteral("LFPO"));
    // The copy must keep the key, because the procedures of the row are looked up by it.
    QCOMPARE(plan->m_points.first()->dbKey, QStringLiteral("LFPOK"));

    // A double click with a row current goes after that row.
    emit found->itemDoubleClicked(navaidItem, 0);
    w.grid()->setCurrentCell(0, 1);
    emit found->itemDoubleClicked(navaidItem, 0);
    QCOMPARE(w.planIdents(), QStringList({"LFPO", "PGS", "PGS"}));
    QCOMPARE(w.grid()->currentRow(), 2);
}

// Checks that a search result added twice gives two independent rows. With a shared pointer, the
// leg of one row would overwrite that of the other.
void TestPlanEdit::sameResultTwice()
{
    PlanWindow w;
    QVERIFY(w.ready());
    CFlightPlan *plan = w.plan;
    // R, then X 60 nm due north of it, and Y 120 nm due east of it.
    CFpWaypoint *r = makePoint(plan, "R", "uswp", 0, 0);
    // 3600 arc seconds are one degree, and one degree of latitude is 60 nautical miles. Y lies
    // 7200 arc seconds, or 2 degrees, along the equator, which gives 120.
    CFpWaypoint *x = makePoint(plan, "X", "uswp", 3600, 0);
    CFpWaypoint *y = makePoint(plan, "Y", "uswp", 0, 7200);
    r->speed = 120;
    r->altitude = 5500;
    plan->m_found << r << x << y;
    QTreeWidget *found = w.child<QTreeWidget>("treeWFound");
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < 3; ++i) {
        items << new QTreeWidgetItem(found);
        items.last()->setText(5, QString::number(i));
    }

    // R is added as rows 0 and 2, with a different next point each time, so its two rows need
    // different legs.
    for (int i : {0, 1, 0, 2})
        emit found->itemDoubleClicked(items.at(i), 0);
    QCOMPARE(w.planIdents(), QStringList({"R", "X", "R", "Y"}));
    // Each row owns its point: none shared with another row or with the found list.
    const QList<CFpWaypoint *> &points = plan->m_points;
    for (int i = 0; i < points.size(); ++i) {
        QVERIFY(!plan->m_found.contains(points[i]));
        // indexOf() returns the first position of a pointer, so it equals i just when no earlier
        // row holds the same object.
        QCOMPARE(points.indexOf(points[i]), i);
    }
    // Columns 5 and 6 show the course and the distance from a row to the next one. Both are padded
    // to a fixed width, hence the leading blanks in the expected texts.
    auto leg = [&w](int row) { return w.grid()->item(row, 5)->text() + '|' + w.grid()->item(row, 6)->text(); };
    QCOMPARE(leg(0), QStringLiteral("  0°| 60.0"));
    // X back to R is due south. The two rows of R read 0 degrees and 60 miles to X, then 90
    // degrees and 120 miles to Y.
    QCOMPARE(leg(1), QStringLiteral("180°| 60.0"));
    QCOMPARE(leg(2), QStringLiteral(" 90°|120.0"));
    QCOMPARE(points[0]->speed, 120);
    QCOMPARE(points[2]->altitude, 5500);
    // The found records keep no leg of the plan.
    QCOMPARE(r->distance, 0.0);

    // An altitude changed on one row stays on that row.
    points[0]->altitude = 4500;
    // The change was made in the plan and not in the grid, so the grid must be rebuilt before its
    // cells are read.
    plan->refresh();
    QCOMPARE(w.grid()->item(0, 9)->text(), QStringLiteral("4500"));
    QCOMPARE(w.grid()->item(2, 9)->text(), QStringLiteral("5500"));
}

void TestPlanEdit::searchThenDoubleClick()
{
    PlanWindow w;
    QVERIFY(w.ready());
    QVERIFY(w.airport("LFPOK", "LFPO", 175464, 8514));
    QVERIFY(w.runway("LFPOK", "06", 3650, 175500, 8600));
    QVERIFY(w.procedureRow("LFPOK", "OKRI1A", 10, 2, "LFPO", 0));
    // The text is typed in lower case and is the airport's key rather than its identifier, so the
    // search must ignore case and match keys.
    w.child<QLineEdit>("searchData")->setText(QStringLiteral("lfpok"));
    w.child<QPushButton>("btnSearchExact")->click();
    QTreeWidget *found = w.child<QTreeWidget>("treeWFound");
    // Guards the next line: topLevelItem(0) returns null for an empty tree.
    QVERIFY(found->topLevelItemCount() >= 1);
    QTreeWidgetItem *item = found->topLevelItem(0);
    // A real search writes the index into m_found in column 5, the same form the handmade items of
    // the other tests use.
    QCOMPARE(item->text(5), QStringLiteral("0"));

    emit found->itemDoubleClicked(item, 0);
    QCOMPARE(w.planIdents(), QStringList{"LFPO"});
    QVERIFY(w.plan->m_points.first() != w.plan->m_found.first());
    QCOMPARE(w.planActions(), QList<bool>({true, true, true, true, true}));
    QCOMPARE(treeText(w.sidTree()), QStringList{"OKRI1A"});

    // A new search empties the found list; the plan keeps its record.
    w.child<QPushButton>("btnSearchExact")->click();
    QCOMPARE(w.plan->m_points.first()->ident, QStringLiteral("LFPO"));
    QCOMPARE(w.dialogs.seenCount(), 0);
}

void TestPlanEdit::proceduresIntoPlan()
{
    PlanWindow w;
    QVERIFY(w.ready());
    CFlightPlan *plan = w.plan;
    departureMidArrival(plan);
    // The airport row is never inserted.
    QVERIFY(w.procedureRow("LFPO", "OKRI1A", 10, 2, "LFPO", 0));
    QVERIFY(w.procedureRow("LFPO", "OKRI1A", 20, 2, "P2", 4096));
    QVERIFY(w.procedureRow("LFPO", "OKRI1A", 30, 2, "P3", 8));
    QVERIFY(w.procedureRow("LFML", "MTL1", 10, 1, "S1", 1));
    QVERIFY(w.procedureRow("LFML", "MTL1", 20, 1, "S2", 4096));
    QVERIFY(w.procedureRow("LFML", "MTL1", 30, 1, "LFML", 0));

    // setCurrentCell() does not emit cellClicked, so the two effects are produced separately: the
    // current row decides where points are inserted, the click fills the procedure trees.
    w.grid()->setCurrentCell(0, 1);
    w.invoke("on_fltplnGrid_cellClicked", Q_ARG(int, 0), Q_ARG(int, 1));
    QCOMPARE(w.sidTree()->topLevelItemCount(), 1);
    w.sidTree()->topLevelItem(0)->setSelected(true);
    w.takeCalls();
    w.child<QPushButton>("btnAddSid")->click();
    // The SID has three rows, and its airport row is skipped. P2 goes in after row 0 and P3 after
    // P2, ahead of MID.
    QCOMPARE(w.planIdents(), QStringList({"LFPO", "P2", "P3", "MID", "LFML"}));
    QCOMPARE(plan->m_points.at(1)->usage, QStringLiteral("uswp"));
    const QStringList calls = w.takeCalls();
    QCOMPARE(calls.first(), QStringLiteral("clearSS()"));
    QCOMPARE(calls.at(1), QStringLiteral("clearFP()"));
    // One clearSS(), then clearFP() and pushFP() around five points.
    QCOMPARE(calls.size(), 1 + 2 + 5);
    // The redraw leaves the last row current, not the last inserted one. The STAR step below
    // depends on it: row 4 is LFML, so its points go in before the arrival.
    QCOMPARE(w.grid()->currentRow(), 4);

    // A STAR goes before the current point, which moves down behind it.
    w.invoke("on_fltplnGrid_cellClicked", Q_ARG(int, 4), Q_ARG(int, 1));
    QCOMPARE(w.starTree()->topLevelItemCount(), 1);
    w.starTree()->topLevelItem(0)->setSelected(true);
    w.child<QPushButton>("btnAddStar")->click();
    // Row 4 was LFML. S1 takes its place, S2 follows and LFML ends at row 6. Inserting after the
    // current row, as a SID does, would have put both points behind the arrival.
    QCOMPARE(w.planIdents(), QStringList({"LFPO", "P2", "P3", "MID", "S1", "S2", "LFML"}));
    // The trees and the plan actions are not touched.
    QCOMPARE(w.starTree()->topLevelItemCount(), 1);
    QCOMPARE(w.planActions(), QList<bool>({false, false, false, false, false}));

    // Without a current row both start at the top.
    plan->m_points.clear();
    // Clearing m_points does not change the grid, so its rows are dropped by hand. An empty grid
    // has no current row, the state this step needs. The STAR is still selected in its tree and
    // can be added again.
    w.grid()->setRowCount(0);
    QCOMPARE(w.grid()->currentRow(), -1);
    w.child<QPushButton>("btnAddStar")->click();
    QCOMPARE(w.planIdents(), QStringList({"S1", "S2"}));
}

void TestPlanEdit::proceduresOfOneAirportAndKind()
{
    PlanWindow w;
    QVERIFY(w.ready());
    CFlightPlan *plan = w.plan;
    departureMidArrival(plan);
    // BRAVO1 is a SID and a STAR of LFPO and a SID of LFML; LFPO's SID rows are stored
    // out of sequence, as a later replacement of its first row leaves them.
    QVERIFY(w.procedureRow("LFPO", "BRAVO1", 20, 2, "P2", 4096));
    QVERIFY(w.procedureRow("LFPO", "BRAVO1", 30, 2, "P3", 8));
    QVERIFY(w.procedureRow("LFPO", "BRAVO1", 10, 1, "S1", 4096));
    QVERIFY(w.procedureRow("LFML", "BRAVO1", 20, 2, "M2", 4096));
    QVERIFY(w.procedureRow("LFPO", "BRAVO1", 20, 1, "LFPO", 0));
    QVERIFY(w.procedureRow("LFML", "BRAVO1", 10, 2, "LFML", 0));
    QVERIFY(w.procedureRow("LFPO", "BRAVO1", 10, 2, "LFPO", 0));
    QVERIFY(w.procedureRow("LFPO", "ALPHA1", 10, 2, "LFPO", 0));
    QVERIFY(w.procedureRow("LFPO", "ALPHA1", 20, 2, "A2", 4096));
    // Writes a tree as "name: point point", from column 0 of each procedure and column 1 of its
    // children, so one comparison covers names, points and order.
    auto procedures = [](QTreeWidget *tree) {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QStringList points;
            for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c)
                points << tree->topLevelItem(i)->child(c)->text(1);
            out << tree->topLevelItem(i)->text(0) + ": " + points.join(' ');
        }
        return out;
    };
    // Procedure points share one position in these tests, 175500 and 8000 arc seconds, which is
    // 48.75 and 2.22222 degrees. The expected calls therefore differ in the identifier alone.
    const QString at = QStringLiteral("addPointToSS(48.75000,2.22222|%1)");

    w.invoke("on_fltplnGrid_cellClicked", Q_ARG(int, 0), Q_ARG(int, 1));
    QCOMPARE(procedures(w.sidTree()), QStringList({"ALPHA1: LFPO A2", "BRAVO1: LFPO P2 P3"}));
    QCOMPARE(procedures(w.starTree()), QStringList({"BRAVO1: S1 LFPO"}));
    w.takeCalls();

    // The map draws the procedure clicked, in sequence order, and nothing of its namesakes.
    QTreeWidgetItem *sid = w.sidTree()->topLevelItem(1);
    // The click is on a point, the third child, and must still draw the whole procedure it belongs
    // to.
    emit w.sidTree()->itemClicked(sid->child(2), 0);
    // The map shows the airport row of the procedure too, although adding the same procedure to
    // the plan skips it.
    QCOMPARE(w.takeCalls(), QStringList({"clearSS()", at.arg("LFPO"), at.arg("P2"), at.arg("P3")}));
    QTreeWidgetItem *star = w.starTree()->topLevelItem(0);
    emit w.starTree()->itemClicked(star, 0);
    QCOMPARE(w.takeCalls(), QStringList({"clearSS()", at.arg("S1"), at.arg("LFPO")}));

    // "Ajouter" takes that airport's procedure of the button's kind, in sequence order.
    w.grid()->setCurrentCell(0, 1);
    // The item fetched before is still valid, because drawing a procedure does not refill the
    // trees.
    sid->setSelected(true);
    w.child<QPushButton>("btnAddSid")->click();
    QCOMPARE(w.planIdents(), QStringList({"LFPO", "P2", "P3", "MID", "LFML"}));
    star->setSelected(true);
    w.child<QPushButton>("btnAddStar")->click();
    // The SID insertion left the last row, LFML, current, so S1 goes in before it. The STAR's own
    // LFPO row is skipped.
    QCOMPARE(w.planIdents(), QStringList({"LFPO", "P2", "P3", "MID", "S1", "LFML"}));

    // The other airport's procedure of the same name is its own.
    w.invoke("on_fltplnGrid_cellClicked", Q_ARG(int, 5), Q_ARG(int, 1));
    QCOMPARE(procedures(w.sidTree()), QStringList({"BRAVO1: LFML M2"}));
    QCOMPARE(procedures(w.starTree()), QStringList());
    // The click on row 5 refilled the trees for LFML, so the item is fetched again instead of
    // reusing the earlier pointer.
    w.sidTree()->topLevelItem(0)->setSelected(true);
    w.grid()->setCurrentCell(5, 1);
    w.child<QPushButton>("btnAddSid")->click();
    // LFML is at row 5, so M2 follows it at row 6. LFPO's P2 and P3, which share the procedure's
    // name, must not appear a second time.
    QCOMPARE(w.planIdents(), QStringList({"LFPO", "P2", "P3", "MID", "S1", "LFML", "M2"}));
    QCOMPARE(w.dialogs.seenCount(), 0);
}

void TestPlanEdit::procedureSelectionRules()
{
    PlanWindow w;
    QVERIFY(w.ready());
    CFlightPlan *plan = w.plan;
    // A single point keeps the expected redraw short: one addPointToFp between clear and push.
    plan->m_points << makePoint(plan, "LFPO", "airp");
    plan->refresh();
    QVERIFY(w.procedureRow("LFPO", "A1", 10, 2, "LFPO", 0));
    QVERIFY(w.procedureRow("LFPO", "A1", 20, 2, "P2", 4096));
    QVERIFY(w.procedureRow("LFPO", "B1", 10, 2, "LFPO", 0));
    QVERIFY(w.procedureRow("LFPO", "B1", 20, 2, "Q2", 4096));
    w.invoke("on_fltplnGrid_cellClicked", Q_ARG(int, 0), Q_ARG(int, 1));
    QTreeWidget *tree = w.sidTree();
    QCOMPARE(tree->topLevelItemCount(), 2);
    w.takeCalls();

    // None or two selected: nothing at all.
    QPushButton *add = w.child<QPushButton>("btnAddSid");
    add->click();
    tree->topLevelItem(0)->setSelected(true);
    tree->topLevelItem(1)->setSelected(true);
    // The button acts on exactly one selected item. With two it must not pick the first, and it
    // returns before any call to the page.
    add->click();
    QCOMPARE(w.planIdents(), QStringList({"LFPO"}));
    QCOMPARE(w.takeCalls(), QStringList());

    // A point item: nothing inserted, yet the map is cleared and the plan redrawn.
    tree->clearSelection();
    // One item is selected here, so the count is accepted, but it is a child and not a procedure.
    // The command then runs to its end with no points to insert.
    tree->topLevelItem(0)->child(1)->setSelected(true);
    add->click();
    QCOMPARE(w.planIdents(), QStringList({"LFPO"}));
    QCOMPARE(w.takeCalls(), QStringList{"clearSS()"} + planCalls({"50.00000,2.00000|LFPO"}));
}

void TestPlanEdit::rowCommands()
{
    PlanWindow w;
    QVERIFY(w.ready());
    CFlightPlan *plan = w.plan;
    QVERIFY(w.procedureRow("B", "SIDB", 10, 2, "B", 0));
    plan->m_points << makePoint(plan, "A", "uswp") << makePoint(plan, "B", "airp") << makePoint(plan, "C", "uswp");
    plan->refresh();
    w.takeCalls();

    // The first row up and the last row down change nothing but still redraw.
    w.grid()->setCurrentCell(0, 1);
    w.window->sFpLineUp();
    QCOMPARE(w.planIdents(), QStringList({"A", "B", "C"}));
    // Five calls are clearFP(), three points and pushFP(): the plan is redrawn although the order
    // is the same.
    QCOMPARE(w.takeCalls().size(), 5);
    // No row is set here: the redraw just done left the last row current, which is the row this
    // step needs.
    w.window->sFpLineDown();
    QCOMPARE(w.planIdents(), QStringList({"A", "B", "C"}));
    QCOMPARE(w.takeCalls().size(), 5);

    // Moving the airport's neighbour: the row left behind now holds the airport, whose
    // procedures are listed.
    w.grid()->setCurrentCell(0, 1);
    // A and B change places. Row 0, the row the command was given for, then holds airport B, so
    // the trees and the dock title follow B and not the moved point.
    w.window->sFpLineDown();
    QCOMPARE(w.planIdents(), QStringList({"B", "A", "C"}));
    QCOMPARE(w.child<QDockWidget>("dockWSid")->windowTitle(), QStringLiteral("SID : B"));
    QCOMPARE(w.sidTree()->topLevelItemCount(), 1);
    w.grid()->setCurrentCell(2, 1);
    w.window->sFpLineUp();
    // C moves from row 2 to row 1 and A drops to row 2.
    QCOMPARE(w.planIdents(), QStringList({"B", "C", "A"}));
    w.takeCalls();

    // No current row: nothing removed; the moves still redraw.
    w.grid()->setCurrentCell(-1, -1);
    QCOMPARE(w.grid()->currentRow(), -1);
    w.window->sFpLineDel();
    QCOMPARE(w.planIdents(), QStringList({"B", "C", "A"}));
    // Cleared again so that the move also starts without a current row, whatever the delete before
    // it left.
    w.grid()->setCurrentCell(-1, -1);
    w.window->sFpLineUp();
    QCOMPARE(w.planIdents(), QStringList({"B", "C", "A"}));

    w.grid()->setCurrentCell(1, 3);
    w.window->sFpLineDel();
    QCOMPARE(w.planIdents(), QStringList({"B", "A"}));
    QCOMPARE(w.grid()->rowCount(), 2);
    // Two deletes with no row set between them empty the plan, so a row must still be current
    // after each removal.
    w.window->sFpLineDel();
    w.window->sFpLineDel();
    QVERIFY(plan->m_points.isEmpty());
    QCOMPARE(w.grid()->rowCount(), 0);
    QStringList calls = w.takeCalls();
    // With no points left, the redraw is clearFP() alone, without pushFP().
    QCOMPARE(calls.last(), QStringLiteral("clearFP()"));
    // Asks the page for its own state, so the check does not rest on the recorded calls alone.
    QCOMPARE(w.window->runJavaScript("JSON.parse(brisanelMapState()).plan.length").toInt(), 0);
    // Deleting the last point leaves the actions as they were.
    QCOMPARE(w.planActions(), QList<bool>({false, false, false, false, false}));
}

void TestPlanEdit::centerOnRow()
{
    PlanWindow w;
    QVERIFY(w.ready());
    CFlightPlan *plan = w.plan;
    // The longitude 1290600 is above half a turn: the page must get it as a negative number,
    // (1290600 - 1296000) / 3600 = -1.5.
    plan->m_points << makePoint(plan, "A", "uswp", 175500, 1290600) << makePoint(plan, "B", "uswp");
    plan->refresh();
    w.takeCalls();
    w.grid()->setCurrentCell(-1, -1);
    w.window->sFpCenterAt();
    // Without a current row no call at all is made, not even a centring on some default place.
    QCOMPARE(w.takeCalls(), QStringList());
    w.grid()->setCurrentCell(0, 2);
    w.window->sFpCenterAt();
    QCOMPARE(w.takeCalls(), QStringList{"setCenter(48.75000,-1.50000)"});
}

// The rule under test: when the current cell leaves the Altitude column, that row's altitude is
// copied to the rows below it, except the last.
void TestPlanEdit::altitudeRule()
{
    PlanWindow w;
    QVERIFY(w.ready());
    CFlightPlan *plan = w.plan;
    for (int i = 0; i < 5; ++i) {
        // Altitudes go from 1000 to 5000, different on each row, so a row that is wrongly changed
        // or skipped can be seen.
        plan->m_points << makePoint(plan, QStringLiteral("P%1").arg(i), "uswp", 180000 + 600 * i);
        plan->m_points.last()->altitude = 1000 * (i + 1);
    }
    plan->refresh();
    QTableWidget *grid = w.grid();
    auto altitudes = [plan] {
        QList<int> out;
        for (const CFpWaypoint *p : plan->m_points)
            out << p->altitude;
        return out;
    };
    w.takeCalls();

    grid->setCurrentCell(1, 9);
    grid->item(1, 9)->setText(QStringLiteral("3500"));
    // The edit itself does nothing yet; moving to another cell triggers the rule.
    grid->setCurrentCell(3, 2);
    // Row 1's 3500 replaces 3000 and 4000 on rows 2 and 3. Row 0 lies above it, and row 4 is last
    // and keeps 5000.
    QCOMPARE(altitudes(), QList<int>({1000, 3500, 3500, 3500, 5000}));
    QCOMPARE(grid->item(2, 9)->text(), QStringLiteral("3500"));
    // The cell asked for was row 3, column 2. The rule rebuilds the grid and leaves the last row
    // current, so code that needs a certain row afterwards must set it again.
    QCOMPARE(grid->currentRow(), 4);
    QCOMPARE(grid->currentColumn(), 1);
    // The page is not redrawn by the rule.
    QCOMPARE(w.takeCalls(), QStringList());

    // The last row's altitude is not taken; the grid shows its old value again.
    grid->setCurrentCell(4, 9);
    grid->item(4, 9)->setText(QStringLiteral("9000"));
    grid->setCurrentCell(0, 1);
    QCOMPARE(altitudes(), QList<int>({1000, 3500, 3500, 3500, 5000}));
    QCOMPARE(grid->item(4, 9)->text(), QStringLiteral("5000"));
    QCOMPARE(grid->currentRow(), 4);

    // Merely passing through an Altitude cell carries that row's value down.
    grid->setCurrentCell(0, 9);
    grid->setCurrentCell(2, 0);
    // Nothing was typed, yet row 0's 1000 replaces the 3500 on rows 1 to 3.
    QCOMPARE(altitudes(), QList<int>({1000, 1000, 1000, 1000, 5000}));

    // A text that is no whole number counts as 0.
    grid->setCurrentCell(2, 9);
    grid->item(2, 9)->setText(QStringLiteral("FL120"));
    grid->setCurrentCell(1, 1);
    // Row 2 becomes 0 and passes it to row 3. Row 1 lies above the edited row and keeps 1000.
    QCOMPARE(altitudes(), QList<int>({1000, 1000, 0, 0, 5000}));

    // A pick made while the Altitude cell is current: the redraw leaves that cell, so the
    // row's altitude is carried down over the new point too.
    QVERIFY(w.waypoint("W1", "WPT1", 182000, 7200));
    grid->setCurrentCell(0, 9);
    w.window->sAddWptToFp(QStringLiteral("x-W1"));
    QCOMPARE(w.planIdents(), QStringList({"P0", "WPT1", "P1", "P2", "P3", "P4"}));
    // WPT1 goes in at row 1. Leaving row 0's Altitude cell during the redraw then writes 1000 over
    // rows 1 to 4, including P2 and P3, which held 0.
    QCOMPARE(altitudes(), QList<int>({1000, 1000, 1000, 1000, 1000, 5000}));

    // Deleting the row whose Altitude cell is current never rebuilds the grid mid-removal.
    grid->setCurrentCell(5, 9);
    // Removing a row can move the current cell out of the Altitude column and so set off the rule
    // in the middle of the delete. The loop below repeats this down to the empty plan, where no
    // row is left to become current.
    w.window->sFpLineDel();
    QCOMPARE(w.planIdents(), QStringList({"P0", "WPT1", "P1", "P2", "P3"}));
    QCOMPARE(grid->rowCount(), 5);
    while (!plan->m_points.isEmpty()) {
        grid->setCurrentCell(plan->m_points.size() - 1, 9);
        w.window->sFpLineDel();
    }
    QCOMPARE(grid->rowCount(), 0);
}

void TestPlanEdit::gridEditsReachThePlan()
{
    PlanWindow w;
    QVERIFY(w.ready());
    CFlightPlan *plan = w.plan;
    plan->m_points << makePoint(plan, "LFPG", "airp") << makePoint(plan, "MID", "uswp", 181000)
                   << makePoint(plan, "LFML", "airp", 182000);
    plan->refresh();
    // The points were put in directly, not through a command that enables the actions. A disabled
    // button or menu entry would ignore the click or trigger used to save.
    w.window->enableFpActions(true);
    QTableWidget *grid = w.grid();
    auto altitudes = [plan] {
        QList<int> out;
        for (const CFpWaypoint *p : plan->m_points)
            out << p->altitude;
        return out;
    };
    auto shown = [grid] {
        QList<int> out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, 9)->text().toInt();
        return out;
    };
    // Opens the cell's editor and types text, as a double click and the keys would.
    auto type = [grid](int row, int column, const QString &text) -> QLineEdit * {
        // Returns null when the cell opens no editor, which the checks on read-only cells rely on.
        // selectAll() makes the typed text replace the old value instead of adding to it.
        grid->setCurrentCell(row, column);
        grid->editItem(grid->item(row, column));
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->model()->index(row, column)));
        if (editor) {
            editor->selectAll();
            QTest::keyClicks(editor, text);
        }
        return editor;
    };
    // The altitude lines of the saved file.
    auto savedAltitudes = [&w] {
        // The file is named after the first and last identifiers, LFPG and LFML. If it is missing
        // the result is an empty list, which fails the comparison that follows.
        QFile file(w.tree().flightplanDir() + QStringLiteral("/LFPG_LFML.FPL"));
        QStringList out;
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        // The value stands on the line after its tag, so the loop stops one line early to keep i +
        // 1 in range.
        for (int i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].trimmed().startsWith("<altd>"))
                out << lines[i + 1].trimmed();
        return out;
    };
    // Saving shows two boxes in turn, the confirmation and the question about the start, so both
    // answers are queued first. A null menu means the button is used instead.
    auto save = [&w](QAction *menu) {
        w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré"));
        w.dialogs.answerMessageBox(QMessageBox::Cancel, QStringLiteral("comme départ dans Arvandel"));
        if (menu)
            menu->trigger();
        else
            w.child<QPushButton>("btnSaveFlightPlan")->click();
    };

    // Enter: the grid takes the text, and so does the plan, before the cell is left.
    QLineEdit *editor = type(0, 9, "9000");
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits on Enter once the editor has had the key.
    QTRY_COMPARE(altitudes(), QList<int>({9000, 9000, 0}));
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(shown(), altitudes());
    save(nullptr);
    QCOMPARE(savedAltitudes(), QStringList({"9000", "9000", "0"}));

    // An edit still open when the menu saves: taken first, then written. Leaving row 0's
    // altitude made the last row current, so the editor is not on the current cell.
    QVERIFY(type(1, 9, "4500"));
    save(w.child<QAction>("menuSaveFlightPlan"));
    // Row 1 is now 4500 in the file. The row below it is the last one, so the rule has nothing
    // further to change.
    QCOMPARE(savedAltitudes(), QStringList({"9000", "4500", "0"}));
    // The editor must be closed as well. One left open could write its text later, after the file
    // was saved.
    QVERIFY(!grid->indexWidget(grid->model()->index(1, 9)));
    QCOMPARE(shown(), altitudes());

    // A text that is no number is taken as 0, and shown so.
    editor = type(1, 9, "FL120");
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(altitudes(), QList<int>({9000, 0, 0}));
    // The grid shows the 0 that the plan took, not the text typed.
    QCOMPARE(grid->item(1, 9)->text(), QStringLiteral("0"));

    // An open edit goes to the point it was typed for, before a move shifts the rows.
    QVERIFY(type(1, 9, "3000"));
    // The editor is open on MID at row 1. Its 3000 must be stored before the rows change places;
    // taken afterwards, it would go to LFPG, which has moved into row 1.
    w.window->sFpLineUp();
    QCOMPARE(w.planIdents(), QStringList({"MID", "LFPG", "LFML"}));
    QCOMPARE(altitudes(), QList<int>({3000, 9000, 0}));

    // Only what the plan takes can be typed: no speed, no name, not the last altitude.
    for (int c = 0; c < 10; ++c) {
        for (int r = 0; r < 3; ++r) {
            // Column 9 is Altitude. The last of the three rows is excluded because its altitude is
            // not taken by the plan.
            const bool editable = c == 9 && r < 2;
            QCOMPARE(bool(grid->item(r, c)->flags() & Qt::ItemIsEditable), editable);
        }
    }
    // No editor opens on the speed cell, so type() sends no keys and returns null. The next line
    // does the same for the last altitude.
    QVERIFY(!type(0, 4, "200"));
    QVERIFY(!type(2, 9, "7000"));
    QCOMPARE(plan->m_points.at(0)->speed, 0);
    QCOMPARE(altitudes(), QList<int>({3000, 9000, 0}));
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));
}

void TestPlanEdit::startMovedByPageMenu()
{
    PlanWindow w;
    QVERIFY(w.ready());
    QVERIFY(w.airport("LFPOK", "LFPO", 175464, 8514, 291));
    QVERIFY(w.runway("LFPOK", "06", 3650, 175500, 8600));
    w.window->sAddAptToFp(QStringLiteral("LFPOK"));
    QCOMPARE(w.plan->m_start.latitude, 175500.0);
    w.takeCalls();

    // The page's own menu, as the user opens it on the map and picks the entry.
    w.window->runJavaScript(QStringLiteral("brisanelPage.openMapMenu(45.5, -1)"));
    // The script answers whether the entry was found, so a missing menu fails here and not at the
    // marker check.
    QVERIFY(w.window->runJavaScript(QStringLiteral("var e = document.querySelector('.brisanel-menu "
                                                   "[data-action=startHere]'); if (e) e.click(); !!e"))
                .toBool());
    QCOMPARE(w.takeCalls(), QStringList{"addSitMarker(45.50000,-1.00000||72.5)"});
    // 45.5 * 3600 = 163800. The longitude is -3600 + 1296000 = 1292400, stored as a positive value
    // like those of plan points.
    QCOMPARE(w.plan->m_start.latitude, 163800.0);
    QCOMPARE(w.plan->m_start.longitude, 1292400.0);

    // Cancel is the answer to the question about the start, yet the file read below must exist:
    // writing it does not depend on that answer.
    w.dialogs.answerMessageBox(QMessageBox::Cancel, QStringLiteral("comme départ dans Arvandel"));
    w.child<QPushButton>("btnStartPos")->click();
    QFile sit(w.tree().savedSimulationsDir() + QStringLiteral("/LFPO NAME.SIT"));
    QVERIFY(sit.open(QIODevice::ReadOnly));
    // The file must hold the moved position, 45 30' N and 1 W, and not the runway end the pick had
    // set. The comparison is byte for byte, tabs and line ends included.
    QCOMPARE(sit.readAll(), QByteArray("<bgno> ========== LFPO =====\n"
                                       "\t<wobj> ---- world object type ----\n"
                                       "\tplan\n"
                                       "\t<bgno> ========== BEGIN OBJECT ==========\n"
                                       "\t\t<geop> ---- geo position lat lon elev ----\n"
                                       "\t\t45 30' 00.00\" N\n"
                                       "\t\t001 00' 00.00\" W\n"
                                       "\t\t100\n"
                                       "\t\t<_NFO> ---- Vehicle Info Files ----\n"
                                       "\t\tcessna172.nfo\n"
                                       "\t\t<user> ---- Default user vehicle ----\n"
                                       "\t\t<iang> ---- Inertial angular position ----\n"
                                       "\t\t0.0,1.27,0.0\n"
                                       "\t\t<bvel> ----\n"
                                       "\t\t0.0,0.0,0.0\n"
                                       "\t\t<bang>\n"
                                       "\t\t0.0,0.0,0.0\n"
                                       "\t\t<vmod> ---- view mode ----\n"
                                       "\t\tspot\n"
                                       "\t<endo> ========== END OBJECT ============\n"
                                       "<endo> ========== END OBJECT ============\n"));
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));
}

void TestPlanEdit::loadSaysWhatItCouldNotTake()
{
    PlanWindow w;
    QVERIFY(w.ready());
    const QString path = w.tree().flightplanDir() + QStringLiteral("/ODD.FPL");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes EE and C9 are single-byte accented letters and are not valid UTF-8 where they
    // stand, so the loader has to fall back to Windows-1252. The second point has "nan" as its
    // latitude and must be dropped. A hex escape takes as many hex digits as follow, so these
    // names work because "m" and the backslash end it.
    file.write("<wpnt>\nuswp\n<name>\nN\xeemes\n<llps>\n157000,15000,0\n"
               "<wpnt>\nuswp\n<name>\nLOST\n<llps>\nnan,15000,0\n"
               "<wpnt>\nuswp\n<name>\nCAF\xc9\n<llps>\n158000,15000,0\n");
    file.close();
    QTextEdit *pane = w.child<QTextEdit>("debugText");

    w.dialogs.answerFileDialog(path, QStringLiteral("Ouvrir un plan de vol existant"));
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Chargement plan de vol"));
    w.child<QPushButton>("btnLoadFlightPlan")->click();
    // Two of the three points are kept, and the point after the bad one is still read.
    QCOMPARE(w.planIdents().size(), 2);
    QCOMPARE(w.plan->m_points.at(0)->name, QString::fromUtf8("N\u00eemes"));
    QCOMPARE(w.plan->m_points.at(1)->name, QString::fromUtf8("CAF\u00c9"));
    // The file dialog and one box that counts the lost points. The plan was empty, so no question
    // came first.
    QCOMPARE(w.dialogs.seenCount(), 2);
    QCOMPARE(w.dialogs.seen().at(1).title, QStringLiteral("Chargement plan de vol"));
    QVERIFY2(w.dialogs.seen().at(1).text.contains(QLatin1String("1 point")), qPrintable(w.dialogs.seen().at(1).text));
    QVERIFY2(pane->toPlainText().contains(QLatin1String("Windows-1252")), qPrintable(pane->toPlainText()));

    // A plan file in UTF-8 with every position valid is loaded without a word.
    const int paneLength = pane->toPlainText().size();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The same name, now with the two-byte UTF-8 form of the letter. A longitude of -648000 is
    // -180 degrees, negative but accepted.
    file.write("<wpnt>\nuswp\n<name>\nN\xc3\xaemes\n<llps>\n157000,-648000,0\n");
    file.close();
    // The plan now has two points, so the load asks before it replaces them, and this answer must
    // be queued ahead of the file dialog's.
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Voulez vous effacer le plan de vol"));
    w.dialogs.answerFileDialog(path, QStringLiteral("Ouvrir un plan de vol existant"));
    w.child<QPushButton>("btnLoadFlightPlan")->click();
    QCOMPARE(w.dialogs.seenCount(), 4);
    QCOMPARE(w.planIdents().size(), 1);
    QCOMPARE(w.plan->m_points.at(0)->name, QString::fromUtf8("N\u00eemes"));
    QCOMPARE(pane->toPlainText().size(), paneLength);
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));
}

void TestPlanEdit::newPlan()
{
    PlanWindow w;
    QVERIFY(w.ready());
    QDockWidget *sid = w.child<QDockWidget>("dockWSid");
    QDockWidget *star = w.child<QDockWidget>("dockWStar");
    // The item is a marker: the command resets the dock titles but leaves the content of the
    // trees, so it must still be there. The tree passed as parent owns it.
    new QTreeWidgetItem(w.sidTree(), QStringList{"KEPT"});
    sid->setWindowTitle("SID : LFPO");
    w.window->enableFpActions(true);

    // An empty plan: no question.
    w.child<QPushButton>("btnNewFlightPlan")->click();
    QCOMPARE(w.dialogs.seenCount(), 0);
    QCOMPARE(sid->windowTitle(), QStringLiteral("SID : "));
    QCOMPARE(star->windowTitle(), QStringLiteral("STAR : "));
    QCOMPARE(w.sidTree()->topLevelItemCount(), 1);
    QCOMPARE(w.planActions(), QList<bool>({false, false, false, false, false}));

    CFlightPlan *plan = w.plan;
    plan->m_points << makePoint(plan, "A", "uswp") << makePoint(plan, "B", "uswp");
    plan->refresh();
    // Actions, dock title and call record are set to a known state so that Cancel can be seen to
    // touch none of them.
    w.window->enableFpActions(true);
    sid->setWindowTitle("SID : LFPO");
    w.takeCalls();

    w.dialogs.answerMessageBox(QMessageBox::Cancel, QStringLiteral("Voulez vous effacer le plan de vol"));
    w.child<QAction>("menuNewFlightPlan")->trigger();
    QCOMPARE(dialogTexts(w.dialogs),
             QStringList{"Nouveau plan de vol|Voulez vous effacer le plan de vol en cours ?"});
    QCOMPARE(w.planIdents(), QStringList({"A", "B"}));
    QCOMPARE(w.grid()->rowCount(), 2);
    QCOMPARE(sid->windowTitle(), QStringLiteral("SID : LFPO"));
    QCOMPARE(w.planActions(), QList<bool>({true, true, true, true, true}));
    QCOMPARE(w.takeCalls(), QStringList());

    // Closing the box counts as Cancel.
    w.dialogs.answerReject(QStringLiteral("Voulez vous effacer le plan de vol"));
    // Loading over a plan with points asks the same question as a new plan, and a refusal must
    // stop it before the file dialog opens; the count of two dialogs shows this.
    w.child<QPushButton>("btnLoadFlightPlan")->click();
    QCOMPARE(w.dialogs.seenCount(), 2);
    QCOMPARE(w.planIdents(), QStringList({"A", "B"}));
    QCOMPARE(w.takeCalls(), QStringList());

    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Voulez vous effacer le plan de vol"));
    w.child<QPushButton>("btnNewFlightPlan")->click();
    QCOMPARE(w.dialogs.seenCount(), 3);
    QVERIFY(plan->m_points.isEmpty());
    QCOMPARE(w.grid()->rowCount(), 0);
    // The emptied plan is cleared without a push, then the drawn procedure is cleared. The order
    // is part of the check.
    QCOMPARE(w.takeCalls(), QStringList({"clearFP()", "clearSS()"}));
    QCOMPARE(sid->windowTitle(), QStringLiteral("SID : "));
    QCOMPARE(w.planActions(), QList<bool>({false, false, false, false, false}));
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));
}

void TestPlanEdit::loadPlan()
{
    PlanWindow w;
    QVERIFY(w.ready());
    CFlightPlan *plan = w.plan;
    plan->m_points << makePoint(plan, "A", "uswp") << makePoint(plan, "B", "uswp", 181000, 9000);
    // Writes the file that the second half of the test loads, while the plan still holds A and B.
    QVERIFY(plan->saveFpl(QStringLiteral("A_B.FPL")));
    plan->refresh();
    w.child<QDockWidget>("dockWSid")->setWindowTitle("SID : X");
    w.takeCalls();

    // Confirmed, then the file dialog cancelled: an empty plan, the actions on.
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Voulez vous effacer le plan de vol"));
    w.dialogs.answerReject(QStringLiteral("Ouvrir un plan de vol existant"));
    w.child<QPushButton>("btnLoadFlightPlan")->click();
    // The question and the file dialog. The plan is emptied on the first answer, so cancelling the
    // second does not bring the points back.
    QCOMPARE(w.dialogs.seenCount(), 2);
    QVERIFY(plan->m_points.isEmpty());
    QCOMPARE(w.takeCalls(), QStringList({"clearFP()", "clearSS()"}));
    QCOMPARE(w.planActions(), QList<bool>({true, true, true, true, true}));
    QCOMPARE(w.child<QDockWidget>("dockWSid")->windowTitle(), QStringLiteral("SID : "));

    // An empty plan asks nothing; the file's points are drawn.
    w.dialogs.answerFileDialog(w.tree().flightplanDir() + QStringLiteral("/A_B.FPL"),
                               QStringLiteral("Ouvrir un plan de vol existant"));
    // Started from the menu this time, where the first load used the button; both must lead to the
    // same command.
    w.child<QAction>("menuLoadFlightPlan")->trigger();
    QCOMPARE(w.dialogs.seenCount(), 3);
    QCOMPARE(w.dialogs.seen().at(2).className, QStringLiteral("QFileDialog"));
    QCOMPARE(w.planIdents(), QStringList({"A", "B"}));
    QCOMPARE(w.grid()->rowCount(), 2);
    // clearFP(), two points and pushFP(). Loading into an empty plan sends no clearSS().
    QCOMPARE(w.takeCalls().size(), 4);
    QCOMPARE(w.window->runJavaScript("JSON.parse(brisanelMapState()).plan.length").toInt(), 2);
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));
}

void TestPlanEdit::savePlan()
{
    PlanWindow w;
    QVERIFY(w.ready());
    CFlightPlan *plan = w.plan;
    QPushButton *save = w.child<QPushButton>("btnSaveFlightPlan");
    // The points go into the plan directly, which does not enable the button, and a disabled
    // button ignores click().
    save->setEnabled(true);

    // Fewer than two points: the warning, no file, no start command.
    plan->m_points << makePoint(plan, "LFPG", "airp");
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("au moins deux points"));
    save->click();
    QCOMPARE(dialogTexts(w.dialogs),
             QStringList{planTitle + "|Un plan de vol doit comporté au moins deux points"});
    // The refused save must leave the folder empty, and the single dialog above shows that the
    // question about the start was not asked either.
    QCOMPARE(QDir(w.tree().flightplanDir()).entryList(QDir::Files), QStringList());

    // The name comes from the first and last identifiers, upper-cased; then the start command.
    plan->m_points << makePoint(plan, "lfml", "airp");
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré"));
    w.dialogs.answerMessageBox(QMessageBox::Cancel, QStringLiteral("comme départ dans Arvandel"));
    save->click();
    // Skips the warning of the first attempt. The file name has "LFML" in capitals although the
    // identifier is "lfml".
    QCOMPARE(dialogTexts(w.dialogs).mid(1),
             QStringList({planTitle + "|Le plan de vol LFPG_LFML.FPL a été enregistré",
                          "Enregistrement position initiale|Voulez vous définir LFPG comme départ dans Arvandel ?"}));
    QCOMPARE(QDir(w.tree().flightplanDir()).entryList(QDir::Files), QStringList{"LFPG_LFML.FPL"});

    // A file that cannot be written is said so; the start command still follows.
    plan->m_points.last()->ident = QStringLiteral("../x");
    // The last identifier now makes the name "LFPG_../X.FPL", which would lead out of the plan
    // folder and is refused. The reason appears on the second line of the box.
    w.dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("n'a pas pu être enregistré"));
    w.dialogs.answerMessageBox(QMessageBox::Cancel, QStringLiteral("comme départ dans Arvandel"));
    save->click();
    // Three dialogs came before: the warning, the confirmation and the first question about the
    // start.
    QCOMPARE(dialogTexts(w.dialogs).mid(3),
             QStringList({planTitle + "|Le fichier LFPG_../X.FPL n'a pas pu être enregistré.\n"
                                      "not a file of Flightplan: LFPG_../X.FPL",
                          "Enregistrement position initiale|Voulez vous définir LFPG comme départ dans Arvandel ?"}));
    // The file saved earlier is still the one file there: the refused save neither removed it nor
    // added another.
    QCOMPARE(QDir(w.tree().flightplanDir()).entryList(QDir::Files), QStringList{"LFPG_LFML.FPL"});
    QVERIFY2(w.dialogs.problems().isEmpty(), qPrintable(w.dialogs.problems().join('\n')));
}

QTEST_MAIN(TestPlanEdit)
#include "tst_planedit.moc"
