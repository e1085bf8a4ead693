// The window on this platform's screens: the first window fits the screen.
#include <QtTest>
#include <QMargins>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>

#include "brisanelstartup.h"
#include "mainwindow.h"
#include "modaldialog.h"
#include "simtree.h"
#include "windowfixture.h"

namespace {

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
    void init();
    void cleanup();

    void fittedGeometry_data();
    void fittedGeometry();
    void firstWindowWithinScreen();

private:
    WindowTestState m_state;
};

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
    QTemporaryDir work;
    SimTree::Options options;
    options.settingsContents = QStringLiteral("[directory]\ndirWork=%1\n").arg(work.path());
    SimTree tree(options);
    QVERIFY(tree.isValid());
    QVERIFY(QDir::setCurrent(tree.workingDir()));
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

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
