#ifndef WINDOWFIXTURE_H
#define WINDOWFIXTURE_H

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "modaldialog.h"
#include "simtree.h"

class MainWindow;
class QWebView;

// The main window on a throw-away simulator tree, for every window test:
//
//   WindowFixture w;
//   QVERIFY(w.makeTree(options));   // optional: open() makes a plain one
//   w.dialogs.answerFileDialog(...); // dialogs the start-up will open
//   QVERIFY(w.open());
//   ... w.window, w.dialogs, w.tree() ...
//
// The fixture's helper answers the window's dialogs from before the window
// is made (a local ModalDialogHelper made later takes over while it lives).
// The page's console messages are collected from the start; close(), which
// the destructor calls, fails the test on any that takePageErrors() did not
// take, then destroys the window (which saves the settings file in the
// current folder). Only then does the destructor move back to the folder the
// test started in and remove every database connection, so that nothing
// the window writes lands in the build folder and no connection outlives
// its tree.
//
// A test written for the older per-case reset drops its WindowTestState
// member and the init()/cleanup() lines that called it, and makes a
// WindowFixture (or a PlanWindow, which is one) in place of its own
// QTemporaryDir work folder, SimTree, ModalDialogHelper and MainWindow.
class WindowFixture
{
public:
    struct Options
    {
        // The program's current folder; empty: tree().workingDir(). A given
        // folder needs no tree (none is made).
        QString startDir;
        // HTML put in place of the map page once that has loaded (open()
        // fails on errors the map page itself reported); empty keeps the map.
        QString stubPage;
        QSize size; // shown at this size when valid
        bool show = true;
    };

    WindowFixture();
    virtual ~WindowFixture();
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    // Makes the simulator tree. When options.settingsContents is null the
    // settings file names the fixture's work folder: workSettings().
    bool makeTree(SimTree::Options options = SimTree::Options());
    // Moves into the start folder, makes the window and waits for its page.
    // False, with a qWarning saying why, when a step fails.
    bool open(const Options &options);
    bool open();
    // Checks the page errors, then destroys the window; the tree stays.
    void close();

    // "[directory]\ndirWork=<workPath()>\n" followed by more.
    QString workSettings(const QString &more = QString()) const;
    QString workPath() const { return m_work.path(); }
    const SimTree &tree() const { return *m_tree; }
    bool hasTree() const { return bool(m_tree); }
    QWebView *view() const;
    // The page's console messages since the last take, and forgets them.
    QStringList takePageErrors();

    ModalDialogHelper dialogs;
    std::unique_ptr<MainWindow> window;

private:
    QString m_startDir;
    QTemporaryDir m_work;
    std::unique_ptr<SimTree> m_tree;
    QStringList m_pageErrors;
    int m_loads = 0;
};

#endif // WINDOWFIXTURE_H
