/*
 * Builds the main window against a temporary simulator tree and checks its widgets, the dialogs it
 * opens and the settings it leaves on disk. The window tests share one order: create the tree and
 * its ini file, make a directory holding that file current, arm the dialog helper, then construct
 * the window. Where saved settings are checked, the window lives in an inner block, so it is
 * destroyed before the file is read. The same executable has a second role: when an environment
 * variable is set, main prints translated texts instead of running tests, and translationByLocale
 * starts it that way once per locale.
 */
#include <QtTest>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeWidget>
#include <QWebFrame>
#include <QWebView>

#include <memory>

#include "appversion.h"
#include "brisanelstartup.h"
#include "cflightplan.h"
#include "cnavglobalvar.h"
#include "mainwindow.h"
#include "modaldialog.h"
#include "podwriter.h"
#include "simtree.h"
#include "windowfixture.h"
#include "ui_mainwindow.h"

namespace {

// Only the presence of this variable counts for main. translationByLocale sets it in the
// environment of the process it starts, not in its own.
const char childVariable[] = "BRISANEL_TRANSLATION_CHILD";

// Child process: install the translation as the program does and print a few texts.
int translationChild(int argc, char **argv)
{
    // The application object has to exist before translators are installed and before a widget is
    // created.
    QApplication app(argc, argv);
    QTranslator translator;
    // Both translations go in before setupUi and the dialogs below, because these fetch their
    // texts while they are being built. The translators are also declared before the widgets, so
    // they are destroyed after them.
    installTranslation(translator, systemLanguage());
    QTranslator qtTranslator;
    installQtTranslation(qtTranslator, systemLanguage());
    QMainWindow window;
    Ui_MainWindow form;
    form.setupUi(&window);
    // Qt's own directory dialog, as the start-up asks for the simulator's folder.
    QFileDialog dialog;
    // The label looked up next belongs to the dialog that Qt draws itself. A native dialog would
    // not offer it as a child widget.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto *lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    // Writes one line with fields split by '|', which the parent compares as a whole, for example
    // "fr|Quitter|Plan de vol|Centrer sur ce point|Voir dans :|Annuler". The stream is a
    // temporary, so it is flushed at the end of this statement.
    QTextStream(stdout) << systemLanguage() << '|' << form.menuQuit->text() << '|'
                        << form.menuPlan_de_vol->title() << '|'
                        << QCoreApplication::translate("MainWindow", "Centrer sur ce point") << '|'
                        << (lookIn ? lookIn->text() : QStringLiteral("no label")) << '|'
                        << buttons.button(QDialogButtonBox::Cancel)->text() << '\n';
    return 0;
}

// Builds the ini text for a test. The extra text is appended unchanged after the [directory]
// section, so it must open its own section, such as "[view]\nzoom=8\n"; otherwise its keys would
// land under directory/.
QString settingsText(const QString &dirWork, const QString &extra = QString())
{
    QString text = QStringLiteral("[directory]\ndirWork=%1\n").arg(dirWork);
    return text + extra;
}

// Finds a descendant by both type and object name, at any depth. It returns null when either does
// not match, and the callers use the result at once, so the warning is what tells which name
// failed.
template <class T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning() << "no child" << name;
    return c;
}

// Reads the labels from the header item, so it works for a tree whose header is hidden too.
QStringList treeHeaderLabels(QTreeWidget *tree)
{
    QStringList labels;
    for (int c = 0; c < tree->columnCount(); ++c)
        labels << tree->headerItem()->text(c);
    return labels;
}

} // namespace

// QtTest runs the private slots in the order they are declared, once for each row when a matching
// _data slot exists. It calls init before and cleanup after each of these runs, so a row starts
// from restored state and not from what the previous row left.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void constructionWithoutDialog();
    void directoryRules_data();
    void directoryRules();

    void settingsDefaults();
    void settingsRoundTrip();
    void settingsInstanceLifetime();

    void shutdownKeepsViewWhenPageDoesNotAnswer();
    void shutdownStoresPageView();

    void pageFileByLanguage_data();
    void pageFileByLanguage();
    void translationByLocale_data();
    void translationByLocale();

    void tableHeaders();
    void contextMenus();
    void planCommandsSwitch();
    void shortcuts();
    void layerActions();
    void aircraftDock();
    void aboutBox();
    void programStartsOnTree();
    void debugLogLines_data();
    void debugLogLines();

private:
    // Saved in init and restored in cleanup. The tests change process-wide state, such as the
    // current directory and the settings instance, which would otherwise carry over into the next
    // test.
    WindowTestState m_state;
};

void TestMainWindow::init()
{
    m_state.save();
}

// QtTest calls this even when a check failed and made the test function return early, so tests
// need no clean-up of their own on failure.
void TestMainWindow::cleanup()
{
    m_state.restore();
}

