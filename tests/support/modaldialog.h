#ifndef MODALDIALOG_H
#define MODALDIALOG_H

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <functional>

// Answers the modal dialogs that code under test opens with exec() or the
// static QMessageBox / QInputDialog / QFileDialog functions, so that a
// headless test does not block, and fails the test on every dialog it did
// not expect.
//
// Every test program watches for modal widgets from the moment its
// QApplication exists (watchstart.cpp is linked into each one). Queue one
// answer per expected dialog, in order, before the call that opens them.
// Each answer names the dialog it is for: its whole window title, a piece of
// its text (a message box's informative text and an input dialog's label
// count too), or the class name of one of the program's own dialogs:
//
//   ModalDialogHelper dialogs;
//   dialogs.answerMessageBox(QMessageBox::Yes, QStringLiteral("Supprimer ?"));
//   dialogs.answerInputText(QStringLiteral("LFPG"), QStringLiteral("Nom du SID"));
//   dialogs.answerWith([](QWidget *w) { ... }, QStringLiteral("CDialogNav"));
//   window.doSomething();
//   QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("Supprimer ?"));
//
// The running test fails at once, with the dialog's class, title and text,
// and the dialog is closed (rejected) so that the test goes on:
//   - when a modal dialog or a popup menu opens and no answer is queued
//     (whether or not a helper exists);
//   - when the next answer names another dialog or is of another kind (the
//     answer then stays queued for its own dialog);
//   - when the answer cannot be applied (no such button, item not offered);
//   - when a dialog is still open three seconds after its answer ran.
// When a helper is destroyed with answers left (no such dialog came), the
// test fails too, unless it had already failed. The most recently made
// helper that still exists receives the dialogs. File dialogs must be Qt's
// own widget dialogs, which they are on the offscreen and xcb platforms
// without a platform theme.
//
// Converting a call written before answers named their dialog: add, as the
// last argument, the dialog's whole title or a piece of its text (what the
// test compares in seen() afterwards is usually the right one), and delete
// calls of arm(): watching is always on.
//   answerMessageBox(QMessageBox::Ok)
//     -> answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré"))
//   answerInputText(QStringLiteral("D1")) -> answerInputText(QStringLiteral("D1"), QStringLiteral("Nom du SID"))
//   answerFileDialog(path)  -> answerFileDialog(path, QStringLiteral("Ouvrir un plan de vol existant"))
//   answerReject()          -> answerReject(QStringLiteral("Ouvrir un plan de vol existant"))
//   answerWith(fn)          -> answerWith(fn, QStringLiteral("CDialogNav"))
// Take words only the expected dialog shows: a name that an error box would
// fit too lets that box stand in for the expected one.
class ModalDialogHelper : public QObject
{
    Q_OBJECT
public:
    struct Seen
    {
        QString className; // e.g. "QMessageBox", "QInputDialog", "QFileDialog"
        QString title;     // window title
        QString text;      // QMessageBox::text(), QInputDialog::labelText(), else empty
        bool expected;     // the next answer named it, was of its kind and could be applied
    };

    explicit ModalDialogHelper(QObject *parent = nullptr);
    ~ModalDialogHelper() override;

    // Click the message box's standard button.
    void answerMessageBox(QMessageBox::StandardButton button, const QString &dialog);
    // Type text into a QInputDialog (getText) and accept it.
    void answerInputText(const QString &text, const QString &dialog);
    // Choose an item of a QInputDialog (getItem) and accept it.
    void answerInputItem(const QString &item, const QString &dialog);
    // Enter a number into a QInputDialog (getInt) and accept it.
    void answerInputInt(int value, const QString &dialog);
    // Select a file or folder in a QFileDialog (open, save or directory) and
    // accept it. A relative path is taken in the dialog's current folder.
    void answerFileDialog(const QString &path, const QString &dialog);
    // Cancel the dialog, whatever its kind.
    void answerReject(const QString &dialog);
    // Handle the dialog, whatever its kind, with fn (e.g. fill one of the
    // program's own dialogs and accept it). fn should close the dialog.
    void answerWith(const std::function<void(QWidget *)> &fn, const QString &dialog);

    int seenCount() const { return m_seen.size(); }
    const QList<Seen> &seen() const { return m_seen; }
    int pendingCount() const { return m_answers.size(); }
    // Every failure this helper reported, in order; empty when all went well.
    const QStringList &problems() const { return m_problems; }

    // Starts the process-wide watch; called once when the application is made.
    static void watchAllDialogs();

private:
    friend class DialogWatch;
    enum class AnswerKind { MessageBox, InputText, InputItem, InputInt, File, Reject, Custom };
    struct Answer
    {
        AnswerKind kind = AnswerKind::Reject;
        QString dialog; // what names the dialog
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QString text;
        int number = 0;
        std::function<void(QWidget *)> fn;
    };

    void enqueue(const Answer &answer);
    // The action that answers w, or an empty one with *problem set.
    std::function<void()> take(QWidget *w, const Seen &seen, QString *problem);
    static std::function<void()> actionFor(const Answer &answer, QWidget *w);
    static bool names(QWidget *w, const QString &dialog);
    static bool fitsKind(const Answer &answer, QWidget *w);
    static QString kindName(AnswerKind kind);

    QList<Answer> m_answers;
    QList<Seen> m_seen;
    QStringList m_problems;
};

#endif
