// The main window's plan commands: points picked on the map or in the search results,
// procedures added to the plan, row moves and deletion, the altitude carried down the
// plan, new/load/save; and the SID/STAR docks: trees, map display, creation.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QInputDialog>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTreeWidget>

#include "cflightplan.h"
#include "cfpwaypoint.h"
#include "cnavglobalvar.h"
#include "geo.h"
#include "markertitle.h"
#include "sidstar.h"
#include "sqlmgr.h"

namespace {

constexpr int altitudeColumn = 9;

} // namespace

// Plan points from the map.

void MainWindow::redrawPlan()
{
    runJavaScript(m_settings->m_flightPlan->refresh());
}

void MainWindow::warnUnplacedPoints(const QStringList &names)
{
    QMessageBox::warning(this, tr("Plan de vol"),
                         tr("Position non valable, point(s) non ajouté(s) au plan de vol : %1")
                             .arg(names.join(QStringLiteral(", "))),
                         QMessageBox::Ok);
}

bool MainWindow::insertPickedPoint(CFpWaypoint *point)
{
    const int row = ui->fltplnGrid->currentRow() + 1;
    if (!m_settings->m_flightPlan->insertPoint(point, row)) {
        warnUnplacedPoints({point->shownName()});
        return false;
    }
    redrawPlan();
    ui->fltplnGrid->setCurrentCell(row, 1);
    ui->dockWFlightPlan->raise();
    return true;
}

void MainWindow::sAddAptToFp(const QString &param)
{
    takeGridEdits();
    QSqlQuery q(QSqlDatabase::database(m_settings->dbGEN));
    m_settings->sqlMgr->selectAPT(param, true, q);
    if (!q.first())
        return;
    CFlightPlan *plan = m_settings->m_flightPlan;
    CFpWaypoint *point = plan->newPoint();
    point->loadAirport(q);
    // Refused before the start moves to it.
    if (!point->hasPlace()) {
        insertPickedPoint(point);
        return;
    }

    if (ui->fltplnGrid->currentRow() == -1) {
        plan->m_start = plan->startPosition(point->dbKey);
        sAddSitToFp(plan->m_start.latitude / 3600, plan->m_start.longitude / 3600);
    }
    insertPickedPoint(point);
    enableFpActions(true);
}

void MainWindow::sAddNavToFp(const QString &param)
{
    takeGridEdits();
    QSqlQuery q(QSqlDatabase::database(m_settings->dbGEN));
    if (!selectRowOfKey(*m_settings->sqlMgr, &SqlMgr::selectNAV, NavCol::ukey, splitMarkerTitle(param).key, q))
        return;
    CFpWaypoint *point = m_settings->m_flightPlan->newPoint();
    point->loadNavaid(q);
    insertPickedPoint(point);
}

void MainWindow::sAddWptToFp(const QString &param)
{
    takeGridEdits();
    QSqlQuery q(QSqlDatabase::database(m_settings->dbWPT));
    if (!selectRowOfKey(*m_settings->sqlMgr, &SqlMgr::selectWPT, WptCol::ukey, splitMarkerTitle(param).key, q))
        return;
    CFpWaypoint *point = m_settings->m_flightPlan->newPoint();
    point->loadWaypoint(q);
    insertPickedPoint(point);
}

void MainWindow::sAddNewWptToFp(const QString &param, double latD, double lonD)
{
    takeGridEdits();
    CFlightPlan *plan = m_settings->m_flightPlan;
    // Both pieces at once: a '%' in the prefix is no place marker.
    const QString name = QStringLiteral("%1%2").arg(param, QStringLiteral("%1").arg(plan->m_wptCounter + 1, 3, 10,
                                                                                     QLatin1Char('0')));
    // A position that names no place is refused before it uses up a number.
    if (!isPlacePositionArcsec(latD * 3600, lonD * 3600)) {
        qWarning() << Q_FUNC_INFO << "no position:" << latD << lonD;
        warnUnplacedPoints({name});
        return;
    }
    ++plan->m_wptCounter;
    CFpWaypoint *point = plan->newPoint();
    point->latitude = latD * 3600;
    point->longitude = wrapLongitudeArcsec(lonD * 3600);
    point->kind = QStringLiteral("uswp");
    point->name = name;
    point->ident = point->name;
    point->dbKey = QStringLiteral("NONE");
    point->usage = QStringLiteral("uswp");
    insertPickedPoint(point);
}

// Search results and procedures into the plan.