// Covers the plain start: the tree is found from the current directory and the work directory
// exists, so nothing has to be asked. It then checks the state of a window that has no aircraft
// and no plan loaded.
void TestMainWindow::constructionWithoutDialog()
{
    SimTree::Options options;
    QTemporaryDir work;
    options.settingsContents = settingsText(work.path());
    SimTree tree(options);
    QVERIFY(tree.isValid());
    // Must come before the window is built, because the settings file is looked up in the current
    // directory.
    QVERIFY(QDir::setCurrent(tree.workingDir()));

    ModalDialogHelper dialogs;
    // Armed before construction, since the start-up dialogs open inside the constructor and would
    // block the test there.
    dialogs.arm();
    MainWindow window;
    QCOMPARE(dialogs.seenCount(), 0);

    // The literal pins the exact title, while the next comparison ties it to appVersion. A version
    // change therefore has to be made here as well.
    QCOMPARE(window.windowTitle(), QStringLiteral("Brisanel - Version 0.22 novembre 2013"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Brisanel - Version %1").arg(appVersion));

    auto *plan = child<QDockWidget>(window, "dockWFlightPlan");
    // Qt returns the docks that share tabs with the given one, without that dock itself. The four
    // names below plus the plan make the five tabs looked for further down.
    const QList<QDockWidget *> tabbed = window.tabifiedDockWidgets(plan);
    for (const char *name : {"dockWSid", "dockWStar", "dockWAircraft", "dockWDebug"})
        QVERIFY2(tabbed.contains(child<QDockWidget>(window, name)), name);
    QVERIFY(!tabbed.contains(child<QDockWidget>(window, "dockWSearch")));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString front;
    // The tab bar of the docks is recognised by its five tabs. If no bar has five, front stays
    // empty and the comparison below fails.
    for (QTabBar *bar : window.findChildren<QTabBar *>()) {
        if (bar->count() == 5)
            front = bar->tabText(bar->currentIndex());
    }
    QCOMPARE(front, QStringLiteral("Debug info"));

    for (const char *name : {"leSpeedMax", "leSpeedCruise", "leSpeedApp", "leSpeedVert", "leAircraftCeiling",
                             "leAltCruise"})
        QCOMPARE(child<QLineEdit>(window, name)->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(window, "leAircraftNumber")->text(), QString());
    QCOMPARE(child<QComboBox>(window, "cbAircraftType")->count(), 0);
    // isHidden asks whether the button itself was hidden. isVisible would also be false merely
    // because its dock lies behind another tab.
    QVERIFY(child<QPushButton>(window, "btnPod")->isHidden());

    QStringList menus;
    for (QAction *a : child<QMenuBar>(window, "menuBar")->actions())
        menus << a->text();
    QCOMPARE(menus, QStringList({"Plan de vol", "Import", "A propos"}));

    QCOMPARE(window.toolBarArea(child<QToolBar>(window, "mainToolBar")), Qt::LeftToolBarArea);
    QCOMPARE(child<QToolBar>(window, "mainToolBar")->actions().size(), 13); // separator + 12 layers

    // The databases of the tree were opened under their file names; the plan shows in the grid.
    CNavGlobalVar *settings = CNavGlobalVar::instance();
    // Checked first, because the following lines read through this pointer.
    QVERIFY(settings->m_flightPlan);
    QCOMPARE(settings->m_flightPlan->m_grid, child<QTableWidget>(window, "fltplnGrid"));
    QCOMPARE(settings->m_flightPlan->m_start.latitude, 0.0);
    // Canonical paths are compared because a temporary directory may be reached through a symbolic
    // link, which gives two spellings of one place.
    QCOMPARE(QDir(settings->dirTolmar).canonicalPath(), QDir(tree.simDir()).canonicalPath());
    QCOMPARE(settings->dbGEN, QStringLiteral("GEN.db"));
    // The false argument stops Qt from opening the connection during the lookup, so isOpen reports
    // the state the window left.
    QVERIFY(QSqlDatabase::database(settings->dbGEN, false).isOpen());
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
}

// Each row gives a start situation and the dialogs expected from it. Starting outside the tree
// adds the simulator question first; a work directory that is absent or empty adds the work
// question after it. With both, as in the last row, the titles are {simTitle, workTitle}.
void TestMainWindow::directoryRules_data()
{
    QTest::addColumn<bool>("startInTree");    // current directory two levels below the simulator
    QTest::addColumn<QString>("dirWork");     // "present", "absent" or "empty"
    QTest::addColumn<bool>("cancelWork");     // cancel the work-directory dialog
    QTest::addColumn<QStringList>("titles");  // dialogs, in order

    const QString simTitle = QStringLiteral("Sélectionner le répertoire de Arvandel");
    const QString workTitle = QStringLiteral("Sélectionner le répertoire de travail");
    QTest::newRow("in tree, work present") << true << "present" << false << QStringList();
    QTest::newRow("in tree, work absent") << true << "absent" << false << QStringList({workTitle});
    QTest::newRow("in tree, work empty") << true << "empty" << false << QStringList({workTitle});
    // Cancelling changes the saved result but not the dialogs: the question is put once and not
    // repeated.
    QTest::newRow("in tree, work empty, cancelled") << true << "empty" << true << QStringList({workTitle});
    QTest::newRow("elsewhere, work present") << false << "present" << false << QStringList({simTitle});
    QTest::newRow("elsewhere, work absent") << false << "absent" << false << QStringList({simTitle, workTitle});
}

// Sets up one row, queues the answers, builds the window and compares the dialogs seen, the live
// settings and finally the saved file.
void TestMainWindow::directoryRules()
{
    QFETCH(bool, startInTree);
    QFETCH(QString, dirWork);
    QFETCH(bool, cancelWork);
    QFETCH(QStringList, titles);

    QTemporaryDir work;
    QTemporaryDir elsewhere;
    QTemporaryDir chosenWork;
    // Stays empty for the "empty" rows. For "absent" it becomes a path below an existing temporary
    // directory that is never created.
    QString workSetting;
    if (dirWork == QLatin1String("present"))
        workSetting = work.path();
    else if (dirWork == QLatin1String("absent"))
        workSetting = work.path() + QStringLiteral("/gone");

    SimTree::Options options;
    options.settingsContents = settingsText(workSetting);
    SimTree tree(options);
    QVERIFY(tree.isValid());
    const QString cwd = startInTree ? tree.workingDir() : elsewhere.path();
    // The tree carries its own ini file, but outside it the current directory needs a copy, or the
    // window would start without the row's dirWork value.
    if (!startInTree) {
        QFile ini(elsewhere.filePath(QStringLiteral("brisanel.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(options.settingsContents.toUtf8());
    }
    QVERIFY(QDir::setCurrent(cwd));

    ModalDialogHelper dialogs;
    dialogs.arm();
    // Answers are queued before the window exists and in the order in which the dialogs open,
    // simulator first and then work directory.
    if (!startInTree)
        dialogs.answerFileDialog(tree.simDir());
    if (dirWork != QLatin1String("present")) {
        if (cancelWork)
            dialogs.answerReject();
        else
            dialogs.answerFileDialog(chosenWork.path());
    }

    // A present directory is kept, a chosen one replaces the setting, and a cancelled question
    // leaves an empty path.
    QString expectedWork = workSetting;
    if (dirWork != QLatin1String("present"))
        expectedWork = cancelWork ? QString() : chosenWork.path();
    {
        MainWindow window;
        QStringList seen;
        for (const ModalDialogHelper::Seen &s : dialogs.seen())
            seen << s.title;
        QCOMPARE(seen, titles);
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));

        CNavGlobalVar *settings = CNavGlobalVar::instance();
        QCOMPARE(QDir(settings->dirTolmar).canonicalPath(), QDir(tree.simDir()).canonicalPath());
        // QDir takes an empty path to mean the current directory, so this comparison alone cannot
        // tell an empty setting from the current directory. The next line does.
        QCOMPARE(QDir(settings->workDirectoryPath()).canonicalPath(), QDir(expectedWork).canonicalPath());
        QCOMPARE(settings->workDirectoryPath().isEmpty(), expectedWork.isEmpty());
    }

    // The choice is saved; the simulator directory never is.
    QSettings saved(QDir(cwd).filePath(QStringLiteral("brisanel.ini")), QSettings::IniFormat);
    // Read after the inner block has ended, so this is what the closed window left. As above, a
    // second comparison separates an empty value from the current directory.
    QCOMPARE(QDir(saved.value("directory/dirWork").toString()).canonicalPath(), QDir(expectedWork).canonicalPath());
    QCOMPARE(saved.value("directory/dirWork").toString().isEmpty(), expectedWork.isEmpty());
    for (const QString &key : saved.allKeys())
        QVERIFY2(!saved.value(key).toString().contains(QStringLiteral("Arvandel")) || key == "directory/dirWork",
                 qPrintable(key));
}

// Starts in an empty directory, so there is no file to read and the instance shows its defaults.
// After release the file must hold these same values.
void TestMainWindow::settingsDefaults()
{
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    CNavGlobalVar *s = CNavGlobalVar::instance();
    for (bool flag : {s->m_showAirport, s->m_showVor, s->m_showNdbRte, s->m_showNdbTerm, s->m_showWaypointRte,
                      s->m_showWaypointTerm, s->m_showWaypointVfr, s->m_showATSH, s->m_showATSL, s->m_showATSB,
                      s->m_showBoundary, s->m_showDock})
        QVERIFY(flag);
    QCOMPARE(s->m_zoom, 6.0);
    // The point holds longitude in x and latitude in y, the reverse of the order a map page's
    // LatLng takes.
    QCOMPARE(s->m_mapCenter, QPointF(2.0, 49.0));
    QCOMPARE(s->m_route, QStringLiteral("FR"));
    QCOMPARE(s->m_traceInterval, 2);
    QCOMPARE(s->workDirectoryPath(), QString());
    QVERIFY(!s->workDirectoryExists());
    // The plan belongs to a window, and none is built in this test.
    QVERIFY(s->m_flightPlan == nullptr);
    // Released before the file is opened, so that the checks below see what a finished instance
    // leaves on disk.
    CNavGlobalVar::release();

    QSettings file(dir.filePath(QStringLiteral("brisanel.ini")), QSettings::IniFormat);
    QCOMPARE(file.value("trace/intervale").toInt(), 2);
    QCOMPARE(file.value("view/zoom").toDouble(), 6.0);
    QCOMPARE(file.value("view/mapCenter").toPointF(), QPointF(2.0, 49.0));
    QCOMPARE(file.value("view/route").toString(), QStringLiteral("FR"));
    // A missing key would also read as an empty string, so the key's presence is checked
    // separately.
    QVERIFY(file.contains("directory/dirWork"));
    QCOMPARE(file.value("directory/dirWork").toString(), QString());
    QCOMPARE(file.value("view/showDock").toBool(), true);
    // The count adds up from the twelve flags tested above plus zoom, map centre, route, trace
    // interval and work directory: 12 + 5 = 17. A new setting changes this number.
    QCOMPARE(file.allKeys().size(), 17);
}

// Goes through file, instance, file and instance again. It shows that a value read from the file
// survives the next save, that changed values come back, and that keys the program does not know
// are left alone.
void TestMainWindow::settingsRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    {
        // The block ends the QSettings object, which writes its values out before the instance
        // below reads the file.
        QSettings file(QStringLiteral("brisanel.ini"), QSettings::IniFormat);
        file.setValue("other/keep", "yes");
        file.setValue("view/showVor", false);
    }
    CNavGlobalVar *s = CNavGlobalVar::instance();
    // Only showVor is in the file, so it reads as false while showAirport, which is missing, falls
    // back to its default of true.
    QVERIFY(!s->m_showVor);
    QVERIFY(s->m_showAirport);
    s->m_showATSB = false;
    s->m_showDock = false;
    s->m_zoom = 9;
    s->m_mapCenter = QPointF(5.5, 45.2);
    s->m_route = QStringLiteral("BE");
    s->m_traceInterval = 500;
    s->setWorkDirectory(dir.path());
    CNavGlobalVar::release();

    s = CNavGlobalVar::instance();
    // This false was never set on an instance here; it came from the first file and had to be
    // written back by the release.
    QVERIFY(!s->m_showVor);
    QVERIFY(!s->m_showATSB);
    QVERIFY(s->m_showATSH);
    QVERIFY(!s->m_showDock);
    QVERIFY(s->m_showBoundary);
    QCOMPARE(s->m_zoom, 9.0);
    QCOMPARE(s->m_mapCenter, QPointF(5.5, 45.2));
    QCOMPARE(s->m_route, QStringLiteral("BE"));
    QCOMPARE(s->m_traceInterval, 500);
    QCOMPARE(s->workDirectoryPath(), dir.path());
    QVERIFY(s->workDirectoryExists());
    CNavGlobalVar::release();

    QSettings file(QStringLiteral("brisanel.ini"), QSettings::IniFormat);
    QCOMPARE(file.value("other/keep").toString(), QStringLiteral("yes"));
}

// Between one release and the next the same object is returned, and a new one is made only after a
// release.
void TestMainWindow::settingsInstanceLifetime()
{
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    CNavGlobalVar *first = CNavGlobalVar::instance();
    QCOMPARE(CNavGlobalVar::instance(), first);
    // Release stores 11, then the block below overwrites it with 12. Reading 12 at the end shows
    // that the new instance took its value from the file and not from memory.
    first->m_zoom = 11;
    CNavGlobalVar::release();
    CNavGlobalVar::release(); // nothing left to release
    {
        QSettings file(QStringLiteral("brisanel.ini"), QSettings::IniFormat);
        file.setValue("view/zoom", 12);
    }
    QCOMPARE(CNavGlobalVar::instance()->m_zoom, 12.0); // a new object reads the file again
    CNavGlobalVar::release();
}

// Replaces the map page by one without a map and closes the window. The view loaded from the file,
// centre (3, 47) and zoom 8, must then be saved again unchanged.
void TestMainWindow::shutdownKeepsViewWhenPageDoesNotAnswer()
{
    QTemporaryDir work;
    SimTree::Options options;
    // @Point(3 47) is the ini notation of QSettings for a point, x first.
    options.settingsContents =
        settingsText(work.path(), QStringLiteral("[view]\nzoom=8\nmapCenter=@Point(3 47)\n"));
    SimTree tree(options);
    QVERIFY(QDir::setCurrent(tree.workingDir()));
    {
        ModalDialogHelper dialogs;
        dialogs.arm();
        MainWindow window;
        auto *view = child<QWebView>(window, "map");
        // The spy is connected before setHtml, so a load that finishes at once is still counted.
        QSignalSpy loaded(view, &QWebView::loadFinished);
        view->setHtml(QStringLiteral("<html><body>no map here</body></html>"));
        // wait only notices signals that arrive after it is called. Testing the count first avoids
        // a ten second timeout when the load is already done.
        QVERIFY(loaded.count() || loaded.wait(10000));
        // The page defines no map object, so the script fails and gives an invalid value. This
        // makes sure that the shutdown below really meets a page that does not answer.
        QVERIFY(!window.runJavaScript(QStringLiteral("map.getZoom()")).isValid());
    }
    QSettings saved(tree.settingsPath(), QSettings::IniFormat);
    QCOMPARE(saved.value("view/mapCenter").toPointF(), QPointF(3, 47));
    QCOMPARE(saved.value("view/zoom").toDouble(), 8.0);
}

// The counterpart of the test above: the real page is loaded, its view is moved by script, and
// closing the window must save the moved view.
void TestMainWindow::shutdownStoresPageView()
{
    QTemporaryDir work;
    SimTree::Options options;
    options.settingsContents = settingsText(work.path());
    SimTree tree(options);
    QVERIFY(QDir::setCurrent(tree.workingDir()));
    {
        ModalDialogHelper dialogs;
        dialogs.arm();
        MainWindow window;
        auto *view = child<QWebView>(window, "map");
        connect(view->page(), &QWebPage::loadFinished, this, [](bool ok) { QVERIFY(ok); });
        QSignalSpy loaded(view, &QWebView::loadFinished);
        QVERIFY(loaded.count() || loaded.wait(20000));
        QVERIFY(view->url().toLocalFile().endsWith(QStringLiteral("/gm_brisanel_en.html")));
        // The saved view was applied when the page loaded.
        QCOMPARE(window.runJavaScript(QStringLiteral("map.getZoom()")).toDouble(), 6.0);
        // LatLng takes latitude first, so (45.2, 5.5) here is expected as the point x = 5.5, y =
        // 45.2 in the saved settings.
        window.runJavaScript(QStringLiteral("map.setCenter(new google.maps.LatLng(45.2,5.5));map.setZoom(9)"));
        QCOMPARE(window.runJavaScript(QString()), QVariant(0));
    }
    QSettings saved(tree.settingsPath(), QSettings::IniFormat);
    const QPointF centre = saved.value("view/mapCenter").toPointF();
    // The coordinates pass through the page as floating-point numbers, so they are compared within
    // a small tolerance instead of exactly.
    QVERIFY2(qAbs(centre.x() - 5.5) < 1e-6 && qAbs(centre.y() - 45.2) < 1e-6,
             qPrintable(QStringLiteral("%1 %2").arg(centre.x()).arg(centre.y())));
    QCOMPARE(saved.value("view/zoom").toDouble(), 9.0);
}

// Only the exact text "fr" selects the French page. Other languages, the C locale and even "FR"
// get the English one.
void TestMainWindow::pageFileByLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::newRow("fr") << "fr" << "gm_brisanel_fr.html";
    QTest::newRow("en") << "en" << "gm_brisanel_en.html";
    QTest::newRow("de") << "de" << "gm_brisanel_en.html";
    QTest::newRow("C") << "C" << "gm_brisanel_en.html";
    QTest::newRow("FR is not fr") << "FR" << "gm_brisanel_en.html";
}

void TestMainWindow::pageFileByLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, file);
    // The path is built from the executable's folder and does not depend on the current directory.
    // The next check needs both pages to lie beside the test program.
    QCOMPARE(MainWindow::mapPageFile(language), QCoreApplication::applicationDirPath() + '/' + file);
    QVERIFY(QFileInfo::exists(MainWindow::mapPageFile(language)));
}

