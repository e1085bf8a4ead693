#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QList>
#include <QStringList>
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>

#include "aircraftrecord.h"

class CFlightPlan;
class CFpWaypoint;
class CNavGlobalVar;
class CAircraftTrace;
class CPlanEnvironment;
class QAction;
class QLabel;
class QTreeWidget;
class QTimer;
class QTreeWidgetItem;
class Ui_MainWindow;
class myWebPage;

// The program's window: its constructor runs the start-up (settings, simulator and work
// directories, databases, form, map page, plan, aircraft), its destructor keeps the map view
// in the settings and saves them. The public slots are what the map page may call.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The one way a script reaches the map page; an empty script is not run and gives 0, and
    // nothing is run (an invalid answer) while the page has not finished loading.
    QVariant runJavaScript(const QString &script);

    // The five commands that need a flight plan.
    void enableFpActions(bool enable);

    void centerOnPoint(CFpWaypoint *point);
    void clearSidStarOnMap();
    bool confirmNewFlightPlan();
    void showSidStarOnMap(const QString &name);
    void fillSidStarTrees(const QString &airportKey);

    // Arranges the docks for a window whose client area may take up to room: the search goes
    // beside the map where it does not fit beside the plan, and on a screen too short for the map
    // to keep its share of the window the docks give up their spare height. Done once.
    void arrangeDocksFor(const QSize &room);

    // The page file shown for a language: French for "fr", English for any other.
    static QString mapPageFile(const QString &language);

    // The live trace of the simulator's aircraft, made on first use.
    CAircraftTrace *aircraftTrace();

public slots:
    void searchInTable(bool exact);
    void sFndCenterAt();
    void sFpCenterAt();
    void sFpLineDel();
    void sFpLineUp();
    void sFpLineDown();
    void sViewApt();
    void sViewVor();
    void sViewNdbRte();
    void sViewNdbTerm();
    void sViewWptRte();
    void sViewWptTerm();
    void sViewWptVfr();
    void sViewAtsLo();
    void sViewAtsHi();
    void sViewAtsB();
    void sViewBdry();
    void sViewDock();
    void sInitGoogleMap();
    void doSomething(const QString &param);
    void doCenter(double latD, double lonD);
    void doZoom(int zoom);
    void doMoveSIT(double latD, double lonD);
    void doData(const QString &value);
    void doViewRwy(const QString &value);
    void sAddAptToFp(const QString &param);
    void sAddNavToFp(const QString &param);
    void sAddWptToFp(const QString &param);
    void sAddNewWptToFp(const QString &param, double latD, double lonD);
    void sAddSitToFp(double latD, double lonD);
    void sAddWptToDB(const QString &title, double latD, double lonD);
    void sAddNavToDB(const QString &title, double latD, double lonD);
    void sDelNavFromDB(const QString &title);
    void sDelWptFromDB(const QString &title);
    void sATS(const QString &wptName, const QString &navName);
    int askDeleteData(const QString &boxTitle, const QString &boxMsg);
    bool delSIDSTAR(QTreeWidgetItem *sidstar, bool sid);
    void delAllSIDSTAR(const QString &aptKey);

private slots:
    void receiveData(QString msg);
    void populateJavaScriptWindowObject();
    void readDataFromDB();
    void retryLockedDatabases();
    void sTraceAircraft(const QString &script);

    void on_searchData_returnPressed();
    void on_btnSearchExact_clicked();
    void on_btnSearchNear_clicked();
    void on_treeWFound_itemDoubleClicked(QTreeWidgetItem *item, int column);
    void on_fltplnGrid_cellClicked(int row, int column);
    void on_fltplnGrid_currentCellChanged(int currentRow, int currentColumn, int previousRow,
                                          int previousColumn);
    void on_fltplnGrid_cellChanged(int row, int column);
    void on_btnNewFlightPlan_clicked();
    void on_btnSaveFlightPlan_clicked();
    void on_btnLoadFlightPlan_clicked();
    void on_btnStartPos_clicked();
    void on_spInertial_valueChanged(int arg1);
    void on_btnCreateSID_clicked();
    void on_btnCreateSTAR_clicked();
    void on_btnPod_clicked();
    void on_pbTraceAcft_clicked(bool checked);
    void on_treeWSid_itemClicked(QTreeWidgetItem *item, int column);
    void on_treeWStar_itemClicked(QTreeWidgetItem *item, int column);
    void on_btnAddSid_clicked();
    void on_btnAddStar_clicked();
    void on_pbDelSID_clicked();
    void on_pbDelSTAR_clicked();
    void on_pbDelAllSID_clicked();
    void on_pbDelAllSTAR_clicked();
    void on_cbAircraftType_activated(int index);
    void on_dockWFlightPlan_visibilityChanged(bool visible);
    void on_dockWSid_visibilityChanged(bool visible);
    void on_dockWStar_visibilityChanged(bool visible);
    void on_dockWAircraft_visibilityChanged(bool visible);
    void on_actionAbout_triggered();
    void on_actionAboutQt_triggered();
    void on_actImport_triggered();

