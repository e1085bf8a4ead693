// The window and its texts on this platform's screens and fonts: the first window fits the
// screen, every label, button, header and icon shows whole in both languages, every plan column
// is in reach without sideways scrolling and the map keeps its share of the window.
//
// The program runs once as it is (the machine's fonts, offscreen) and once more per font set
// (BRISANEL_FONT_SET, see fontsets.h), offscreen and on a private X screen of each size
// (BRISANEL_X_SCREEN=1366x768): tests/CMakeLists.txt registers every run.
#include <QtTest>
#include <QCheckBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMargins>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>

#include <memory>

#include "brisanelstartup.h"
#include "cdialoglatlon.h"
#include "cdialognav.h"
#include "cdialogwpt.h"
#include "cfpwaypoint.h"
#include "fontsets.h"
#include "mainwindow.h"
#include "modaldialog.h"
#include "planlegs.h"
#include "simtree.h"
#include "virtualscreen.h"
#include "windowfixture.h"

namespace {

// What Qt gives every widget on an X11 desktop here (its generic theme: no desktop environment
// sets another); the offscreen platform of the tests would give a larger font.
QFont desktopFont()
{
    return QFont(QStringLiteral("Sans Serif"), 9);
}

QString shownText(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The labels and buttons under a widget whose text is wider than the room they are given, or
// that reach past the edge of their window.
QStringList cutTexts(QWidget *scope)
{
    QWidget *window = scope->window();
    QStringList cut;
    auto outside = [window](QWidget *w) {
        return !window->rect().contains(QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
    };
    for (QLabel *label : scope->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap())
            continue;
        const int room = label->contentsRect().width() - 2 * label->margin();
        if (label->fontMetrics().horizontalAdvance(label->text()) > room)
            cut << QStringLiteral("%1 \"%2\" in %3 px").arg(label->objectName(), label->text()).arg(room);
        else if (outside(label))
            cut << QStringLiteral("%1 \"%2\" past the window's edge").arg(label->objectName(), label->text());
    }
    for (QAbstractButton *button : scope->findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || button->text().isEmpty() || qobject_cast<QToolButton *>(button))
            continue;
        int room = button->width();
        int need = button->sizeHint().width(); // a check or radio button: indicator, spacing, text
        if (auto *push = qobject_cast<QPushButton *>(button)) {
            // A push button's hint adds padding; what matters is the text inside its frame.
            QStyleOptionButton option;
            option.initFrom(push);
            option.text = push->text();
            room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
            need = push->fontMetrics().horizontalAdvance(shownText(push->text()));
        }
        if (need > room)
            cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(button->objectName(), button->text()).arg(need).arg(room);
        else if (outside(button))
            cut << QStringLiteral("%1 \"%2\" past the window's edge").arg(button->objectName(), button->text());
    }
    return cut;
}

// The window on a throw-away simulator tree, not shown yet: each test shows it itself.
bool openHidden(WindowFixture &w)
{
    WindowFixture::Options hidden;
    hidden.show = false;
    return w.open(hidden);
}

bool showAndSettle(QWidget *w)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    QTest::qWait(0);
    return true;
}

// The window on a throw-away tree, shown and not fitted yet.
bool openShown(WindowFixture &w)
{
    return openHidden(w) && showAndSettle(w.window.get());
}

