/*
 * Brings a test window up in stages that build on each other: the tree, the answer to an expected
 * dialog, the window, the database connections, the recorder in the page. A failure to make the
 * tree or open the window ends the constructor early and leaves ready() false, so a test checks
 * ready() before it uses anything else. After that a test inserts rows with the table helpers,
 * drives the window through invoke() or its widgets, and reads the outcome from takeCalls(),
 * planIdents() and planActions().
 */
#ifndef PLANWINDOW_H
#define PLANWINDOW_H

// A main window on a throw-away simulator tree, with the map page loaded and a recorder
// in the page that notes every call of the plan, procedure and start-marker functions.
// Shared by the plan editing and SID/STAR tests.

#include <QtTest>
#include <QAction>
#include <QDockWidget>
#include <QSqlDatabase>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <memory>

#include "cflightplan.h"
#include "cnavglobalvar.h"
#include "fixturedb.h"
#include "mainwindow.h"
#include "modaldialog.h"
#include "simtree.h"
#include "windowfixture.h"

class PlanWindow : public WindowFixture
{
public:
    explicit PlanWindow(const SimTree::Options &extra = SimTree::Options())
    {
        if (!makeTree(extra))
            return;
        // A database left out is named once at start.
        for (FixtureDb::Kind kind : extra.skipDatabases) {
            // One answer covers any number of databases left out: skipping GEN and WPT queues one,
            // skipping OSM alone queues none. It has to be queued before open(), since a dialog
            // that finds no answer fails the test.
            if (kind != FixtureDb::OSM) {
                dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Base de données absente"));
                break;
            }
        }
        if (!open())
            return;
        // A kind that was left out keeps a null entry, so db() and the row helpers may only be
        // used for kinds that are present.
        for (FixtureDb::Kind kind : {FixtureDb::GEN, FixtureDb::WPT, FixtureDb::ROUTE}) {
            if (!extra.skipDatabases.contains(kind))
                m_fixtures[kind].reset(new FixtureConnection(tree().dbPath(kind)));
        }
        plan = CNavGlobalVar::instance()->m_flightPlan;
        // Each wrapper logs the call, then passes the same arguments to the function it replaced,
        // so the page still draws as usual. Arguments are joined with a bar and coordinates get
        // five decimals: pushFP with the point 48.5, 2.25 and the text A is logged as
        // "pushFP(48.50000,2.25000|A)". The functions must already exist in the page, hence after
        // open().
        window->runJavaScript(QStringLiteral(R"JS((function () {
    window.planCalls = [];
    function text(a) {
        if (a instanceof google.maps.LatLng) { return a.lat().toFixed(5) + ',' + a.lng().toFixed(5); }
        return String(a);
    }
    function args(list) { return Array.prototype.map.call(list, text).join('|'); }
    ['clearFP', 'addPointToFp', 'pushFP', 'addSitMarker', 'clearSS', 'addPointToSS'].forEach(function (n) {
        var f = window[n];
        window[n] = function () { planCalls.push(n + '(' + args(arguments) + ')'); return f.apply(this, arguments); };
    });
    var setCenter = map.setCenter;
    map.setCenter = function () { planCalls.push('setCenter(' + args(arguments) + ')'); return setCenter.apply(map, arguments); };
})();
)JS"));
        // The plan dock in front from the start: raising a dock clears the procedure drawn.
        window->findChild<QDockWidget *>(QStringLiteral("dockWFlightPlan"))->raise();
        // At least one call must have been logged by now, which shows that the recorder works.
        // Taking the calls also empties the log, so a test starts with none from the setup.
        m_ready = !takeCalls().isEmpty() && plan;
    }

    ~PlanWindow() override
    {
        // Members of this class are destroyed before the base class destructor runs, so the window
        // is closed here, while the connections still exist.
        close();
        for (auto &f : m_fixtures)
            f.reset();
    }

    bool ready() const { return m_ready; }
    QSqlDatabase db(FixtureDb::Kind kind) const { return m_fixtures[kind]->db(); }

    // The recorded page calls since the last take, oldest first.
    QStringList takeCalls()
    {
        // splice(0) returns the whole log and empties it in one step, so no call is lost or
        // reported twice.
        const QStringList calls = window->runJavaScript(QStringLiteral("planCalls.splice(0)")).toStringList();
        return calls;
    }

    // Searches all levels below the window and also matches subclasses of T. Null, after a warning
    // with the name, when there is no such child.
    template <class T> T *child(const char *name) const
    {
        T *c = window->findChild<T *>(QLatin1String(name));
        if (!c)
            qWarning() << "no child" << name;
        return c;
    }
    QTableWidget *grid() const { return child<QTableWidget>("fltplnGrid"); }
    QTreeWidget *sidTree() const { return child<QTreeWidget>("treeWSid"); }
    QTreeWidget *starTree() const { return child<QTreeWidget>("treeWStar"); }

    // Calls a private slot of the window by name, as the form's connections do.
    bool invoke(const char *slot, QGenericArgument a1 = QGenericArgument(), QGenericArgument a2 = QGenericArgument())
    {
        // The direct connection runs the slot before this returns, so answers to its dialogs must
        // be queued beforehand. The result says whether the slot was found and called, not what it
        // returned.
        return QMetaObject::invokeMethod(window.get(), slot, Qt::DirectConnection, a1, a2);
    }

    // The plan's points as "ident" texts, in plan order.
    QStringList planIdents() const
    {
        QStringList out;
        for (const CFpWaypoint *p : plan->m_points)
            out << p->ident;
        return out;
    }

    // Whether each of the five plan actions is enabled.
    QList<bool> planActions() const
    {
        QList<bool> out;
        out << child<QAction>("menuSaveFlightPlan")->isEnabled();
        // Looked up as QWidget, which is enough for isEnabled(); the menu entry above is a QAction
        // and no widget. The list keeps this order, with the menu entry first.
        for (const char *name : {"btnSaveFlightPlan", "btnStartPos", "btnCreateSID", "btnCreateSTAR"})
            out << child<QWidget>(name)->isEnabled();
        return out;
    }

    // The rows of the fixture tables.
    bool airport(const QString &key, const QString &iden, double lat, double lon, int elevation = 0)
    {
        return FixtureDb::insertRow(db(FixtureDb::GEN), QStringLiteral("APT"),
                                    {{"ukey", key}, {"iden", iden}, {"name", iden + " NAME"}, {"ctry", "FR"},
                                     {"alat", lat}, {"alon", lon}, {"aele", elevation}});
    }
    bool runway(const QString &airportKey, const QString &highEnd, int length, double lat, double lon)
    {
        // rapt takes the key given to airport(), not the ident. rhht and rhhd are the same for
        // every runway made here, so they cannot tell two runways apart.
        return FixtureDb::insertRow(db(FixtureDb::GEN), QStringLiteral("RWY"),
                                    {{"rapt", airportKey}, {"rlen", length}, {"rhid", highEnd}, {"rhla", lat},
                                     {"rhlo", lon}, {"rhht", 100}, {"rhhd", 72.5}});
    }
    bool navaid(const QString &key, const QString &iden, int type, double lat, double lon)
    {
        return FixtureDb::insertRow(db(FixtureDb::GEN), QStringLiteral("NAV"),
                                    {{"ukey", key}, {"iden", iden}, {"name", iden + " NAME"}, {"nfrq", 114.3},
                                     {"ctry", "FR"}, {"ntyp", type}, {"nlat", lat}, {"nlon", lon}, {"nalt", 300}});
    }
    bool waypoint(const QString &key, const QString &iden, double lat, double lon)
    {
        return FixtureDb::insertRow(db(FixtureDb::WPT), QStringLiteral("WPT"),
                                    {{"iden", iden}, {"ukey", key}, {"name", iden}, {"ctry", "FR"},
                                     {"wlat", lat}, {"wlon", lon}});
    }
    bool procedureRow(const QString &sapt, const QString &strm, int sqnm, int styp, const QString &swid, int swpt,
                      double lat = 175500, double lon = 8000)
    {
        // skey is built from four arguments: strm "A", sqnm 10, sapt "LFPG" and swid "B" give
        // "A10LFPGB". Rows that agree in all four get the same key.
        return FixtureDb::insertRow(db(FixtureDb::ROUTE), QStringLiteral("SIDSTAR"),
                                    {{"skey", strm + QString::number(sqnm) + sapt + swid}, {"sapt", sapt},
                                     {"strm", strm}, {"sqnm", sqnm}, {"styp", styp}, {"swid", swid},
                                     {"swpt", swpt}, {"slat", lat}, {"slon", lon}});
    }

    // Text of the front tab among the tabified docks.
    QString frontDock() const
    {
        // The docks' tab bar is recognised only by its five tabs, so this number must follow when
        // a dock joins or leaves the group. Without such a bar the result is empty.
        for (QTabBar *bar : window->findChildren<QTabBar *>()) {
            if (bar->count() == 5)
                return bar->tabText(bar->currentIndex());
        }
        return QString();
    }

    // Borrowed from the CNavGlobalVar instance and not deleted here; null until the window has
    // opened.
    CFlightPlan *plan = nullptr;

private:
    // Indexed by the kind's enum value, so GEN, WPT and ROUTE must stay within 0 to 2.
    std::unique_ptr<FixtureConnection> m_fixtures[3];
    bool m_ready = false;
};

#endif // PLANWINDOW_H