void TestMainWindow::translationByLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("elsewhere"); // started outside the executable's folder
    QTest::addColumn<QString>("expected");
    // The program's texts, then Qt's own: they speak the interface's language, not the system's.
    const QString english = QStringLiteral("|Quit|Flight plan|Centre on this point|Look in:|Cancel");
    const QString french = QStringLiteral("|Quitter|Plan de vol|Centrer sur ce point|Voir dans :|Annuler");
    // The territory plays no part: fr_FR and fr_CA both give "fr" and the same texts.
    QTest::newRow("fr_FR") << "fr_FR.UTF-8" << false << "fr" + french;
    QTest::newRow("fr_CA") << "fr_CA.UTF-8" << false << "fr" + french;
    QTest::newRow("en_US") << "en_US.UTF-8" << false << "en" + english;
    // The first field is the system's language and the rest are the interface's texts. German has
    // no translation here, so the line reads "de|Quit|Flight plan|..." with Qt's own texts in
    // English too.
    QTest::newRow("de_DE") << "de_DE.UTF-8" << false << "de" + english;
    QTest::newRow("C") << "C" << false << "C" + english;
    // Starts with an empty temporary directory as current, so the translation has to be found from
    // the executable's folder.
    QTest::newRow("en_GB, beside the executable") << "en_GB.UTF-8" << true << "en" + english;
}