// Lets the views finish what they put off (a new row count lays the view out from a timer, and
// the vertical scroll bar shows by a queued call): read before that, a view is half laid out.
// A fixed number of rounds, none of them waiting for time to pass.
void settle()
{
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

bool onRealScreen()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The frame that fitting the window allows for, as the fit itself reads it.
QMargins allowedFrame(QWidget &window)
{
    QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        frame.setTop(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    return frame;
}

QRect inWindow(QWidget *w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// A plan of the given length in the grid, filled as the plan fills it.
void fillGrid(QTableWidget *grid, int rows)
{
    std::vector<std::unique_ptr<CFpWaypoint>> points;
    QList<CFpWaypoint *> list;
    for (int i = 0; i < rows; ++i) {
        points.emplace_back(new CFpWaypoint);
        CFpWaypoint &p = *points.back();
        p.ident = QStringLiteral("WP%1").arg(i, 3, 10, QLatin1Char('0'));
        p.name = QStringLiteral("POINT DE REPORT %1").arg(i);
        p.usage = QStringLiteral("uswp");
        p.frequency = 117.95;
        p.speed = 250;
        p.course = 359;
        p.distance = 1234.5;
        p.legTime = 300;
        p.altitude = 35000;
        list << &p;
    }
    fillPlanGrid(grid, list);
}

// Why a plan grid's columns are not all in view, within the window; empty when they are.
QString gridFault(QTableWidget *grid)
{
    QHeaderView *header = grid->horizontalHeader();
    if (grid->horizontalScrollBar()->maximum() != 0)
        return QStringLiteral("scrolls sideways (scroll bar maximum %1; viewport %2 px for %3 px of columns)")
            .arg(grid->horizontalScrollBar()->maximum()).arg(grid->viewport()->width()).arg(header->length());
    const QRect window = grid->window()->rect();
    const QRect viewport = inWindow(grid->viewport());
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QString label = grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString();
        const QRect column(viewport.x() + header->sectionViewportPosition(c), viewport.y(), header->sectionSize(c),
                           viewport.height());
        if (header->sectionSize(c) < header->sectionSizeHint(c))
            return QStringLiteral("\"%1\" needs %2 px, has %3").arg(label).arg(header->sectionSizeHint(c)).arg(header->sectionSize(c));
        if (!viewport.contains(column) || !window.contains(column))
            return QStringLiteral("\"%1\" at %2..%3 outside the view %4..%5 or the window %6")
                .arg(label).arg(column.left()).arg(column.right()).arg(viewport.left()).arg(viewport.right()).arg(window.width());
    }
    return QString();
}

// Why a dock is not whole (outside the window, a text cut, its contents squeezed below their
// need), each raised in turn; empty when every dock is whole.
QString dockFault(QWidget &window)
{
    for (QDockWidget *dock : window.findChildren<QDockWidget *>()) {
        dock->raise();
        settle();
        if (!window.rect().contains(inWindow(dock)))
            return dock->objectName() + QStringLiteral(" past the window's edge");
        if (dock->widget()->height() < dock->widget()->minimumSizeHint().height())
            return QStringLiteral("%1: %2 px high for %3").arg(dock->objectName()).arg(dock->widget()->height())
                .arg(dock->widget()->minimumSizeHint().height());
        const QStringList cut = cutTexts(dock);
        if (!cut.isEmpty())
            return QStringLiteral("%1: %2").arg(dock->objectName(), cut.join(QStringLiteral("; ")));
    }
    return QString();
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void fittedGeometry_data();
    void fittedGeometry();
    void mapShare_data();
    void mapShare();
    void firstWindowWithinScreen();
    void layoutOnScreen_data();
    void layoutOnScreen();
    void searchBesideMapWhenNarrow_data();
    void searchBesideMapWhenNarrow();
    void docksCompactWhenShort_data();
    void docksCompactWhenShort();
    void textsShowWhole_data();
    void textsShowWhole();

private:
    QFont m_startFont;
};

void TestScreenFit::initTestCase()
{
    m_startFont = QApplication::font();
    QApplication::setFont(desktopFont());
    const QByteArray set = qgetenv("BRISANEL_FONT_SET");
    if (!set.isEmpty()) {
        // The set is what the grid's font resolves to.
        const QString family = QFontInfo(QFont(QStringLiteral("Courier New"))).family();
        QCOMPARE(family, FontSet::monospaceFamily(QString::fromUtf8(set)));
        QCOMPARE(QFontInfo(desktopFont()).family(), QStringLiteral("DejaVu Sans"));
    }
    qInfo("platform %s, screen %dx%d, grid font %s", qPrintable(QGuiApplication::platformName()),
          QGuiApplication::primaryScreen()->size().width(), QGuiApplication::primaryScreen()->size().height(),
          qPrintable(QFontInfo(QFont(QStringLiteral("Courier New"))).family()));
}

void TestScreenFit::cleanupTestCase()
{
    QApplication::setFont(m_startFont);
}

void TestScreenFit::fittedGeometry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected"); // null: left where the window manager puts it

    // The form's size and minimum; a frame with a 30-pixel title bar and 4-pixel borders.
    const QSize form(1130, 1035);
    QTest::newRow("fits a tall screen") << form << QRect(0, 0, 1920, 1200) << QRect();
    QTest::newRow("fits exactly, frame included") << form << QRect(0, 0, 1138, 1069) << QRect();
    QTest::newRow("1600x1000: only the height shrinks")
        << form << QRect(0, 0, 1600, 1000) << QRect(235, 30, 1130, 966);
    QTest::newRow("panel at the top, 1366x768")
        << form << QRect(0, 27, 1366, 741) << QRect(118, 57, 1130, 707);
    QTest::newRow("second screen on the right")
        << form << QRect(1600, 0, 1280, 1024) << QRect(1675, 30, 1130, 990);
    QTest::newRow("narrow and short: never below the minimum, title bar kept on screen")
        << form << QRect(0, 0, 1024, 600) << QRect(4, 30, 1016, 600);
    QTest::newRow("wider than the screen only")
        << QSize(2000, 700) << QRect(0, 0, 1600, 1000) << QRect(4, 163, 1592, 700);
}

void TestScreenFit::fittedGeometry()
{
    QFETCH(QSize, size);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    const QMargins frame(4, 30, 4, 4);
    const QRect fitted = fittedWindowGeometry(size, QSize(800, 600), available, frame);
    QCOMPARE(fitted, expected);
    if (!fitted.isNull() && fitted.height() + 34 <= available.height()) {
        QVERIFY(available.contains(fitted.marginsAdded(frame)));
    }
}

void TestScreenFit::mapShare_data()
{
    QTest::addColumn<int>("mapHeight");
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<bool>("keeps");
    QTest::newRow("two fifths exactly") << 400 << 1000 << true;
    QTest::newRow("a pixel short") << 399 << 1000 << false;
    QTest::newRow("743: 297.2 needed, 298 keeps") << 298 << 743 << true;
    QTest::newRow("743: 297 does not") << 297 << 743 << false;
    QTest::newRow("the whole window") << 1000 << 1000 << true;
    QTest::newRow("no map") << 0 << 1000 << false;
}

void TestScreenFit::mapShare()
{
    QFETCH(int, mapHeight);
    QFETCH(int, windowHeight);
    QFETCH(bool, keeps);
    QCOMPARE(mapKeepsItsShare(mapHeight, windowHeight), keeps);
}

void TestScreenFit::firstWindowWithinScreen()
{
    WindowFixture w;
    QVERIFY(openHidden(w));
    MainWindow &window = *w.window;
    QCOMPARE(window.size(), QSize(1130, 1035)); // the form's, kept for whoever builds the window

    // Whatever the screen: the window takes the size its contents need where the screen has room
    // for it, never more than the screen's room, never less than its minimum, with its frame's
    // corner on the screen.
    const QRect available = window.screen()->availableGeometry();
    QVERIFY(showAndSettle(&window));
    const QSize room = available.size().shrunkBy(allowedFrame(window));
    fitWindowToScreen(window);
    settle();
    const QSize needs = window.minimumSizeHint();
    QVERIFY2(window.width() <= qMax(room.width(), window.minimumWidth()), qPrintable(QString::number(window.width())));
    QVERIFY2(window.height() <= qMax(room.height(), window.minimumHeight()), qPrintable(QString::number(window.height())));
    QVERIFY2(window.width() >= qMin(room.width(), needs.width()),
             qPrintable(QStringLiteral("%1 for %2").arg(window.width()).arg(needs.width())));
    QVERIFY2(window.height() >= qMin(room.height(), needs.height()),
             qPrintable(QStringLiteral("%1 for %2").arg(window.height()).arg(needs.height())));
    const QRect frame = window.frameGeometry();
    QVERIFY2(available.contains(frame.topLeft()),
             qPrintable(QStringLiteral("frame at %1,%2").arg(frame.x()).arg(frame.y())));
    if (room.width() >= window.minimumWidth() && room.height() >= window.minimumHeight()) {
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("frame %1x%2 at %3,%4 on %5x%6")
                                                           .arg(frame.width()).arg(frame.height()).arg(frame.x())
                                                           .arg(frame.y()).arg(available.width()).arg(available.height())));
    }
}

