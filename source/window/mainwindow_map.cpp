// The main window's side of the map page: the one script helper, the page's
// window object, the layer actions, the view callbacks and the marker loading.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QDebug>
#include <QIcon>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWebFrame>

#include "caircrafttrace.h"
#include "cflightplan.h"
#include "cfpwaypoint.h"
#include "cnavglobalvar.h"
#include "geo.h"
#include "mapdata.h"
#include "maplayers.h"
#include "mapview.h"
#include "mywebpage.h"
#include "scripttext.h"
#include "sqlmgr.h"

#include <QTimer>

namespace {

// The switch of the settings singleton that keeps each layer, in tool-bar order.
bool CNavGlobalVar::*const layerFlags[mapLayerCount] = {
    &CNavGlobalVar::m_showAirport,     &CNavGlobalVar::m_showVor,          &CNavGlobalVar::m_showNdbRte,
    &CNavGlobalVar::m_showNdbTerm,     &CNavGlobalVar::m_showWaypointRte,  &CNavGlobalVar::m_showWaypointTerm,
    &CNavGlobalVar::m_showWaypointVfr, &CNavGlobalVar::m_showATSL,         &CNavGlobalVar::m_showATSH,
    &CNavGlobalVar::m_showATSB,        &CNavGlobalVar::m_showBoundary,     &CNavGlobalVar::m_showDock,
};

// layerFlags, the actions and the slot table are all read with the same index, so a layer that is
// added must be added to each at the same place, and to layerCount.
static_assert(mapLayerCount == 12, "one action per layer");

// Turns a layer into its index, which holds only while the enumeration keeps the order of the tool
// bar.
int row(MapLayer layer)
{
    return static_cast<int>(layer);
}

} // namespace

// Where the page is not a myWebPage the cast gives null, and the script runs without the loading
// test. Commands sent too early are dropped, not queued, so state that matters must be kept
// elsewhere.
QVariant MainWindow::runJavaScript(const QString &script)
{
    if (script.isEmpty())
        return QVariant(0);
    // Until the page has loaded its functions do not exist: a command would only raise an
    // error there. What matters of it (layer states, markers, view) is sent once it has loaded.
    const auto *page = qobject_cast<const myWebPage *>(ui->map->page());
    if (page && !page->hasLoaded())
        return QVariant();
    return ui->map->page()->mainFrame()->evaluateJavaScript(script);
}

void MainWindow::populateJavaScriptWindowObject()
{
    // Page scripts call the window's public slots through the name mainWindow. A new load clears
    // the page's window object, so this has to be done again for it. QtOwnership keeps the script
    // engine from deleting the window.
    ui->map->page()->mainFrame()->addToJavaScriptWindowObject(QStringLiteral("mainWindow"), this,
                                                              QWebFrame::QtOwnership);
}

// Map layers.

void MainWindow::createMapActions()
{
    for (int i = 0; i < layerCount; ++i) {
        const MapLayerDef &def = mapLayerDef(i);
        QAction *action = new QAction(QIcon(QLatin1String(def.icon)), tr(def.text), this);
        action->setStatusTip(tr(def.statusTip));
        action->setCheckable(true);
        // The saved switch is restored before the slots are connected. setChecked does not emit
        // triggered in any case, so restoring sends nothing to the page.
        action->setChecked(m_settings->*layerFlags[i]);
        m_layerActions[i] = action;
    }
    addToolBar(Qt::LeftToolBarArea, ui->mainToolBar);
    ui->mainToolBar->addSeparator();
    for (QAction *action : m_layerActions)
        ui->mainToolBar->addAction(action);
    ui->mainToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // Must follow the order of mapLayerDef and layerFlags: index 3 is sViewNdbTerm here and
    // m_showNdbTerm there. A swapped pair would make a button act on another layer.
    void (MainWindow::*const layerSlots[layerCount])() = {
        &MainWindow::sViewApt,    &MainWindow::sViewVor,     &MainWindow::sViewNdbRte, &MainWindow::sViewNdbTerm,
        &MainWindow::sViewWptRte, &MainWindow::sViewWptTerm, &MainWindow::sViewWptVfr, &MainWindow::sViewAtsLo,
        &MainWindow::sViewAtsHi,  &MainWindow::sViewAtsB,    &MainWindow::sViewBdry,   &MainWindow::sViewDock,
    };
    for (int i = 0; i < layerCount; ++i)
        connect(m_layerActions[i], &QAction::triggered, this, layerSlots[i]);
}

// Qt has already toggled the action when triggered arrives, so isChecked() is the new state. The
// switch is stored even if the page is not loaded and drops the command; sendMarkers reads the
// actions again later.
void MainWindow::applyLayer(int layer)
{
    const bool on = m_layerActions[layer]->isChecked();
    m_settings->*layerFlags[layer] = on;
    runJavaScript(layerCommand(static_cast<MapLayer>(layer), on));
}

