// The main window's search, airways through a point, aircraft list and live trace.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QDir>
#include <QMessageBox>

#include "aircraftdock.h"
#include "airways.h"
#include "caircrafttrace.h"
#include "cflightplan.h"
#include "cpodmgr.h"
#include "cnavglobalvar.h"
#include "navsearch.h"

// Search.

void MainWindow::searchInTable(bool exact)
{
    // Blanks at either end stay: they are part of what the user asked for.
    m_searchText = ui->searchData->text().toUpper();
    ui->searchData->setText(m_searchText);
    ui->treeWFound->clear();

    CFlightPlan *plan = m_settings->m_flightPlan;
    if (!plan) {
        qWarning() << Q_FUNC_INFO << "no flight plan to hold the results";
        return;
    }
    // The plan holds copies of the results it took: the old results can go.
    plan->clearFound();

    NavSearchSources sources;
    sources.sql = m_settings->sqlMgr;
    sources.genConnection = m_settings->dbGEN;
    sources.wptConnection = m_settings->dbWPT;
    const QList<NavSearchResult> results =
        searchNavData(sources, m_searchText, exact, dockNumber(ui->leSpeedCruise->text()),
                      dockNumber(ui->leAltCruise->text()), [plan] { return plan->newPoint(); });
    for (const NavSearchResult &r : results)
        plan->m_found.append(r.point);
    fillSearchTree(ui->treeWFound, results);
}

void MainWindow::on_searchData_returnPressed()
{
    searchInTable(true);
}

void MainWindow::on_btnSearchExact_clicked()
{
    searchInTable(true);
}

void MainWindow::on_btnSearchNear_clicked()
{
    searchInTable(false);
}

void MainWindow::sFndCenterAt()
{
    CFlightPlan *plan = m_settings->m_flightPlan;
    const int index = searchResultIndex(ui->treeWFound->currentItem());
    if (plan && index >= 0 && index < plan->m_found.size())
        centerOnPoint(plan->m_found.at(index));
}

// Airways through a point. The choice is only logged: nothing is drawn.

void MainWindow::sATS(const QString &wptName, const QString &navName)
{
    chooseAirwayThroughPoint(this, *m_settings->sqlMgr, m_settings->dbROUTE, wptName, navName);
}

// Aircraft dock.

void MainWindow::loadAircraft()
{
    QList<CutPodEntry> cut;
    m_aircraft = loadAircraftRecords(m_settings->dirTolmar.path(), &cut);
    for (const CutPodEntry &c : cut)
        ui->debugText->append(tr("L'entrée %1 de l'archive %2 fait %3 octets : seul son début (%4 octets au plus) a été lu.")
                                  .arg(c.entry, QDir::toNativeSeparators(c.archive))
                                  .arg(c.size)
                                  .arg(CPodMgr::maxEntryBytes));
    fillAircraftDock(AircraftDockWidgets{ui->cbAircraftType, ui->leAircraftNumber, ui->leSpeedMax,
                                         ui->leSpeedCruise, ui->leSpeedApp, ui->leAircraftCeiling},
                     m_aircraft);
    applyAircraftToPlan(ui->cbAircraftType->currentIndex());
}

void MainWindow::on_cbAircraftType_activated(int index)
{
    if (showAircraftAt(AircraftDockWidgets{ui->cbAircraftType, ui->leAircraftNumber, ui->leSpeedMax,
                                           ui->leSpeedCruise, ui->leSpeedApp, ui->leAircraftCeiling},
                       m_aircraft, index))
        applyAircraftToPlan(index);
}

void MainWindow::applyAircraftToPlan(int index)
{
    CFlightPlan *plan = m_settings->m_flightPlan;
    if (!plan || !plan->m_aircraftInfo || index < 0 || index >= m_aircraft.size())
        return;
    AircraftRecord chosen = m_aircraft.at(index);
    // The archives give no cruise altitude: the dock's is the one the user sees.
    if (chosen.altCruise == 0)
        chosen.altCruise = dockNumber(ui->leAltCruise->text());
    *plan->m_aircraftInfo = chosen;
}

// Live trace.

CAircraftTrace *MainWindow::aircraftTrace()
{
    if (!m_trace) {
        m_trace = new CAircraftTrace(this);
        m_trace->setCentreOnAircraft(ui->pbCenterAcft->isChecked());
        m_trace->setMapZoom(m_pageZoom);
        connect(ui->pbCenterAcft, &QPushButton::toggled, m_trace, &CAircraftTrace::setCentreOnAircraft);
        connect(m_trace, &CAircraftTrace::traceScript, this, &MainWindow::sTraceAircraft);
        connect(m_trace, &CAircraftTrace::blockPresenceChanged, this, [this](bool present) {
            ui->debugText->append(present ? tr("Trace : bloc de navigation d'Arvandel retrouvé.")
                                          : tr("Trace : bloc de navigation d'Arvandel perdu, "
                                               "nouvel essai chaque seconde."));
        });
    }
    return m_trace;
}

void MainWindow::on_pbTraceAcft_clicked(bool checked)
{
    CAircraftTrace *trace = aircraftTrace();
    if (!checked) {
        // Nothing to erase when no trace was ever started.
        runJavaScript(trace->stop());
        return;
    }
    QString addScript;
    if (trace->start(m_settings->m_traceInterval, &addScript)) {
        runJavaScript(addScript);
        return;
    }
    // Without a block (none could be opened or made) there is nothing to trace: the button
    // says so too.
    ui->pbTraceAcft->setChecked(false);
    QMessageBox::warning(this, tr("Trajectoire avion"),
                         tr("Impossible de se connecter à Arvandel.\nAssurez vous de l'avoir démarré."),
                         QMessageBox::Ok);
}

void MainWindow::sTraceAircraft(const QString &script)
{
    runJavaScript(script);
}