void TestScreenFit::layoutOnScreen_data()
{
    QTest::addColumn<QSize>("screen"); // invalid: the real screen
    QTest::addColumn<bool>("english");
    QList<QSize> screens;
    if (onRealScreen())
        screens << QSize();
    else
        screens << QSize(1024, 768) << QSize(1366, 768) << QSize(1600, 1000);
    for (const QSize &screen : screens) {
        const QSize shown = screen.isValid() ? screen : QGuiApplication::primaryScreen()->size();
        const QString name = QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height());
        QTest::newRow(qPrintable(name + QStringLiteral(" French"))) << screen << false;
        QTest::newRow(qPrintable(name + QStringLiteral(" English"))) << screen << true;
    }
}

void TestScreenFit::layoutOnScreen()
{
    QFETCH(QSize, screen);
    QFETCH(bool, english);
    QTranslator translator;
    if (english) {
        QVERIFY(translator.load(QStringLiteral("brisanel_en"), QCoreApplication::applicationDirPath()));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }

    WindowFixture w;
    QVERIFY(openShown(w));
    MainWindow &window = *w.window;
    const QRect area = screen.isValid() ? QRect(QPoint(0, 0), screen) : window.screen()->availableGeometry();
    if (screen.isValid())
        fitWindowIntoArea(window, area);
    else
        fitWindowToScreen(window);
    settle();

    auto *map = window.findChild<QWidget *>(QStringLiteral("map"));
    auto *plan = window.findChild<QDockWidget *>(QStringLiteral("dockWFlightPlan"));
    auto *grid = window.findChild<QTableWidget *>(QStringLiteral("fltplnGrid"));
    QVERIFY(map && plan && grid);
    plan->raise();
    settle();
    const QString figures = QStringLiteral("window %1x%2, map %3x%4, plan %5x%6, grid %7 px for %8 px of columns")
                                .arg(window.width()).arg(window.height()).arg(map->width()).arg(map->height())
                                .arg(plan->width()).arg(plan->height()).arg(grid->width())
                                .arg(grid->horizontalHeader()->length());
    qInfo("%s", qPrintable(figures));

    // The window and its frame on the screen; the map and the docks inside the window.
    const QRect frame = window.frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("frame %1x%2 at %3,%4; %5")
                                                  .arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y()).arg(figures)));
    QVERIFY2(window.rect().contains(inWindow(map)), qPrintable(figures));
    QVERIFY2(mapKeepsItsShare(map->height(), window.height()), qPrintable(figures));
    const QString docks = dockFault(window);
    QVERIFY2(docks.isEmpty(), qPrintable(docks + QStringLiteral("; ") + figures));

    // Every plan column in view, with the plan's lengths around the bounds the grid's width
    // allows for: a vertical scroll bar, two-digit and three-digit row numbers.
    plan->raise();
    for (int rows : {0, 12, 40, 99, 100}) {
        fillGrid(grid, rows);
        settle();
        const QString fault = gridFault(grid);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1 rows: %2; %3").arg(rows).arg(fault, figures)));
        QVERIFY2(mapKeepsItsShare(map->height(), window.height()), qPrintable(figures));
    }
    fillGrid(grid, 0);
}