void MainWindow::sViewApt() { applyLayer(row(MapLayer::Airports)); }
void MainWindow::sViewVor() { applyLayer(row(MapLayer::Vor)); }
void MainWindow::sViewNdbRte() { applyLayer(row(MapLayer::NdbRte)); }
void MainWindow::sViewNdbTerm() { applyLayer(row(MapLayer::NdbTerm)); }
void MainWindow::sViewWptRte() { applyLayer(row(MapLayer::WptRte)); }
void MainWindow::sViewWptTerm() { applyLayer(row(MapLayer::WptTerm)); }
void MainWindow::sViewWptVfr() { applyLayer(row(MapLayer::WptVfr)); }
void MainWindow::sViewAtsLo() { applyLayer(row(MapLayer::AtsLow)); }
void MainWindow::sViewAtsHi() { applyLayer(row(MapLayer::AtsHigh)); }
void MainWindow::sViewAtsB() { applyLayer(row(MapLayer::AtsBoth)); }

void MainWindow::sViewBdry()
{
    m_settings->m_showBoundary = m_layerActions[row(MapLayer::Boundary)]->isChecked();
}

void MainWindow::sViewDock()
{
    // Docks are widgets of the window, so no script is sent for them directly. Making the plan,
    // SID or STAR dock visible can still reach the page, through the visibilityChanged handlers
    // that clear the drawn procedure.
    const bool show = m_layerActions[row(MapLayer::Dock)]->isChecked();
    m_settings->m_showDock = show;
    ui->dockWSearch->setVisible(show);
    ui->dockWFlightPlan->setVisible(show);
    ui->dockWSid->setVisible(show);
    ui->dockWStar->setVisible(show);
    ui->dockWAircraft->setVisible(show);
    ui->dockWDebug->setVisible(show);
}

// View state and page callbacks.

void MainWindow::centerOnPoint(CFpWaypoint *point)
{
    // A missing point or an unusable position leaves both the map and the saved centre as they
    // were.
    if (!point || !isSendablePosition(point->latitude, point->longitude))
        return;
    // Plan points are kept in arcseconds and the page takes degrees: 174600 becomes 48.5.
    const double latD = point->latitude / 3600.0;
    const double lonD = foldedLongitudeDeg(point->longitude);
    // x is the longitude and y the latitude, the reverse of the argument order of the command;
    // sInitGoogleMap reads them back the same way.
    m_settings->m_mapCenter = QPointF(lonD, latD);
    runJavaScript(setCenterCommand(latD, lonD));
}

void MainWindow::sInitGoogleMap()
{
    // The saved centre goes back as it was stored, unfolded.
    const QPointF center = m_settings->m_mapCenter;
    if (isSendablePosition(center.y(), center.x()))
        runJavaScript(setCenterCommand(center.y(), center.x()));
    // Sent whether or not the saved centre could be used.
    runJavaScript(setZoomCommand(m_settings->m_zoom));
    // A trace started before the page had loaded (or before a reload) has no marker there yet.
    if (m_trace)
        runJavaScript(m_trace->pageLoaded());
    ui->debugText->append(tr("Chargement terminé"));
}

void MainWindow::clearSidStarOnMap()
{
    runJavaScript(QStringLiteral("clearSS()"));
}

void MainWindow::doSomething(const QString &param)
{
    qDebug() << "Message de la page HTML: " << param;
}

void MainWindow::receiveData(QString msg)
{
    qWarning() << "MainWindow::receiveData" << msg;
}

void MainWindow::doCenter(double latD, double lonD)
{
    m_lblCenter->setText(centerLabelText(*m_settings, latD, lonD));
}

void MainWindow::doZoom(int zoom)
{
    m_lblZoom->setText(zoomLabelText(zoom));
    // Kept even when there is no trace yet; a trace that exists is told at once.
    m_pageZoom = zoom;
    if (m_trace)
        m_trace->setMapZoom(zoom);
}

void MainWindow::doData(const QString &value)
{
    m_lblData->setText(value);
}

void MainWindow::doMoveSIT(double latD, double lonD)
{
    CFlightPlan *plan = m_settings->m_flightPlan;
    if (!plan)
        return;
    // Both coordinates are checked before either is written, so a refused position cannot leave
    // the start half moved. The check takes arcseconds: a latitude of 2.5 degrees is passed as
    // 9000.
    if (!isPlacePositionArcsec(latD * 3600.0, lonD * 3600.0)) {
        qWarning() << Q_FUNC_INFO << "start not moved: no valid position" << latD << lonD;
        return;
    }
    plan->m_start.latitude = latD * 3600.0;
    plan->m_start.longitude = storedLongitudeArcsec(lonD);
}

void MainWindow::doViewRwy(const QString &value)
{
    QSqlQuery q(QSqlDatabase::database(m_settings->dbGEN));
    m_settings->sqlMgr->selectAPT(value, true, q);
    // The key is read out before the next call reuses the same query for the runways. An airport
    // that is not found gives an empty key.
    const QString key = q.isValid() ? q.value(AptCol::ukey).toString() : QString();
    m_settings->sqlMgr->selectRWY(key, true, q);
    statusBar()->showMessage(key);
    runJavaScript(runwaysScript(*m_settings->sqlMgr, q));
}