private:
    // The marker tables of the databases whose connection is (only) or is not (!only) in connections.
    QSet<QString> markerTables(const QStringList &connections, bool only) const;
    bool m_markersSent = false; // the page has asked for its markers once
    QTimer *m_lockRetry = nullptr; // while a database locked at start stays locked

    // What differs between deleting a navaid and a waypoint marker's row.
    struct MarkerDeletion;
    void deleteMarkerRow(const QString &title, const MarkerDeletion &kind);
    bool deletionAgreed(int answer, const QString &key, const QString &exportTitle);

    // Sends the markers of the tables named ("APT", "NAV", "WPT", "ATSROUTE") as they stand.
    void sendMarkers(const QSet<QString> &tables);
    // After an import: the page's markers of the changed tables go, and the tables' are sent.
    void reloadMarkers(const QSet<QString> &tables);

    void findSimulatorDirectory();
    void findWorkDirectory();
    void createMapActions();
    void connectMenuActions();
    void initTableHeaders();
    void createContextMenus();
    void createStatusLabels();
    void loadAircraft();
    // The aircraft chosen in the dock becomes the plan's: its points take its speeds.
    void applyAircraftToPlan(int index);
    // Stores the layer action's state in its switch and sends the page its command.
    void applyLayer(int layer);

    // Plan editing and SID/STAR helpers.
    // Puts an edit still open in the plan grid into the plan, as Enter does; every plan
    // command calls it before it reads or changes the plan.
    void takeGridEdits();
    // The altitude rule: row's altitude text for that point and each following one but the last.
    bool carryAltitudeDown(int row);
    void redrawPlan();
    // The one box that names the points refused for a position that names no place.
    void warnUnplacedPoints(const QStringList &names);
    // False (and the box) when the plan refuses the point.
    bool insertPickedPoint(CFpWaypoint *point);
    void addProcedureToPlan(QTreeWidget *tree, bool star);
    void resetSidStarTitles();
    void createProcedure(bool star);
    void removeProcedureNode(QTreeWidget *tree);

    CNavGlobalVar *m_settings = nullptr;
    QLabel *m_lblData = nullptr;
    QLabel *m_lblCenter = nullptr;
    QLabel *m_lblZoom = nullptr;
    QString m_searchText;
    CAircraftTrace *m_trace = nullptr;
    int m_pageZoom = -1;  // as the page last reported it; -1 before its first report
    // The docks have given up their spare height for a short screen.
    bool m_compactDocks = false;
    QList<AircraftRecord> m_aircraft;
    static constexpr int layerCount = 12;
    QAction *m_layerActions[layerCount] = {};
    QAction *m_actFndCenterAt = nullptr;
    QAction *m_actFpCenterAt = nullptr;
    QAction *m_actFpLineDel = nullptr;
    QAction *m_actFpLineUp = nullptr;
    QAction *m_actFpLineDown = nullptr;
    Ui_MainWindow *ui = nullptr;
    // The plan of this run and what it reads of the configuration; the singleton points at it.
    std::unique_ptr<CPlanEnvironment> m_planEnvironment;
    std::unique_ptr<CFlightPlan> m_flightPlan;
};

#endif // MAINWINDOW_H