// The search stays beside the plan while both fit across the screen, and goes beside the map,
// leaving the window's width to the plan, from one pixel less.
void TestScreenFit::searchBesideMapWhenNarrow_data()
{
    QTest::addColumn<int>("lessWidth");
    QTest::addColumn<bool>("besideMap");
    QTest::newRow("room for both") << 0 << false;
    QTest::newRow("a pixel short") << 1 << true;
}

void TestScreenFit::searchBesideMapWhenNarrow()
{
    QFETCH(int, lessWidth);
    QFETCH(bool, besideMap);
    if (onRealScreen())
        QSKIP("areas of any width: offscreen");
    WindowFixture w;
    QVERIFY(openShown(w));
    MainWindow &window = *w.window;
    const QMargins frame = allowedFrame(window);
    const int needs = window.minimumSizeHint().width();
    const QRect area(0, 0, needs + frame.left() + frame.right() - lessWidth, 1600);
    fitWindowIntoArea(window, area);
    settle();
    auto *search = window.findChild<QDockWidget *>(QStringLiteral("dockWSearch"));
    auto *plan = window.findChild<QDockWidget *>(QStringLiteral("dockWFlightPlan"));
    QCOMPARE(window.dockWidgetArea(search), besideMap ? Qt::LeftDockWidgetArea : Qt::TopDockWidgetArea);
    QCOMPARE(window.dockWidgetArea(plan), Qt::TopDockWidgetArea);
    QVERIFY(window.width() <= area.width() - frame.left() - frame.right());
    plan->raise();
    settle();
    QVERIFY(window.rect().contains(inWindow(plan)));
    QVERIFY(window.rect().contains(inWindow(search)));
    fillGrid(window.findChild<QTableWidget *>(QStringLiteral("fltplnGrid")), 40);
    settle();
    const QString fault = gridFault(window.findChild<QTableWidget *>(QStringLiteral("fltplnGrid")));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// The docks give up their spare height only where the map would otherwise fall below its share:
// at the lowest window height that keeps the share the layout stays as the form draws it, and
// from one pixel less it is compact, the map keeping its share.
void TestScreenFit::docksCompactWhenShort_data()
{
    QTest::addColumn<int>("lessHeight");
    QTest::addColumn<bool>("compact");
    QTest::newRow("lowest height with the share") << 0 << false;
    QTest::newRow("a pixel less") << 1 << true;
}

void TestScreenFit::docksCompactWhenShort()
{
    QFETCH(int, lessHeight);
    QFETCH(bool, compact);
    if (onRealScreen())
        QSKIP("areas of any height: offscreen");
    int chrome = 0;
    {
        // What the window holds beside the map when tall enough for every dock to have its size.
        WindowFixture tall;
        QVERIFY(openShown(tall));
        fitWindowIntoArea(*tall.window, QRect(0, 0, 3000, 3000));
        settle();
        chrome = tall.window->height() - tall.window->findChild<QWidget *>(QStringLiteral("map"))->height();
    }
    // The lowest height whose map, that much shorter, keeps its share.
    int lowest = chrome;
    while (!mapKeepsItsShare(lowest - chrome, lowest))
        ++lowest;
    QVERIFY(mapKeepsItsShare(lowest - chrome, lowest) && !mapKeepsItsShare(lowest - 1 - chrome, lowest - 1));

    WindowFixture w;
    QVERIFY(openShown(w));
    MainWindow &window = *w.window;
    const QMargins frame = allowedFrame(window);
    const int height = lowest - lessHeight;
    fitWindowIntoArea(window, QRect(0, 0, 3000, height + frame.top() + frame.bottom()));
    settle();
    QCOMPARE(window.height(), height);
    auto *map = window.findChild<QWidget *>(QStringLiteral("map"));
    auto *plan = window.findChild<QDockWidget *>(QStringLiteral("dockWFlightPlan"));
    const QString figures = QStringLiteral("window %1, map %2, beside it %3").arg(window.height()).arg(map->height()).arg(chrome);
    QVERIFY2(mapKeepsItsShare(map->height(), window.height()), qPrintable(figures));
    QCOMPARE(window.findChild<QToolBar *>(QStringLiteral("toolBar"))->isVisible(), !compact);
    QCOMPARE(plan->titleBarWidget() != nullptr, compact);
    if (!compact)
        QCOMPARE(map->height(), height - chrome);
    // What the docks hold stays whole.
    const QString docks = dockFault(window);
    QVERIFY2(docks.isEmpty(), qPrintable(docks));
}

void TestScreenFit::textsShowWhole_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("French") << false;
    QTest::newRow("English") << true;
}