void MainWindow::on_dockWFlightPlan_visibilityChanged(bool visible)
{
    // Qt also emits this signal when a tabbed dock comes to the front, so changing tabs removes
    // the procedure drawn for the previous dock. Hiding a dock leaves the drawing alone.
    if (visible)
        clearSidStarOnMap();
}

void MainWindow::on_dockWSid_visibilityChanged(bool visible)
{
    if (visible)
        clearSidStarOnMap();
}

void MainWindow::on_dockWStar_visibilityChanged(bool visible)
{
    if (visible)
        clearSidStarOnMap();
}

// Markers of the databases, sent at every finished load of the page.

void MainWindow::readDataFromDB()
{
    // Tells retryLockedDatabases that the page has had its first markers, so that databases freed
    // from now on must be sent from there.
    m_markersSent = true;
    // A database still locked since start sends its markers once released.
    sendMarkers(markerTables(m_settings->sqlMgr->lockedConnections(), false));
}

void MainWindow::retryLockedDatabases()
{
    const QStringList freed = m_settings->sqlMgr->tuneLockedConnections(false);
    if (!freed.isEmpty()) {
        qDebug() << Q_FUNC_INFO << "no longer locked:" << freed;
        // Before the page's first request nothing is sent: the freed database is no longer in the
        // locked list, so readDataFromDB will include it.
        if (m_markersSent)
            sendMarkers(markerTables(freed, true));
    }
    // The timer runs on while a single database is still locked, so that one is tried again.
    if (m_settings->sqlMgr->lockedConnections().isEmpty())
        m_lockRetry->stop();
}

QSet<QString> MainWindow::markerTables(const QStringList &connections, bool only) const
{
    // With dbWPT alone in the list, only = true gives WPT, and only = false gives APT, NAV and
    // ATSROUTE. An empty list with false gives all four tables.
    auto wanted = [&](const QString &connection) { return connections.contains(connection) == only; };
    QSet<QString> tables;
    if (wanted(m_settings->dbGEN))
        tables << QStringLiteral("APT") << QStringLiteral("NAV");
    if (wanted(m_settings->dbWPT))
        tables << QStringLiteral("WPT");
    if (wanted(m_settings->dbROUTE))
        tables << QStringLiteral("ATSROUTE");
    return tables;
}

void MainWindow::reloadMarkers(const QSet<QString> &tables)
{
    // The page's markers of a changed table go first: a row the import removed would keep
    // its marker, and the markers sent again would stand twice.
    if (tables.contains(QStringLiteral("APT")))
        runJavaScript(QStringLiteral("clearMarkerKind('apt')"));
    if (tables.contains(QStringLiteral("NAV")))
        runJavaScript(QStringLiteral("clearMarkerKind('nav')"));
    if (tables.contains(QStringLiteral("WPT")))
        runJavaScript(QStringLiteral("clearMarkerKind('wpt')"));
    if (tables.contains(QStringLiteral("ATSROUTE")))
        runJavaScript(QStringLiteral("clearATS()"));
    // Tables that are not named are neither cleared nor sent, so their markers stay untouched.
    sendMarkers(tables);
}

void MainWindow::sendMarkers(const QSet<QString> &tables)
{
    // The layer states are taken from the actions at this moment, so the scripts are built for
    // what the tool bar shows now, including buttons pressed while the page was loading.
    LayerStates layers;
    for (int i = 0; i < layerCount; ++i)
        layers.set(static_cast<MapLayer>(i), m_layerActions[i]->isChecked());

    if (tables.contains(QStringLiteral("APT"))) {
        const MarkerScript airports = airportMarkersScript(*m_settings, layers);
        // When a table could not be loaded, its count and script are skipped, and the tables after
        // it are still tried.
        if (airports.loaded) {
            qDebug() << "Airport" << airports.count;
            ui->debugText->append(tr("Airport: %1 éléments chargés").arg(airports.count));
            runJavaScript(airports.script);
        }
    }

    if (tables.contains(QStringLiteral("NAV"))) {
        const MarkerScript navaids = navaidMarkersScript(*m_settings, layers);
        if (navaids.loaded) {
            ui->debugText->append(tr("Navaid: %1 éléments chargés").arg(navaids.count));
            qDebug() << "Navaid" << navaids.count;
            runJavaScript(navaids.script);
        }
    }

    if (tables.contains(QStringLiteral("WPT"))) {
        const MarkerScript waypoints = waypointMarkersScript(*m_settings, layers);
        if (waypoints.loaded) {
            qDebug().noquote() << QStringLiteral("Waypoint: %1 éléments chargés").arg(waypoints.count);
            ui->debugText->append(tr("Waypoint: %1 élément chargés").arg(waypoints.count));
            runJavaScript(waypoints.script);
        }
    }

    if (tables.contains(QStringLiteral("ATSROUTE"))) {
        // Airways also take m_route from the settings, unlike the three marker scripts above.
        const MarkerScript airways = airwaysScript(*m_settings, m_settings->m_route, layers);
        if (airways.loaded) {
            qDebug() << "ATS" << airways.count;
            ui->debugText->append(tr("ATS: %1 élément chargés").arg(airways.count));
            runJavaScript(airways.script);
        }
    }
}
