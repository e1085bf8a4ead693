#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTimer>
#include <QUrl>
#include <QWebFrame>

#include <cmath>

#include "appversion.h"
#include "brisanelstartup.h"
#include "cflightplan.h"
#include "ciodatabase.h"
#include "cnavplanenvironment.h"
#include "cpodmgr.h"
#include "cnavglobalvar.h"
#include "mywebpage.h"
#include "sqlmgr.h"
#include "startsituation.h"

// Stays outside the unnamed namespace below: Q_INIT_RESOURCE declares an external function and
// does not work inside a namespace. It runs before the first ":/icon" path is used.
static void initIconResources()
{
    // The icons live in a static library: their registration must be pulled in by hand.
    Q_INIT_RESOURCE(icons);
}

namespace {

// The width a cell showing only an icon takes in a view.
int iconCellWidth(QAbstractItemView *view)
{
    // The option describes an item with a picture and no text, so the style adds just its own
    // margins around the icon.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.features = QStyleOptionViewItem::HasDecoration;
    // A view whose icon size was never set reports an invalid size; the style's small icon size
    // then stands in.
    const int side = view->iconSize().isValid() ? view->iconSize().width()
                                                : view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    option.decorationSize = QSize(side, side);
    return view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view).width();
}

// The widths were drawn for narrower fonts: a column grows where its label would be cut.
void fitGridColumnsToLabels(QTableWidget *grid)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnWidth(c, qMax(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)));
}

// The grid, within its maximum width, makes room for all columns, the row numbers (two digits at
// least, more for a longer plan) and the vertical scroll bar that a plan taller than the grid
// brings: without it the last columns would need sideways scrolling.
void fitGridWidthToColumns(QTableWidget *grid)
{
    const int total = grid->horizontalHeader()->length();
    const int digits = qMax(2, int(QString::number(grid->rowCount()).size()));
    const int rowNumbers = grid->verticalHeader()->fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('9')))
                           + 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid) + 2;
    const int scrollBar = grid->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                              ? 0 : grid->verticalScrollBar()->sizeHint().width();
    const int needed = total + rowNumbers + scrollBar + 2 * grid->frameWidth();
    grid->setMinimumWidth(qBound(grid->minimumWidth(), needed, grid->maximumWidth()));
}