// Uses a separate process for each row, because the locale comes from the environment at start-up.
// The child is this same executable, which main sends to translationChild.
void TestMainWindow::translationByLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, elsewhere);
    QFETCH(QString, expected);

    QTemporaryDir other;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(childVariable), QStringLiteral("1"));
    // LC_ALL takes precedence over LANG and the other LC_ variables inherited from the system, so
    // the row alone decides the locale.
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(elsewhere ? other.path() : QCoreApplication::applicationDirPath());
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    // Also false when the child could not be started, so the exit code and output are only looked
    // at after a real run.
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    // trimmed removes the line end written by the child. The comparison covers the whole output,
    // so a stray message on standard output would fail the row.
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), expected);
}

void TestMainWindow::tableHeaders()
{
    QTemporaryDir work;
    SimTree::Options options;
    options.settingsContents = settingsText(work.path());
    SimTree tree(options);
    QVERIFY(QDir::setCurrent(tree.workingDir()));
    ModalDialogHelper dialogs;
    dialogs.arm();
    MainWindow window;

    auto *found = child<QTreeWidget>(window, "treeWFound");
    QCOMPARE(found->columnCount(), 5);
    QCOMPARE(treeHeaderLabels(found), QStringList({"", "OACI", "Pays", "Nom", "Clé unique"}));
    // The first column may grow for a runway end's icon (tst_screenfit).
    const QList<int> foundWidths = {40, 60, 30, 130, 60};
    QVERIFY(found->columnWidth(0) >= foundWidths.at(0));
    for (int c = 1; c < 5; ++c)
        QCOMPARE(found->columnWidth(c), foundWidths.at(c));
    // The labels and widths are set although the header is not shown.
    QVERIFY(found->isHeaderHidden());

    auto *grid = child<QTableWidget>(window, "fltplnGrid");
    QCOMPARE(grid->columnCount(), 10);
    QCOMPARE(grid->rowCount(), 0);
    QVERIFY(grid->acceptDrops());
    const QStringList gridLabels = {"", "ID", "Nom", "Fréq.", "Vitesse", "Route", "Dist", "Durée", "Temps",
                                    "Altitude"};
    const QList<int> gridWidths = {20, 60, 120, 80, 45, 40, 60, 50, 50, 60};
    for (int c = 0; c < 10; ++c) {
        // A column without a header item returns null, which counts as an empty label. The first
        // column therefore passes with no item or with an empty one.
        QTableWidgetItem *item = grid->horizontalHeaderItem(c);
        QCOMPARE(item ? item->text() : QString(), gridLabels.at(c));
        // Wider only where the font would cut the label (tst_screenfit).
        QVERIFY(grid->columnWidth(c) >= gridWidths.at(c));
    }

    for (const char *name : {"treeWSid", "treeWStar"})
        QCOMPARE(treeHeaderLabels(child<QTreeWidget>(window, name)), QStringList({"Nom", "Point de report"}));
}