void MainWindow::on_treeWFound_itemDoubleClicked(QTreeWidgetItem *item, int)
{
    takeGridEdits();
    if (!item)
        return;
    CFlightPlan *plan = m_settings->m_flightPlan;
    bool isNumber = false;
    const int index = item->text(5).toInt(&isNumber, 10);
    if (!isNumber || index < 0 || index >= plan->m_found.size())
        return;

    int row = ui->fltplnGrid->currentRow();
    int position = row + 1;
    const bool emptyGrid = row == -1;
    if (emptyGrid) {
        row = 0;
        position = 1;
    }
    // A copy: a result inserted twice is two points, each with legs of its own.
    CFpWaypoint *point = plan->newPoint();
    *point = *plan->m_found.at(index);
    if (!plan->insertPoint(point, position)) {
        warnUnplacedPoints({point->shownName()});
        return;
    }
    if (emptyGrid)
        enableFpActions(true);
    redrawPlan();
    ui->dockWFlightPlan->raise();
    on_fltplnGrid_cellClicked(row, 2);
}

void MainWindow::addProcedureToPlan(QTreeWidget *tree, bool star)
{
    takeGridEdits();
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    if (selected.size() != 1)
        return;
    const int row = ui->fltplnGrid->currentRow();
    // A point item stands for no procedure here: nothing to look up. A procedure item
    // names the one procedure shown, not every procedure of its name.
    const ProcedureId procedure = procedureOfItem(selected.first());
    CFlightPlan *plan = m_settings->m_flightPlan;

    QStringList refused;
    if (procedure.valid && procedure.star == star) {
        QSqlQuery q(QSqlDatabase::database(m_settings->dbROUTE));
        int position = row == -1 ? 0 : (star ? row : row + 1);
        if (selectProcedure(*m_settings->sqlMgr, q, procedure)) {
            do {
                if (q.value(SidStarCol::swpt).toInt() == 0)
                    continue; // the procedure's airport
                CFpWaypoint *point = plan->newPoint();
                point->loadSidStarPoint(q);
                if (plan->insertPoint(point, position))
                    ++position;
                else
                    refused << point->shownName();
            } while (q.next());
            m_settings->sqlMgr->reportReadError(q);
        }
    }
    clearSidStarOnMap();
    redrawPlan();
    ui->dockWFlightPlan->raise();
    if (!refused.isEmpty())
        warnUnplacedPoints(refused);
}

void MainWindow::on_btnAddSid_clicked()
{
    addProcedureToPlan(ui->treeWSid, false);
}

void MainWindow::on_btnAddStar_clicked()
{
    addProcedureToPlan(ui->treeWStar, true);
}

// Grid context commands.

void MainWindow::sFpCenterAt()
{
    takeGridEdits();
    CFpWaypoint *point = m_settings->m_flightPlan->m_points.value(ui->fltplnGrid->currentRow());
    if (point)
        centerOnPoint(point);
}

void MainWindow::sFpLineDel()
{
    takeGridEdits();
    CFlightPlan *plan = m_settings->m_flightPlan;
    const int row = ui->fltplnGrid->currentRow();
    plan->removePoint(row);
    qDebug() << Q_FUNC_INFO << "row" << row;
    if (plan->m_points.isEmpty()) {
        ui->fltplnGrid->setRowCount(0);
        runJavaScript(QStringLiteral("clearFP()"));
    } else {
        redrawPlan();
    }
}

void MainWindow::sFpLineUp()
{
    takeGridEdits();
    const int row = ui->fltplnGrid->currentRow();
    m_settings->m_flightPlan->moveUp(row);
    redrawPlan();
    if (row != -1)
        on_fltplnGrid_cellClicked(row, 2);
}

void MainWindow::sFpLineDown()
{
    takeGridEdits();
    const int row = ui->fltplnGrid->currentRow();
    m_settings->m_flightPlan->moveDown(row);
    redrawPlan();
    if (row != -1)
        on_fltplnGrid_cellClicked(row, 2);
}

bool MainWindow::carryAltitudeDown(int row)
{
    // The grid still reports cells while the window is being taken down.
    CFlightPlan *plan = m_settings ? m_settings->m_flightPlan : nullptr;
    // While the grid loses rows it reports cells the plan no longer has: leave it alone.
    if (!plan || row < 0 || row >= plan->m_points.size())
        return false;
    const QTableWidgetItem *item = ui->fltplnGrid->item(row, altitudeColumn);
    if (!item)
        return false;
    const int altitude = item->text().toInt(); // not a whole number: 0
    for (int i = row; i <= plan->m_points.size() - 2; ++i)
        plan->m_points[i]->altitude = altitude;
    return true;
}

void MainWindow::on_fltplnGrid_currentCellChanged(int, int, int previousRow, int previousColumn)
{
    if (previousColumn == altitudeColumn && carryAltitudeDown(previousRow))
        m_settings->m_flightPlan->refresh();
}