// A page answer that is a finite number, or nothing.
bool pageNumber(const QVariant &answer, double *value)
{
    // On false, *value is left untouched, so a caller must test the result before using it.
    if (!answer.isValid())
        return false;
    const QMetaType::Type type = static_cast<QMetaType::Type>(answer.type());
    if (type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong
        && type != QMetaType::UInt && type != QMetaType::ULongLong && type != QMetaType::Float)
        return false;
    const double d = answer.toDouble();
    // JavaScript can answer NaN or infinity, which are doubles too but no position or zoom.
    if (!std::isfinite(d))
        return false;
    *value = d;
    return true;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow)
{
    initIconResources();
    qDebug().noquote() << "\n\n-------------------->\nStarting Brisanel"
                       << QDateTime::currentDateTime().toString(QStringLiteral("yy-MM-dd hh:mm:ss"));

    m_settings = CNavGlobalVar::instance();
    findSimulatorDirectory();
    findWorkDirectory();
    m_settings->init();
    if (!m_settings->missingKinds.isEmpty())
        QMessageBox::warning(nullptr, tr("Base de données absente"),
                             tr("Ces bases de données n'ont pas été trouvées ; ce qui s'en sert restera vide :\n%1")
                                 .arg(m_settings->missingKinds.join(QLatin1Char('\n'))),
                             QMessageBox::Ok);
    if (!m_settings->sqlMgr->lockedConnections().isEmpty()) {
        // Its markers come when the other program lets go; until then each
        // read would wait for it and fail.
        m_lockRetry = new QTimer(this);
        m_lockRetry->setInterval(1000);
        connect(m_lockRetry, &QTimer::timeout, this, &MainWindow::retryLockedDatabases);
        m_lockRetry->start();
    }

    ui->setupUi(this);
    setWindowTitle(tr("Brisanel - Version %1").arg(appVersion));
    createMapActions();
    connectMenuActions();
    initTableHeaders();
    setMouseTracking(true);

    myWebPage *page = new myWebPage;
    ui->map->setPage(page);
    ui->map->load(QUrl::fromLocalFile(mapPageFile(systemLanguage())));
    connect(page, &myWebPage::sendData, this, &MainWindow::receiveData);
    connect(ui->map, &QWebView::loadFinished, this, &MainWindow::readDataFromDB);
    connect(page->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            &MainWindow::populateJavaScriptWindowObject);
    connect(page, &QWebPage::loadFinished, this, &MainWindow::sInitGoogleMap);

    m_planEnvironment.reset(new CNavPlanEnvironment(m_settings));
    m_flightPlan.reset(new CFlightPlan(ui->fltplnGrid, 0, m_planEnvironment.get()));
    m_settings->m_flightPlan = m_flightPlan.get();
    m_flightPlan->m_start.clear();

    // The plan's own aircraft record, as it stands before any archive is read.
    const AircraftRecord &planAircraft = *m_flightPlan->m_aircraftInfo;
    ui->leAircraftCeiling->setText(QStringLiteral("%1").arg(planAircraft.ceiling));
    ui->leAircraftNumber->setText(planAircraft.acid);
    ui->leAltCruise->setText(QStringLiteral("%1").arg(planAircraft.altCruise));
    ui->leSpeedApp->setText(QStringLiteral("%1").arg(planAircraft.speedApp));
    ui->leSpeedCruise->setText(QStringLiteral("%1").arg(planAircraft.speedCruise));
    ui->leSpeedMax->setText(QStringLiteral("%1").arg(planAircraft.speedMax));
    ui->leSpeedVert->setText(QStringLiteral("%1").arg(planAircraft.speedVert));

    tabifyDockWidget(ui->dockWFlightPlan, ui->dockWSid);
    tabifyDockWidget(ui->dockWFlightPlan, ui->dockWStar);
    tabifyDockWidget(ui->dockWFlightPlan, ui->dockWAircraft);
    tabifyDockWidget(ui->dockWFlightPlan, ui->dockWDebug);
    ui->dockWDebug->raise();

    createContextMenus();
    createStatusLabels();
    qDebug() << "Start ended";

    sViewApt();
    sViewVor();
    sViewNdbRte();
    sViewNdbTerm();
    sViewWptRte();
    sViewWptTerm();
    sViewWptVfr();
    sViewAtsLo();
    sViewAtsHi();
    sViewAtsB();

    loadAircraft();
    ui->btnPod->hide();
}

MainWindow::~MainWindow()
{
    // A page that did not load (or has no map) answers with no number: the view the run
    // started with is kept rather than overwritten with (0, 0) and zoom 0.
    double latD = 0;
    double lonD = 0;
    double zoom = 0;
    const bool haveLat = pageNumber(runJavaScript(QStringLiteral("map.getCenter().lat()")), &latD);
    const bool haveLon = pageNumber(runJavaScript(QStringLiteral("map.getCenter().lng()")), &lonD);
    // Both halves are needed, so a new latitude is not paired with an old longitude. The point
    // takes longitude first, as x.
    if (haveLat && haveLon)
        m_settings->m_mapCenter = QPointF(lonD, latD);
    if (pageNumber(runJavaScript(QStringLiteral("map.getZoom()")), &zoom))
        m_settings->m_zoom = zoom;

    m_settings->m_flightPlan = nullptr;
    // Deleting the settings object writes the file, so the centre and zoom above must be stored
    // before this call.
    CNavGlobalVar::release();
    m_settings = nullptr;
    // The plan goes before the environment it points to and before the form, which holds the grid
    // it was given.
    m_flightPlan.reset();
    m_planEnvironment.reset();
    delete ui;
}