void TestMainWindow::contextMenus()
{
    QTemporaryDir work;
    SimTree::Options options;
    options.settingsContents = settingsText(work.path());
    SimTree tree(options);
    QVERIFY(QDir::setCurrent(tree.workingDir()));
    ModalDialogHelper dialogs;
    dialogs.arm();
    MainWindow window;

    const struct
    {
        const char *table;
        QStringList entries;
    } menus[] = {
        {"treeWFound", {"Centrer sur ce point"}},
        {"fltplnGrid", {"Centrer sur ce point", "Supprimer la ligne", "Monter la ligne", "Descendre la ligne"}},
    };
    for (const auto &menu : menus) {
        QWidget *table = child<QWidget>(window, menu.table);
        // With this policy Qt makes the context menu from the widget's own action list, so the
        // texts and order collected below are those of the menu.
        QCOMPARE(table->contextMenuPolicy(), Qt::ActionsContextMenu);
        QStringList texts;
        for (QAction *a : table->actions()) {
            texts << a->text();
            QVERIFY(!a->icon().isNull());
            // The table as parent means that the actions are deleted together with it.
            QCOMPARE(a->parent(), table);
        }
        QCOMPARE(texts, menu.entries);
    }
}

// Commands that need a plan start disabled and follow enableFpActions both ways, while the
// commands that create or load a plan stay usable throughout.
void TestMainWindow::planCommandsSwitch()
{
    QTemporaryDir work;
    SimTree::Options options;
    options.settingsContents = settingsText(work.path());
    SimTree tree(options);
    QVERIFY(QDir::setCurrent(tree.workingDir()));
    ModalDialogHelper dialogs;
    dialogs.arm();
    MainWindow window;

    QList<QObject *> planCommands = {child<QAction>(window, "menuSaveFlightPlan")};
    for (const char *name : {"btnSaveFlightPlan", "btnStartPos", "btnCreateSID", "btnCreateSTAR"})
        planCommands << child<QPushButton>(window, name);
    QList<QObject *> others = {child<QAction>(window, "menuNewFlightPlan"), child<QAction>(window, "menuLoadFlightPlan"),
                               child<QPushButton>(window, "btnNewFlightPlan"),
                               child<QPushButton>(window, "btnLoadFlightPlan")};
    // Actions and buttons share no class with an isEnabled method, so both are held as QObject and
    // read through their "enabled" property.
    auto enabled = [](QObject *o) { return o->property("enabled").toBool(); };

    for (QObject *o : planCommands)
        QVERIFY2(!enabled(o), qPrintable(o->objectName()));
    window.enableFpActions(true);
    for (QObject *o : planCommands)
        QVERIFY2(enabled(o), qPrintable(o->objectName()));
    window.enableFpActions(false);
    for (QObject *o : planCommands)
        QVERIFY2(!enabled(o), qPrintable(o->objectName()));
    // Checked after switching off, when a call that disabled too much would show.
    for (QObject *o : others)
        QVERIFY2(enabled(o), qPrintable(o->objectName()));
}