// An altitude the grid has taken (Enter, or the editor closed) is the plan's at once,
// not only once the cell is left: a save straight after it writes what the grid shows.
void MainWindow::on_fltplnGrid_cellChanged(int row, int column)
{
    if (column != altitudeColumn || !m_settings || !m_settings->m_flightPlan)
        return;
    const QList<CFpWaypoint *> &points = m_settings->m_flightPlan->m_points;
    QTableWidget *grid = ui->fltplnGrid;
    const QTableWidgetItem *item = grid->item(row, column);
    // The plan's own redraws write what the points hold: nothing to take.
    if (row < 0 || row >= points.size() || !item || item->text() == QString::number(points[row]->altitude))
        return;
    carryAltitudeDown(row);
    // The cells show what the plan holds now: the rows below, a text that was no number
    // (0), and the last row, whose altitude the rule does not take. The points'
    // values equal these texts, so the signals of these changes come back here idle.
    for (int r = row; r < points.size(); ++r) {
        QTableWidgetItem *cell = grid->item(r, column);
        const QString shown = QString::number(points[r]->altitude);
        if (cell && cell->text() != shown)
            cell->setText(shown);
    }
}

void MainWindow::takeGridEdits()
{
    // Only altitude cells can be edited, and the editor need not be on the current cell:
    // a click on another row's altitude makes the last row current before the editor
    // opens. The grid puts no widgets of its own into cells: a widget there is an editor.
    QTableWidget *grid = ui->fltplnGrid;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QModelIndex index = grid->model()->index(row, altitudeColumn);
        if (QWidget *editor = grid->indexWidget(index)) {
            // What the delegate does on Enter: the text goes into the cell, the editor closes.
            QAbstractItemDelegate *delegate = grid->itemDelegate(index);
            emit delegate->commitData(editor);
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

// New, load, save.

bool MainWindow::confirmNewFlightPlan()
{
    takeGridEdits();
    CFlightPlan *plan = m_settings->m_flightPlan;
    if (plan->m_points.isEmpty())
        return true;
    const QMessageBox::StandardButton answer =
        QMessageBox::warning(this, tr("Nouveau plan de vol"), tr("Voulez vous effacer le plan de vol en cours ?"),
                             QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return false;
    plan->clear();
    ui->fltplnGrid->setRowCount(0);
    runJavaScript(QStringLiteral("clearFP();"));
    clearSidStarOnMap();
    return true;
}

void MainWindow::resetSidStarTitles()
{
    ui->dockWSid->setWindowTitle(QStringLiteral("SID : "));
    ui->dockWStar->setWindowTitle(QStringLiteral("STAR : "));
}

void MainWindow::on_btnNewFlightPlan_clicked()
{
    if (!confirmNewFlightPlan())
        return;
    ui->dockWFlightPlan->raise();
    resetSidStarTitles();
    enableFpActions(false);
}

void MainWindow::on_btnLoadFlightPlan_clicked()
{
    if (!confirmNewFlightPlan())
        return;
    CFlightPlan *plan = m_settings->m_flightPlan;
    runJavaScript(plan->loadFpl());
    ui->dockWFlightPlan->raise();
    resetSidStarTitles();
    enableFpActions(true);

    const CFlightPlan::FplReadNotes &notes = plan->m_lastRead;
    if (notes.windows1252)
        ui->debugText->append(tr("Des lignes du plan de vol ne sont pas en UTF-8 : elles ont été lues en Windows-1252."));
    if (notes.leftOut > 0)
        QMessageBox::warning(this, tr("Chargement plan de vol"),
                             tr("%1 point(s) sans position valide n'ont pas été chargés.").arg(notes.leftOut),
                             QMessageBox::Ok);
}

void MainWindow::on_btnSaveFlightPlan_clicked()
{
    takeGridEdits();
    CFlightPlan *plan = m_settings->m_flightPlan;
    const QString title = tr("Enregistrement plan de vol");
    if (plan->m_points.size() < 2) {
        QMessageBox::warning(this, title, tr("Un plan de vol doit comporté au moins deux points"), QMessageBox::Ok);
        return;
    }
    const QString fileName =
        QStringLiteral("%1_%2.fpl").arg(plan->m_points.first()->ident, plan->m_points.last()->ident).toUpper();
    QString error;
    if (plan->saveFpl(fileName, &error))
        QMessageBox::information(this, title, tr("Le plan de vol %1 a été enregistré").arg(fileName),
                                 QMessageBox::Ok);
    else
        QMessageBox::warning(this, title,
                             tr("Le fichier %1 n'a pas pu être enregistré.").arg(fileName) + QLatin1Char('\n') + error,
                             QMessageBox::Ok);
    on_btnStartPos_clicked();
}

// SID/STAR docks.

void MainWindow::on_fltplnGrid_cellClicked(int row, int)
{
    const CFpWaypoint *point = m_settings->m_flightPlan->m_points.value(row);
    if (!point || point->usage != QLatin1String("airp"))
        return;
    ui->treeWSid->clear();
    ui->treeWStar->clear();
    fillSidStarTrees(point->dbKey);
    ui->dockWSid->setWindowTitle(QStringLiteral("SID : %1").arg(point->ident));
    ui->dockWStar->setWindowTitle(QStringLiteral("STAR : %1").arg(point->ident));
}

void MainWindow::fillSidStarTrees(const QString &airportKey)
{
    QSqlQuery q(QSqlDatabase::database(m_settings->dbROUTE));
    m_settings->sqlMgr->selectSIDSTAR(airportKey, true, q);
    if (!q.first())
        return;
    addProceduresToTrees(*m_settings->sqlMgr, q, ui->treeWSid, ui->treeWStar);
}

void MainWindow::showSidStarOnMap(const QString &name)
{
    clearSidStarOnMap();
    QSqlQuery q(QSqlDatabase::database(m_settings->dbROUTE));
    m_settings->sqlMgr->selectSIDSTAR(name, true, q);
    if (!q.first())
        return;
    runJavaScript(procedureMapScript(*m_settings->sqlMgr, q));
}

void MainWindow::on_treeWSid_itemClicked(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    QTreeWidgetItem *procedureItem = item->parent() ? item->parent() : item;
    const ProcedureId procedure = procedureOfItem(procedureItem);
    if (!procedure.valid) {
        showSidStarOnMap(procedureItem->text(0));
        return;
    }
    // The clicked procedure alone: not its namesakes at other airports or of the other kind.
    clearSidStarOnMap();
    QSqlQuery q(QSqlDatabase::database(m_settings->dbROUTE));
    if (selectProcedure(*m_settings->sqlMgr, q, procedure))
        runJavaScript(procedureMapScript(*m_settings->sqlMgr, q));
}

void MainWindow::on_treeWStar_itemClicked(QTreeWidgetItem *item, int column)
{
    on_treeWSid_itemClicked(item, column);
}

void MainWindow::createProcedure(bool star)
{
    takeGridEdits();
    const QList<CFpWaypoint *> &points = m_settings->m_flightPlan->m_points;
    if (points.isEmpty())
        return;
    const int anchorRow = star ? points.size() - 1 : 0;
    const CFpWaypoint *anchor = points.at(anchorRow);
    if (anchor->usage != QLatin1String("airp")) {
        if (star)
            QMessageBox::warning(this, tr("Création d'un STAR"), tr("Le nouveau STAR doit finir par un aéroport"),
                                 QMessageBox::Ok);
        else
            QMessageBox::warning(this, tr("Création d'un SID"), tr("Le nouveau SID doit commencé par un aéroport"),
                                 QMessageBox::Ok);
        return;
    }

    bool accepted = false;
    const QString name = star ? QInputDialog::getText(this, tr("Nouveau STAR"), tr("Nom du STAR"),
                                                      QLineEdit::Normal, QString(), &accepted)
                              : QInputDialog::getText(this, tr("Nouveau SID"), tr("Nom du SID"),
                                                      QLineEdit::Normal, QString(), &accepted);
    // A blank name could be deleted only without its record, whose import
    // would empty the whole table.
    if (!accepted || name.trimmed().isEmpty())
        return;

    // A failure has been shown in the SQL error box and the database left as it was.
    if (!writeProcedure(*m_settings->sqlMgr, QSqlDatabase::database(m_settings->dbROUTE), name, anchor->dbKey,
                        star ? ProcedureKind::Star : ProcedureKind::Sid, points))
        return;

    on_fltplnGrid_cellClicked(star ? ui->fltplnGrid->rowCount() - 1 : 0, 1);
    if (star)
        QMessageBox::information(this, tr("Enregistrement STAR"), tr("Le STAR %1 a été enregistré").arg(name),
                                 QMessageBox::Ok);
    else
        QMessageBox::information(this, tr("Enregistrement SID"), tr("Le SID %1 a été enregistré").arg(name),
                                 QMessageBox::Ok);
}

void MainWindow::on_btnCreateSID_clicked()
{
    createProcedure(false);
}

void MainWindow::on_btnCreateSTAR_clicked()
{
    createProcedure(true);
}

void MainWindow::removeProcedureNode(QTreeWidget *tree)
{
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    if (selected.size() != 1)
        return;
    QTreeWidgetItem *item = selected.first();
    delete (item->parent() ? item->parent() : item);
}

void MainWindow::on_pbDelAllSID_clicked()
{
    removeProcedureNode(ui->treeWSid);
}

void MainWindow::on_pbDelAllSTAR_clicked()
{
    removeProcedureNode(ui->treeWStar);
}