void TestScreenFit::textsShowWhole()
{
    QFETCH(bool, english);
    QTranslator translator;
    if (english) {
        QVERIFY(translator.load(QStringLiteral("brisanel_en"), QCoreApplication::applicationDirPath()));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }

    WindowFixture w;
    QVERIFY(openHidden(w));
    {
        // As the program starts on a 1600x1000 screen.
        MainWindow &window = *w.window;
        QVERIFY(showAndSettle(&window));
        fitWindowIntoArea(window, QRect(0, 0, 1600, 1000));
        QTest::qWait(0);
        QVERIFY(window.height() < 1000);

        // Every dock in turn, the tabbed ones raised.
        for (const char *name : {"dockWSearch", "dockWFlightPlan", "dockWSid", "dockWStar", "dockWAircraft", "dockWDebug"}) {
            auto *dock = window.findChild<QDockWidget *>(QLatin1String(name));
            QVERIFY2(dock, name);
            dock->raise();
            QTest::qWait(0);
            const QStringList cut = cutTexts(dock);
            QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), cut.join(QStringLiteral("; ")))));
        }

        // Plan grid: a column is widened only where its label would be cut (the plan's lengths:
        // layoutOnScreen).
        auto *grid = window.findChild<QTableWidget *>(QStringLiteral("fltplnGrid"));
        window.findChild<QDockWidget *>(QStringLiteral("dockWFlightPlan"))->raise();
        const int specified[] = {20, 60, 120, 80, 45, 40, 60, 50, 50, 60};
        QHeaderView *header = grid->horizontalHeader();
        for (int c = 0; c < 10; ++c) {
            const QString label = grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString();
            const int need = header->sectionSizeHint(c);
            QVERIFY2(grid->columnWidth(c) >= need, qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3").arg(label).arg(need).arg(grid->columnWidth(c))));
            if (need <= specified[c])
                QCOMPARE(grid->columnWidth(c), specified[c]);
        }
        fillGrid(grid, 12);
        settle();
        const QString fault = gridFault(grid);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        fillGrid(grid, 0);

        // Search tree: a runway end's icon, two indentation steps in, stays inside the first
        // column, and the five columns fit the fixed-width dock even beside a vertical scroll bar.
        auto *found = window.findChild<QTreeWidget *>(QStringLiteral("treeWFound"));
        window.findChild<QDockWidget *>(QStringLiteral("dockWSearch"))->raise();
        auto *airport = new QTreeWidgetItem(found, QStringList() << QString() << QStringLiteral("LFPO"));
        airport->setIcon(0, QIcon(QStringLiteral(":/icon/images/Img08.bmp")));
        auto *runwayEnd = new QTreeWidgetItem(airport, QStringList() << QString() << QStringLiteral("06"));
        runwayEnd->setIcon(0, QIcon(QStringLiteral(":/icon/images/Img10.bmp")));
        found->expandAll();
        QTest::qWait(0);
        const QModelIndex endIndex = found->model()->index(0, 0, found->model()->index(0, 0));
        QStyleOptionViewItem option;
        option.initFrom(found);
        const int side = found->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, found);
        option.decorationSize = QSize(side, side);
        const int iconCell = found->itemDelegate()->sizeHint(option, endIndex).width();
        QVERIFY2(found->visualRect(endIndex).width() >= iconCell,
                 qPrintable(QStringLiteral("runway end icon needs %1 px, has %2").arg(iconCell).arg(found->visualRect(endIndex).width())));
        const int foundSpecified[] = {40, 60, 30, 130, 60};
        // The last column stretches over what is left of the view.
        int total = foundSpecified[4];
        QVERIFY(found->columnWidth(4) >= foundSpecified[4]);
        for (int c = 0; c < 4; ++c) {
            total += found->columnWidth(c);
            if (c > 0)
                QCOMPARE(found->columnWidth(c), foundSpecified[c]);
        }
        const int scrollBar = found->verticalScrollBar()->isVisible()
                                  ? 0 : found->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, found);
        QVERIFY2(total <= found->viewport()->width() - scrollBar,
                 qPrintable(QStringLiteral("columns %1 px, view %2 px").arg(total).arg(found->viewport()->width() - scrollBar)));
        found->clear();

        // The editors and the position dialog, as the map opens them.
        CDialogWpt waypoint(48.5 * 3600, 2.5 * 3600, &window);
        CDialogNav navaid(48.5 * 3600, 2.5 * 3600, &window);
        CDialogLatLon position(&window);
        for (QDialog *dialog : {static_cast<QDialog *>(&waypoint), static_cast<QDialog *>(&navaid),
                                static_cast<QDialog *>(&position)}) {
            QVERIFY(showAndSettle(dialog));
            const QStringList cut = cutTexts(dialog);
            QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(dialog->objectName(), cut.join(QStringLiteral("; ")))));
            dialog->hide();
        }
    }
}

int main(int argc, char **argv)
{
    // The font set and the screen are chosen before the application starts: fontconfig reads its
    // file once, and the application connects to its display once.
    FontSet fonts;
    const QByteArray set = qgetenv("BRISANEL_FONT_SET");
    if (!set.isEmpty() && !fonts.apply(QString::fromUtf8(set))) {
        fprintf(stderr, "font set %s: %s\n", set.constData(), qPrintable(fonts.error()));
        return 1;
    }
    VirtualScreen screen;
    const QByteArray screenSize = qgetenv("BRISANEL_X_SCREEN");
    if (!screenSize.isEmpty()) {
        const QSize size = VirtualScreen::parseSize(screenSize);
        if (!size.isValid() || !screen.start(size)) {
            fprintf(stderr, "X screen %s: %s\n", screenSize.constData(),
                    size.isValid() ? qPrintable(screen.error()) : "not a size such as 1366x768");
            return 1;
        }
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestScreenFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