void TestMainWindow::shortcuts()
{
    QTemporaryDir work;
    SimTree::Options options;
    options.settingsContents = settingsText(work.path());
    SimTree tree(options);
    QVERIFY(QDir::setCurrent(tree.workingDir()));
    ModalDialogHelper dialogs;
    dialogs.arm();
    MainWindow window;
    window.show();
    window.activateWindow();
    // Qt matches window shortcuts only in the active window, so the key presses below would be
    // lost before this point.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Ctrl+L belongs to the load command alone, so it fires.
    QCOMPARE(child<QPushButton>(window, "btnNewFlightPlan")->shortcut(), QKeySequence());
    auto *load = child<QAction>(window, "menuLoadFlightPlan");
    QCOMPARE(load->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    QSignalSpy loadFired(load, &QAction::triggered);
    // Queued before the key press, because the file dialog opens while the key is being handled.
    dialogs.answerReject(); // the load's file dialog
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(loadFired.count(), 1);
    // The file dialog took the activation, and the next shortcut needs it back.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QSignalSpy newFired(child<QAction>(window, "menuNewFlightPlan"), &QAction::triggered);
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(newFired.count(), 1);

    // Comes last, since quitting closes the window that the other shortcuts need.
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!window.isVisible());
}

// Runs the real program as a separate process on a tree where no question is needed, and follows
// its output until the start is reported as done.
void TestMainWindow::programStartsOnTree()
{
    QTemporaryDir work;
    SimTree::Options options;
    options.settingsContents = settingsText(work.path());
    SimTree tree(options);
    QVERIFY(tree.isValid());
    const QString log = QDir(tree.workingDir()).filePath(QStringLiteral("brisanel_debug.log"));
    {
        // Plants a log file so that its absence later shows that the start removes an old one, not
        // just that none was written.
        QFile old(log);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("left by an earlier run\n");
    }

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(tree.workingDir());
    // Joins standard error to standard output, so one buffer catches the messages on whichever
    // channel they are written.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/brisanel"), QStringList());
    QVERIFY(program.waitForStarted());
    // A dialog would stop the start-up before its last line.
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    // Ends when the last start-up line appears, after 30 seconds, or when the program exits by
    // itself. Each pass waits at most 500 ms, so the time limit and the process state are looked
    // at regularly.
    while (!output.contains("Start ended") && clock.elapsed() < 30000 && program.state() == QProcess::Running) {
        program.waitForReadyRead(500);
        output += program.readAll();
    }
    QVERIFY2(output.contains("Start ended"), output.constData());
    QVERIFY(output.contains("locale"));
    QVERIFY(!QFileInfo::exists(log));
    // The program would stay in its event loop, so it is ended by force. The log is checked once
    // while it runs and once after it is gone.
    program.kill();
    program.waitForFinished();
    QVERIFY(!QFileInfo::exists(log));
}