QString MainWindow::mapPageFile(const QString &language)
{
    // Every language but "fr" gets the English page: "de" and "C" both lead to
    // gm_brisanel_en.html.
    const QString name = language == QLatin1String("fr") ? QStringLiteral("gm_brisanel_fr.html")
                                                          : QStringLiteral("gm_brisanel_en.html");
    // Built from the executable's directory, so the page is found whatever the current directory
    // is.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

void MainWindow::findSimulatorDirectory()
{
    qDebug() << "QDir::current" << QDir::currentPath();
    QDir simulator(QDir::currentPath());
    // The simulator is expected two levels above the current directory: started in
    // /games/sim/tools/brisanel, the guess is /games/sim.
    simulator.cdUp();
    simulator.cdUp();
    m_settings->dirTolmar = simulator;
    qDebug() << "dirTolmar" << m_settings->dirTolmar.path();
    // The presence of the executable decides whether the guess holds; otherwise the user is asked.
    if (!QFileInfo::exists(m_settings->dirTolmar.filePath(QStringLiteral("Arvandel.exe")))) {
        qDebug() << "dirTolmar not found";
        const QString chosen = QFileDialog::getExistingDirectory(
            nullptr, QObject::tr("Sélectionner le répertoire de Arvandel"),
            QCoreApplication::applicationDirPath(),
            QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
        // A cancelled dialog returns an empty text, which QDir reads as ".", the current
        // directory.
        m_settings->dirTolmar.setPath(chosen);
    }
    qDebug() << "dirTolmar" << m_settings->dirTolmar.path();
}

void MainWindow::findWorkDirectory()
{
    if (!m_settings->workDirectoryExists()) {
        qDebug() << "dirWork not found";
        const QString chosen = QFileDialog::getExistingDirectory(
            nullptr, QObject::tr("Sélectionner le répertoire de travail"),
            QCoreApplication::applicationDirPath(),
            QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
        // A cancelled dialog stores an empty path, which is saved as empty, so the next start asks
        // again.
        m_settings->setWorkDirectory(chosen);
    }
    qDebug() << "dirWork" << m_settings->workDirectoryPath();
}

void MainWindow::enableFpActions(bool enable)
{
    // The menu entry and the button lead to the same save slot, so they are switched together.
    ui->menuSaveFlightPlan->setEnabled(enable);
    ui->btnSaveFlightPlan->setEnabled(enable);
    ui->btnStartPos->setEnabled(enable);
    ui->btnCreateSID->setEnabled(enable);
    ui->btnCreateSTAR->setEnabled(enable);
}

void MainWindow::connectMenuActions()
{
    // These actions share the slots of the matching buttons. Name-based connection covers only the
    // buttons, hence the explicit links.
    connect(ui->menuNewFlightPlan, &QAction::triggered, this, &MainWindow::on_btnNewFlightPlan_clicked);
    connect(ui->menuLoadFlightPlan, &QAction::triggered, this, &MainWindow::on_btnLoadFlightPlan_clicked);
    connect(ui->menuSaveFlightPlan, &QAction::triggered, this, &MainWindow::on_btnSaveFlightPlan_clicked);
}

void MainWindow::initTableHeaders()
{
    ui->treeWFound->setHeaderLabels(QStringList() << QString() << tr("OACI") << tr("Pays") << tr("Nom")
                                                  << tr("Clé unique"));
    int foundWidths[] = {40, 60, 30, 130, 60};
    // A runway end sits one level below its airport, two indentation steps before its icon. A
    // compact step keeps that icon in the first column and the columns within the dock's width.
    ui->treeWFound->setIndentation(qMin(ui->treeWFound->indentation(), 10));
    foundWidths[0] = qMax(foundWidths[0], 2 * ui->treeWFound->indentation() + iconCellWidth(ui->treeWFound));
    // The style's minimum section size would otherwise widen the narrow columns.
    ui->treeWFound->header()->setMinimumSectionSize(qMin(ui->treeWFound->header()->minimumSectionSize(), 30));
    for (int c = 0; c < 5; ++c)
        ui->treeWFound->setColumnWidth(c, foundWidths[c]);

    ui->fltplnGrid->setAcceptDrops(true);
    const int gridWidths[] = {20, 60, 120, 80, 45, 40, 60, 50, 50, 60};
    ui->fltplnGrid->horizontalHeader()->setMinimumSectionSize(
        qMin(ui->fltplnGrid->horizontalHeader()->minimumSectionSize(), 20));
    for (int c = 0; c < 10; ++c)
        ui->fltplnGrid->setColumnWidth(c, gridWidths[c]);
    ui->fltplnGrid->setHorizontalHeaderLabels(QStringList()
                                              << QString() << tr("ID") << tr("Nom") << tr("Fréq.")
                                              << tr("Vitesse") << tr("Route") << tr("Dist") << tr("Durée")
                                              << tr("Temps") << tr("Altitude"));
    fitGridColumnsToLabels(ui->fltplnGrid);
    fitGridWidthToColumns(ui->fltplnGrid);
    // A hundredth point widens the row numbers by a digit.
    QTableWidget *grid = ui->fltplnGrid;
    connect(grid->model(), &QAbstractItemModel::rowsInserted, grid, [grid] { fitGridWidthToColumns(grid); });
}

void MainWindow::arrangeDocksFor(const QSize &room)
{
    // The search beside the plan where both fit across the room; otherwise beside the map, and
    // the plan, whose columns must all be in reach, has the window's width to itself.
    layout()->activate();
    if (dockWidgetArea(ui->dockWSearch) == Qt::TopDockWidgetArea && minimumSizeHint().width() > room.width()) {
        addDockWidget(Qt::LeftDockWidgetArea, ui->dockWSearch);
        layout()->activate();
    }
    if (m_compactDocks)
        return;
    // The height the window will have once fitted, and what the map keeps of it with the docks at
    // the size they ask for.
    const int wanted = qMax(size().height(), minimumSizeHint().height());
    const int height = qMax(qMin(wanted, room.height()), minimumHeight());
    const int chrome = sizeHint().height() - ui->map->sizeHint().height();
    if (mapKeepsItsShare(height - chrome, height))
        return;
    // On a short screen the map would be a strip: what the docks hold stays, the room around it
    // goes. The empty tool bar and the title bars of the tabbed docks (their tabs name them) go,
    // the plan's buttons stand closer, and the plan's group of docks takes the height its
    // contents need.
    m_compactDocks = true;
    ui->toolBar->setVisible(!ui->toolBar->actions().isEmpty());
    for (QDockWidget *dock : {ui->dockWFlightPlan, ui->dockWSid, ui->dockWStar, ui->dockWAircraft, ui->dockWDebug}) {
        // An empty layout makes the empty title bar ask for no height at all.
        auto *noTitle = new QWidget(dock);
        (new QHBoxLayout(noTitle))->setContentsMargins(QMargins());
        dock->setTitleBarWidget(noTitle);
        dock->setMinimumHeight(0);
    }
    ui->verticalLayout_4->setSpacing(qMin(ui->verticalLayout_4->spacing(), 2));
    // The dock reads its contents' new needs only once their layouts, the command column's and
    // then the whole dock's, have been redone.
    ui->verticalLayout_4->activate();
    ui->dockWidgetContents_2->layout()->activate();
    layout()->activate();
    resizeDocks({ui->dockWFlightPlan}, {ui->dockWFlightPlan->minimumSizeHint().height()}, Qt::Vertical);
}

void MainWindow::createContextMenus()
{
    const QIcon icon(QStringLiteral(":/icon/images/Img00.bmp"));

    // The tree is the action's parent and deletes it; the member is only a pointer for later use.
    m_actFndCenterAt = new QAction(icon, tr("Centrer sur ce point"), ui->treeWFound);
    connect(m_actFndCenterAt, &QAction::triggered, this, &MainWindow::sFndCenterAt);
    ui->treeWFound->addAction(m_actFndCenterAt);
    // With this policy Qt builds the menu from the widget's own actions, in the order they were
    // added, so no menu object is needed.
    ui->treeWFound->setContextMenuPolicy(Qt::ActionsContextMenu);

    m_actFpCenterAt = new QAction(icon, tr("Centrer sur ce point"), ui->fltplnGrid);
    m_actFpLineDel = new QAction(icon, tr("Supprimer la ligne"), ui->fltplnGrid);
    m_actFpLineUp = new QAction(icon, tr("Monter la ligne"), ui->fltplnGrid);
    m_actFpLineDown = new QAction(icon, tr("Descendre la ligne"), ui->fltplnGrid);
    connect(m_actFpCenterAt, &QAction::triggered, this, &MainWindow::sFpCenterAt);
    connect(m_actFpLineDel, &QAction::triggered, this, &MainWindow::sFpLineDel);
    connect(m_actFpLineUp, &QAction::triggered, this, &MainWindow::sFpLineUp);
    connect(m_actFpLineDown, &QAction::triggered, this, &MainWindow::sFpLineDown);
    ui->fltplnGrid->addAction(m_actFpCenterAt);
    ui->fltplnGrid->addAction(m_actFpLineDel);
    ui->fltplnGrid->addAction(m_actFpLineUp);
    ui->fltplnGrid->addAction(m_actFpLineDown);
    ui->fltplnGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void MainWindow::createStatusLabels()
{
    m_lblData = new QLabel;
    m_lblCenter = new QLabel;
    m_lblZoom = new QLabel;
    // The status bar takes ownership of the labels. As permanent widgets they stay visible while a
    // temporary message is shown.
    ui->statusBar->addPermanentWidget(m_lblData, 0);
    ui->statusBar->addPermanentWidget(m_lblCenter, 0);
    ui->statusBar->addPermanentWidget(m_lblZoom, 0);
}

// Aircraft dock (the aircraft list and the live trace: mainwindow_search.cpp).

void MainWindow::on_btnPod_clicked()
{
    const QString path = QFileDialog::getOpenFileName(
        nullptr, tr("Ouvrir un POD"), QStringLiteral("%1/aircraft").arg(m_settings->dirTolmar.path()),
        tr("Fichier POD (*pod)"));
    CPodMgr pod(path);
    pod.extractText(QStringLiteral("SVH"));
    qDebug() << pod.text();
}

void MainWindow::on_dockWAircraft_visibilityChanged(bool)
{
    // Runs on hiding as well as on showing, since the argument is ignored. With an empty list the
    // index passed on is -1.
    on_cbAircraftType_activated(ui->cbAircraftType->currentIndex());
}

// Flight plan.

void MainWindow::on_btnStartPos_clicked()
{
    runStartCommand(this, m_settings->m_flightPlan);
}

void MainWindow::on_spInertial_valueChanged(int arg1)
{
    // A reference, so the heading is stored in the plan itself; sAddSitToFp() reads it from there
    // and must be called afterwards.
    CFpWaypoint &start = m_settings->m_flightPlan->m_start;
    start.heading = arg1;
    // The stored position is in seconds of arc and the map wants degrees: 176400 / 3600 = 49.
    sAddSitToFp(start.latitude / 3600, start.longitude / 3600);
}

void MainWindow::sAddSitToFp(double latD, double lonD)
{
    // Only the position comes from the caller; the aircraft name and heading are taken as they
    // stand in the dock and the plan.
    runJavaScript(startMarkerScript(latD, lonD, ui->cbAircraftType->currentText(),
                                    m_settings->m_flightPlan->m_start.heading));
}

// Menus.

void MainWindow::on_actionAbout_triggered()
{
    QMessageBox::about(this, tr("A propos de Brisanel"),
                       tr("Brisanel") + QLatin1Char('\n') + tr("version %1").arg(appVersion));
}

void MainWindow::on_actionAboutQt_triggered()
{
    QMessageBox::aboutQt(this, QString());
}

void MainWindow::on_actImport_triggered()
{
    // One importer per import action, released when the action ends.
    CIODataBase io;
    io.importFiles(CNavGlobalVar::instance());
    // The map shows the databases as the import left them, also after a file that failed
    // part way: each record that took effect stays.
    reloadMarkers(io.changedTables);
}
