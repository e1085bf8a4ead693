// The window and its texts on this platform's screens and fonts: the first window fits the
// screen, and every label, button, header and icon shows whole in both languages.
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
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>

#include "brisanelstartup.h"
#include "cdialoglatlon.h"
#include "cdialognav.h"
#include "cdialogwpt.h"
#include "mainwindow.h"
#include "modaldialog.h"
#include "simtree.h"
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

// A simulator tree with a work directory, so that the window starts without a dialog.
SimTree::Options withWorkDirectory(const QTemporaryDir &work)
{
    SimTree::Options options;
    options.settingsContents = QStringLiteral("[directory]\ndirWork=%1\n").arg(work.path());
    return options;
}

struct WindowTree
{
    QTemporaryDir work;
    SimTree tree{withWorkDirectory(work)};
    bool enter() { return tree.isValid() && QDir::setCurrent(tree.workingDir()); }
};

bool showAndSettle(QWidget *w)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    QTest::qWait(0);
    return true;
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void fittedGeometry_data();
    void fittedGeometry();
    void firstWindowWithinScreen();
    void textsShowWhole_data();
    void textsShowWhole();

private:
    QFont m_startFont;
    WindowTestState m_state;
};

void TestScreenFit::initTestCase()
{
    m_startFont = QApplication::font();
    QApplication::setFont(desktopFont());
}

void TestScreenFit::cleanupTestCase()
{
    QApplication::setFont(m_startFont);
}

void TestScreenFit::init()
{
    m_state.save();
}

void TestScreenFit::cleanup()
{
    m_state.restore();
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

void TestScreenFit::firstWindowWithinScreen()
{
    WindowTree tree;
    QVERIFY(tree.enter());
    ModalDialogHelper dialogs;
    dialogs.arm();
    MainWindow window;
    QCOMPARE(window.size(), QSize(1130, 1035)); // the form's, kept for whoever builds the window

    // The offscreen screen (800x600) is below the window's minimum with a title bar: the window
    // takes its minimum size at the top left of the screen.
    const QRect available = window.screen()->availableGeometry();
    QVERIFY(available.height() < 1035);
    QVERIFY(showAndSettle(&window));
    fitWindowToScreen(window);
    QTest::qWait(0);
    QCOMPARE(window.width(), qMin(1130, qMax(800, available.width())));
    QCOMPARE(window.height(), qMax(600, qMin(1035, available.height() - window.style()->pixelMetric(QStyle::PM_TitleBarHeight))));
    const QRect frame = window.frameGeometry();
    QVERIFY2(available.contains(frame.topLeft()),
             qPrintable(QStringLiteral("frame at %1,%2").arg(frame.x()).arg(frame.y())));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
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

    WindowTree tree;
    QVERIFY(tree.enter());
    ModalDialogHelper dialogs;
    dialogs.arm();
    {
        // As the program starts on a 1600x1000 screen.
        MainWindow window;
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

        // Plan grid: a column is widened only where its label would be cut, and with a dozen rows
        // every column stays in view, within the window.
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
        grid->setRowCount(12);
        QTest::qWait(0);
        QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
        QVERIFY(window.rect().contains(QRect(grid->mapTo(&window, QPoint(0, 0)), grid->size())));
        grid->setRowCount(0);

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
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