// Checks that the toolbar reflects the flags in the ini file, that triggering an action changes
// the matching flag, and that the changes are saved when the window closes.
void TestMainWindow::layerActions()
{
    QTemporaryDir work;
    SimTree::Options options;
    options.settingsContents = settingsText(
        work.path(), QStringLiteral("[view]\nshowNdbRte=true\nshowNdbTerm=false\nshowBoundary=true\nshowDock=false\n"));
    SimTree tree(options);
    QVERIFY(QDir::setCurrent(tree.workingDir()));
    {
        ModalDialogHelper dialogs;
        dialogs.arm();
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The map gives access by text and the list keeps the toolbar order, which a QMap would
        // lose by sorting its keys.
        QMap<QString, QAction *> byText;
        QStringList texts;
        for (QAction *a : child<QToolBar>(window, "mainToolBar")->actions()) {
            // Of the toolbar's 13 entries this leaves the 12 checkable ones.
            if (a->isSeparator())
                continue;
            texts << a->text();
            byText.insert(a->text(), a);
            QVERIFY(a->isCheckable());
            QVERIFY(!a->icon().isNull());
        }
        QCOMPARE(texts, QStringList({"Aéroport", "VOR", "NDB Rte", "NDB Ter", "Waypoint en route",
                                     "Waypoint terminaux", "Waypoint VFR", "ATS Low", "ATS High", "ATS High/Low",
                                     "Zone de contôle", "Plein écran"}));
        QVERIFY(byText["NDB Rte"]->isChecked());
        QVERIFY(!byText["NDB Ter"]->isChecked());
        QVERIFY(byText["Zone de contôle"]->isChecked());
        QVERIFY(!byText["Plein écran"]->isChecked());
        // The docks are as the form leaves them until the full-screen action is used.
        QVERIFY(child<QDockWidget>(window, "dockWSearch")->isVisible());

        byText["Plein écran"]->trigger(); // on: docks shown
        byText["Plein écran"]->trigger(); // off: all six hidden
        for (QDockWidget *dock : window.findChildren<QDockWidget *>())
            QVERIFY2(dock->isHidden(), qPrintable(dock->objectName()));
        // showATSB is not in the ini file and starts as true by default, so one trigger turns it
        // off. The ATS High flag must not follow it.
        byText["ATS High/Low"]->trigger();
        byText["Zone de contôle"]->trigger();
        QVERIFY(!CNavGlobalVar::instance()->m_showATSB);
        QVERIFY(CNavGlobalVar::instance()->m_showATSH);
    }
    QSettings saved(tree.settingsPath(), QSettings::IniFormat);
    QCOMPARE(saved.value("view/showATSB").toBool(), false);
    QCOMPARE(saved.value("view/showATSH").toBool(), true);
    QCOMPARE(saved.value("view/showBoundary").toBool(), false);
    QCOMPARE(saved.value("view/showDock").toBool(), false);
    // Never triggered in this test, so it must keep the false it was loaded with.
    QCOMPARE(saved.value("view/showNdbTerm").toBool(), false);
}

