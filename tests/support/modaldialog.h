#ifndef MODALDIALOG_H
#define MODALDIALOG_H

#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers the modal dialogs that code under test opens with exec() or the
// static QMessageBox / QInputDialog / QFileDialog functions, so that a
// headless test does not block.
//
// Queue one answer per expected dialog, in order, before the call that opens
// them; a timer then finds QApplication::activeModalWidget(), records its
// class, window title and text, and applies the next answer:
//
//   ModalDialogHelper dialogs;
//   dialogs.answerMessageBox(QMessageBox::Yes);       // first dialog
//   dialogs.answerInputText(QStringLiteral("LFPG"));  // then this one
//   window.doSomething();
//   QCOMPARE(dialogs.seenCount(), 2);
//   QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("Supprimer ?"));
//   QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
//
// A modal dialog that shows up with no answer left, or whose kind does not
// fit the next answer, is rejected (so the test goes on), recorded in seen()
// and reported in problems(); so is a dialog still open three seconds after
// its answer ran (it is then rejected). File dialogs must be Qt's own widget
// dialogs, which they are on the offscreen and xcb platforms without a
// platform theme.
// The helper stops watching when it is destroyed.
class ModalDialogHelper : public QObject
{
    Q_OBJECT
public:
    struct Seen
    {
        QString className; // e.g. "QMessageBox", "QInputDialog", "QFileDialog"
        QString title;     // window title
        QString text;      // QMessageBox::text(), QInputDialog::labelText(), else empty
        bool expected;     // an answer of the right kind was waiting for it
    };

    explicit ModalDialogHelper(QObject *parent = nullptr);
    ~ModalDialogHelper() override;

    // Click the message box's standard button (a problem if it has none such).
    void answerMessageBox(QMessageBox::StandardButton button);
    // Type text into a QInputDialog (getText) and accept it.
    void answerInputText(const QString &text);
    // Choose an item of a QInputDialog (getItem) and accept it.
    void answerInputItem(const QString &item);
    // Enter a number into a QInputDialog (getInt) and accept it.
    void answerInputInt(int value);
    // Select a file or folder in a QFileDialog (open, save or directory) and
    // accept it. A relative path is taken in the dialog's current folder.
    void answerFileDialog(const QString &path);
    // Cancel whatever dialog comes next.
    void answerReject();
    // Handle the next modal widget, whatever it is, with fn (e.g. fill one of
    // the program's own dialogs and accept it). fn should close the dialog.
    void answerWith(const std::function<void(QWidget *)> &fn);

    int seenCount() const { return m_seen.size(); }
    const QList<Seen> &seen() const { return m_seen; }
    int pendingCount() const { return m_answers.size(); }
    // Unexpected or mismatched dialogs, missing buttons; empty when all went well.
    const QStringList &problems() const { return m_problems; }

    // Keeps watching for dialogs even with no answer queued, rejecting and
    // reporting any that appear (on by default once an answer is queued).
    void arm();

private:
    enum class AnswerKind { MessageBox, InputText, InputItem, InputInt, File, Reject, Custom };
    struct Answer
    {
        AnswerKind kind = AnswerKind::Reject;
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QString text;
        int number = 0;
        std::function<void(QWidget *)> fn;
    };

    void enqueue(const Answer &answer);
    void poll();
    std::function<void()> actionFor(const Answer &answer, QWidget *w);
    static void closeWidget(QWidget *w);

    QTimer m_timer;
    QList<Answer> m_answers;
    QList<Seen> m_seen;
    QStringList m_problems;
    // Answered dialogs that are still open, oldest first: one answering a
    // dialog may open another above it (an overwrite question, say), and the
    // one below must not count as new when it is active again meanwhile.
    struct Handled
    {
        QPointer<QWidget> widget;
        QElapsedTimer clock; // since it last became the active one
    };
    QList<Handled> m_handled;
    QPointer<QWidget> m_lastActive;
    static constexpr qint64 stillOpenLimitMs = 3000;
};

#endif
