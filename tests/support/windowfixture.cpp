/*
 * Runs one main window from start-up to teardown inside a temporary tree. open() makes a tree if
 * one is needed, moves into the start folder, creates the window and waits on m_loads, the count
 * of finished page loads. Console messages gather in m_pageErrors meanwhile, and close() turns
 * those not taken into a test failure. The destructor then undoes the rest in order: current
 * folder, database connections, tree.
 */
#include "windowfixture.h"

#include <QDebug>
#include <QDir>
#include <QSqlDatabase>
#include <QWebPage>
#include <QWebView>
#include <QtTest>

#include "mainwindow.h"

namespace {
constexpr int pageLoadLimitMs = 20000;
}

WindowFixture::WindowFixture()
    : m_startDir(QDir::currentPath())
{
}

WindowFixture::~WindowFixture()
{
    close();
    // The tree goes last because the steps before it let go of it: the current folder is inside it
    // by default, and open database connections hold its files.
    QDir::setCurrent(m_startDir);
    // Each test's databases live in its own temporary tree.
    for (const QString &name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
    m_tree.reset();
}

QString WindowFixture::workSettings(const QString &more) const
{
    // The extra text is joined after arg() has run, so a percent sign in it is not taken for a
    // placeholder.
    return QStringLiteral("[directory]\ndirWork=%1\n").arg(m_work.path()) + more;
}

bool WindowFixture::makeTree(SimTree::Options options)
{
    // Null means not set. An empty but non-null text is kept, and the settings then name no work
    // folder.
    if (options.settingsContents.isNull())
        options.settingsContents = workSettings();
    m_tree.reset(new SimTree(options));
    if (!m_work.isValid() || !m_tree->isValid()) {
        qWarning() << Q_FUNC_INFO << "no simulator tree";
        return false;
    }
    return true;
}

QWebView *WindowFixture::view() const
{
    return window ? window->findChild<QWebView *>(QStringLiteral("map")) : nullptr;
}

QStringList WindowFixture::takePageErrors()
{
    const QStringList errors = m_pageErrors;
    m_pageErrors.clear();
    return errors;
}

bool WindowFixture::open()
{
    return open(Options());
}

bool WindowFixture::open(const Options &options)
{
    if (options.startDir.isEmpty() && !m_tree && !makeTree())
        return false;
    const QString startDir = options.startDir.isEmpty() ? m_tree->workingDir() : options.startDir;
    if (!QDir::setCurrent(startDir)) {
        qWarning() << Q_FUNC_INFO << "cannot move into" << startDir;
        return false;
    }
    window.reset(new MainWindow);
    QWebView *map = view();
    m_loads = 0;
    // With the window as context object, both connections end when it is destroyed.
    QObject::connect(map, &QWebView::loadFinished, window.get(), [this] { ++m_loads; });
    QObject::connect(map->page(), &QWebPage::consoleMessageReceived, window.get(),
                     [this](QWebPage::MessageSource, QWebPage::MessageLevel, const QString &message, int line,
                            const QString &source) {
                         m_pageErrors << QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message);
                     });
    if (options.size.isValid())
        window->resize(options.size);
    if (options.show)
        window->show();
    auto waitForLoads = [this](int count) {
        return QTest::qWaitFor([this, count] { return m_loads >= count; }, pageLoadLimitMs);
    };
    if (!waitForLoads(1)) {
        qWarning() << Q_FUNC_INFO << "the map page did not load";
        return false;
    }
    if (options.stubPage.isEmpty())
        return true;

    const QStringList mapErrors = takePageErrors();
    if (!mapErrors.isEmpty()) {
        qWarning() << Q_FUNC_INFO << "the map page reported" << mapErrors;
        return false;
    }
    map->setHtml(options.stubPage);
    if (!waitForLoads(2)) {
        qWarning() << Q_FUNC_INFO << "the stand-in page did not load";
        return false;
    }
    // The window's load-time scripts call page functions a stand-in has no
    // need to define.
    takePageErrors();
    return true;
}

void WindowFixture::close()
{
    if (!window)
        return;
    const QStringList errors = takePageErrors();
    // The shutdown's own reads of the page are no test's business.
    QObject::disconnect(view()->page(), &QWebPage::consoleMessageReceived, window.get(), nullptr);
    window.reset();
    // Outside a running test function there is nothing to fail, and the messages are dropped.
    if (!errors.isEmpty() && QTest::currentTestFunction())
        QTest::qFail(qPrintable(QStringLiteral("page errors:\n") + errors.join(QLatin1Char('\n'))), __FILE__, __LINE__);
}