// Puts two aircraft into the tree and follows the edits as the type changes. It separates values
// that come from the aircraft, such as number and cruise speed, from the cruise altitude, which
// stays as typed.
void TestMainWindow::aircraftDock()
{
    QTemporaryDir work;
    SimTree::Options options;
    options.settingsContents = settingsText(work.path());
    SimTree tree(options);
    QVERIFY(QDir::setCurrent(tree.workingDir()));
    // Builds an aircraft entry in which a tag line is followed by its value line. Only the number
    // and the value under <043a> vary; the latter is what the cruise speed edit shows.
    auto svh = [](const char *acid, int cruise) {
        return QByteArray("<acid>\n") + acid + "\n<048a>\n300\n<043a>\n" + QByteArray::number(cruise)
               + "\n<044a>\n90\n<CEIL>\n25000\n";
    };
    QVERIFY(PodWriter::write(tree.aircraftDir() + "/a/one.pod",
                             {{"x.NFO", "<make>\nAlpha\n"}, {"x.SVH", svh("F-AAAA", 150)}}));
    // The upper-case extension and the second folder check that neither keeps a file from being
    // found.
    QVERIFY(PodWriter::write(tree.aircraftDir() + "/b/two.POD",
                             {{"x.NFO", "<make>\nBravo\n"}, {"x.SVH", svh("F-BBBB", 250)}}));
    ModalDialogHelper dialogs;
    dialogs.arm();
    MainWindow window;
    auto *types = child<QComboBox>(window, "cbAircraftType");
    QCOMPARE(types->count(), 2);
    QStringList items = {types->itemText(0), types->itemText(1)};
    // Sorted before comparing, because the order in which the two files are found is not fixed.
    // alphaFirst below records the actual order for the later checks.
    items.sort();
    QCOMPARE(items, QStringList({"Alpha", "Bravo"}));
    // The edits belong to the type the combo box shows; the climb rate and cruise altitude keep the plan's 0.
    const bool alphaFirst = types->itemText(0) == QLatin1String("Alpha");
    QCOMPARE(child<QLineEdit>(window, "leAircraftNumber")->text(), alphaFirst ? "F-AAAA" : "F-BBBB");
    QCOMPARE(child<QLineEdit>(window, "leSpeedVert")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(window, "leAltCruise")->text(), QStringLiteral("0"));

    child<QLineEdit>(window, "leAltCruise")->setText(QStringLiteral("9000"));
    // Changing the index from code does not emit activated, which Qt reserves for a choice by the
    // user. The signal is therefore invoked by name on the next line to imitate such a choice.
    types->setCurrentIndex(1);
    QMetaObject::invokeMethod(types, "activated", Q_ARG(int, 1));
    QCOMPARE(child<QLineEdit>(window, "leAircraftNumber")->text(), alphaFirst ? "F-BBBB" : "F-AAAA");
    // Index 1 is Bravo with 250 when Alpha came first, and Alpha with 150 otherwise.
    QCOMPARE(child<QLineEdit>(window, "leSpeedCruise")->text(), alphaFirst ? "250" : "150");
    QCOMPARE(child<QLineEdit>(window, "leAltCruise")->text(), QStringLiteral("9000"));

    // Showing the dock shows the current type again, whatever was typed over it.
    child<QLineEdit>(window, "leAircraftNumber")->setText(QStringLiteral("typed"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    child<QDockWidget>(window, "dockWAircraft")->raise();
    // The comparison is repeated while events are processed, since the edits may be refreshed only
    // some time after the dock is raised.
    QTRY_COMPARE(child<QLineEdit>(window, "leAircraftNumber")->text(), alphaFirst ? "F-BBBB" : "F-AAAA");
}

void TestMainWindow::aboutBox()
{
    QTemporaryDir work;
    SimTree::Options options;
    options.settingsContents = settingsText(work.path());
    SimTree tree(options);
    QVERIFY(QDir::setCurrent(tree.workingDir()));
    ModalDialogHelper dialogs;
    dialogs.arm();
    MainWindow window;
    // The answer is queued first, because the box is modal and trigger returns only after it is
    // closed.
    dialogs.answerMessageBox(QMessageBox::Ok);
    child<QAction>(window, "actionAbout")->trigger();
    // Exactly one dialog, which also makes the index 0 used below valid.
    QCOMPARE(dialogs.seenCount(), 1);
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("A propos de Brisanel"));
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("Brisanel\nversion 0.22 novembre 2013"));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
}

// The severity name is padded to eight characters, so that "debug" gets three spaces, "warning"
// one and "critical" none, and the brackets line up.
void TestMainWindow::debugLogLines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("debug") << int(QtDebugMsg) << QByteArray("void f()") << 12 << "hello"
                           << "[debug   ] (void f() : 12) - hello";
    QTest::newRow("no context") << int(QtWarningMsg) << QByteArray() << 0 << "w"
                                << "[warning ] ( : 0) - w";
    // A message may itself contain "%1". It has to come out as written and must not be taken for a
    // placeholder while the line is put together.
    QTest::newRow("placeholder kept") << int(QtCriticalMsg) << QByteArray("g") << 3 << "50%1 done"
                                      << "[critical] (g : 3) - 50%1 done";
    QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("h") << 7 << "bye" << "[fatal   ] (h : 7) - bye";
}

void TestMainWindow::debugLogLines()
{
    QFETCH(int, type);
    QFETCH(QByteArray, function);
    QFETCH(int, line);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    // The context stores bare pointers, so the byte array must live as long as it does. A null
    // array is passed on as a real null pointer, because constData would give an empty string
    // instead. The file name and category do not appear in the expected lines.
    const QMessageLogContext context("file.cpp", line, function.isNull() ? nullptr : function.constData(),
                                     "default");
    QCOMPARE(debugLogLine(static_cast<QtMsgType>(type), context, message), expected);
}

int main(int argc, char **argv)
{
    // Decided before the application object is created, because translationChild makes its own and
    // a process may hold only one.
    if (qEnvironmentVariableIsSet(childVariable))
        return translationChild(argc, argv);
    // No translation is installed in this process, so the tests compare against the French source
    // texts, such as "Plan de vol".
    QApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
