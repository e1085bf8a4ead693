#include "modaldialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

// Fails the running test; outside a test function there is nothing to fail,
// so the message goes to the log.
void failTest(const QString &message)
{
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(message), nullptr, 0);
    else
        qCritical().noquote() << message;
}

QString describe(const ModalDialogHelper::Seen &s)
{
    QString d = QStringLiteral("%1 \"%2\"").arg(s.className, s.title);
    if (!s.text.isEmpty())
        d += QStringLiteral(": ") + s.text;
    return d;
}

void closeWidget(QWidget *w)
{
    if (auto *d = qobject_cast<QDialog *>(w))
        d->reject();
    else
        w->close();
}

} // namespace

// One per test program: polls for the active modal widget and hands each new
// one to the most recent helper, so that no dialog goes unanswered (which
// would block the test) or unnoticed.
class DialogWatch : public QObject
{
public:
    static DialogWatch *instance;
    QList<ModalDialogHelper *> helpers; // oldest first

    explicit DialogWatch(QObject *parent)
        : QObject(parent)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &DialogWatch::poll);
        m_timer.start();
    }

    void report(ModalDialogHelper *helper, const QString &problem)
    {
        if (helper)
            helper->m_problems << problem;
        failTest(problem);
    }

private:
    void poll();

    QTimer m_timer;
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

DialogWatch *DialogWatch::instance = nullptr;

void DialogWatch::poll()
{
    ModalDialogHelper *helper = helpers.isEmpty() ? nullptr : helpers.last();
    // A menu's exec() would block the test as a dialog does.
    if (QWidget *popup = QApplication::activePopupWidget()) {
        QStringList entries;
        for (QAction *action : popup->actions())
            entries << action->text();
        report(helper, QStringLiteral("unexpected popup %1: %2")
                           .arg(QString::fromLatin1(popup->metaObject()->className()),
                                entries.join(QStringLiteral(", "))));
        popup->close();
    }

    for (int i = m_handled.size() - 1; i >= 0; --i) {
        if (!m_handled.at(i).widget || !m_handled.at(i).widget->isVisible())
            m_handled.removeAt(i);
    }
    QWidget *w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) {
        m_lastActive = nullptr;
        return;
    }
    const bool becameActive = w != m_lastActive;
    m_lastActive = w;
    // A dialog being answered stays on the modal stack until the queued
    // answer has run; do not answer it twice.
    for (Handled &h : m_handled) {
        if (h.widget != w)
            continue;
        if (becameActive)
            h.clock.restart();
        // An answer that did not close its dialog would block the test.
        if (h.clock.elapsed() > stillOpenLimitMs) {
            report(helper, QStringLiteral("%1 \"%2\" still open after its answer")
                               .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle()));
            h.clock.restart();
            closeWidget(w);
        }
        return;
    }
    Handled handled;
    handled.widget = w;
    handled.clock.start();
    m_handled.append(handled);

    ModalDialogHelper::Seen s;
    s.className = QString::fromLatin1(w->metaObject()->className());
    s.title = w->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(w))
        s.text = box->text();
    else if (auto *input = qobject_cast<QInputDialog *>(w))
        s.text = input->labelText();

    QString problem;
    std::function<void()> action;
    if (helper)
        action = helper->take(w, s, &problem);
    else
        problem = QStringLiteral("unexpected %1 (no answer queued)").arg(describe(s));
    s.expected = bool(action);
    if (helper)
        helper->m_seen.append(s);
    if (!action) {
        report(helper, problem);
        action = [w] { closeWidget(w); };
    }

    // Run the answer from the event loop, not from this timer slot: an answer
    // may open a further dialog (an overwrite question, say), and this timer
    // does not fire again until its slot has returned. A custom answer may
    // use the test's locals, so it dies with its helper.
    QPointer<QWidget> guard(w);
    QObject *context = helper ? static_cast<QObject *>(helper) : this;
    QTimer::singleShot(0, context, [guard, action] {
        if (guard)
            action();
    });
}

void ModalDialogHelper::watchAllDialogs()
{
    if (DialogWatch::instance || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    DialogWatch::instance = new DialogWatch(QCoreApplication::instance());
}

ModalDialogHelper::ModalDialogHelper(QObject *parent)
    : QObject(parent)
{
    watchAllDialogs();
    if (DialogWatch::instance)
        DialogWatch::instance->helpers.append(this);
}

ModalDialogHelper::~ModalDialogHelper()
{
    if (DialogWatch::instance)
        DialogWatch::instance->helpers.removeAll(this);
    if (m_answers.isEmpty() || QTest::currentTestFailed())
        return;
    QStringList names;
    for (const Answer &a : qAsConst(m_answers))
        names << QLatin1Char('"') + a.dialog + QLatin1Char('"');
    failTest(QStringLiteral("no dialog came for the answers to %1").arg(names.join(QStringLiteral(", "))));
}

void ModalDialogHelper::enqueue(const Answer &answer)
{
    if (answer.dialog.isEmpty()) {
        m_problems << QStringLiteral("an answer without the name of its dialog");
        failTest(m_problems.last());
        return;
    }
    m_answers.append(answer);
}

void ModalDialogHelper::answerMessageBox(QMessageBox::StandardButton button, const QString &dialog)
{
    Answer a;
    a.kind = AnswerKind::MessageBox;
    a.dialog = dialog;
    a.button = button;
    enqueue(a);
}

void ModalDialogHelper::answerInputText(const QString &text, const QString &dialog)
{
    Answer a;
    a.kind = AnswerKind::InputText;
    a.dialog = dialog;
    a.text = text;
    enqueue(a);
}

void ModalDialogHelper::answerInputItem(const QString &item, const QString &dialog)
{
    Answer a;
    a.kind = AnswerKind::InputItem;
    a.dialog = dialog;
    a.text = item;
    enqueue(a);
}

void ModalDialogHelper::answerInputInt(int value, const QString &dialog)
{
    Answer a;
    a.kind = AnswerKind::InputInt;
    a.dialog = dialog;
    a.number = value;
    enqueue(a);
}

void ModalDialogHelper::answerFileDialog(const QString &path, const QString &dialog)
{
    Answer a;
    a.kind = AnswerKind::File;
    a.dialog = dialog;
    a.text = path;
    enqueue(a);
}

void ModalDialogHelper::answerReject(const QString &dialog)
{
    Answer a;
    a.kind = AnswerKind::Reject;
    a.dialog = dialog;
    enqueue(a);
}

void ModalDialogHelper::answerWith(const std::function<void(QWidget *)> &fn, const QString &dialog)
{
    Answer a;
    a.kind = AnswerKind::Custom;
    a.dialog = dialog;
    a.fn = fn;
    enqueue(a);
}

bool ModalDialogHelper::names(QWidget *w, const QString &dialog)
{
    if (w->windowTitle() == dialog || dialog == QLatin1String(w->metaObject()->className()))
        return true;
    if (auto *box = qobject_cast<QMessageBox *>(w))
        return box->text().contains(dialog) || box->informativeText().contains(dialog);
    if (auto *input = qobject_cast<QInputDialog *>(w))
        return input->labelText().contains(dialog);
    return false;
}

bool ModalDialogHelper::fitsKind(const Answer &answer, QWidget *w)
{
    switch (answer.kind) {
    case AnswerKind::MessageBox:
        return qobject_cast<QMessageBox *>(w);
    case AnswerKind::InputText:
    case AnswerKind::InputItem:
    case AnswerKind::InputInt:
        return qobject_cast<QInputDialog *>(w);
    case AnswerKind::File:
        return qobject_cast<QFileDialog *>(w);
    case AnswerKind::Reject:
    case AnswerKind::Custom:
        return true;
    }
    return false;
}

QString ModalDialogHelper::kindName(AnswerKind kind)
{
    switch (kind) {
    case AnswerKind::MessageBox: return QStringLiteral("a button");
    case AnswerKind::InputText: return QStringLiteral("a text");
    case AnswerKind::InputItem: return QStringLiteral("an item");
    case AnswerKind::InputInt: return QStringLiteral("a number");
    case AnswerKind::File: return QStringLiteral("a file");
    case AnswerKind::Reject: return QStringLiteral("a cancel");
    case AnswerKind::Custom: return QStringLiteral("a custom answer");
    }
    return QString();
}

std::function<void()> ModalDialogHelper::take(QWidget *w, const Seen &seen, QString *problem)
{
    if (m_answers.isEmpty()) {
        *problem = QStringLiteral("unexpected %1 (no answer left)").arg(describe(seen));
        return {};
    }
    const Answer &next = m_answers.first();
    if (!names(w, next.dialog) || !fitsKind(next, w)) {
        *problem = QStringLiteral("unexpected %1 (the next answer is %2 for \"%3\")")
                       .arg(describe(seen), kindName(next.kind), next.dialog);
        return {};
    }
    const Answer answer = m_answers.takeFirst();
    std::function<void()> action = actionFor(answer, w);
    if (!action)
        *problem = QStringLiteral("could not answer %1 (button, item or mode missing)").arg(describe(seen));
    return action;
}

std::function<void()> ModalDialogHelper::actionFor(const Answer &answer, QWidget *w)
{
    switch (answer.kind) {
    case AnswerKind::MessageBox: {
        auto *box = qobject_cast<QMessageBox *>(w);
        QAbstractButton *b = box ? box->button(answer.button) : nullptr;
        if (!b)
            return {};
        return [b] { b->click(); };
    }
    case AnswerKind::InputText:
    case AnswerKind::InputItem: {
        auto *input = qobject_cast<QInputDialog *>(w);
        if (!input)
            return {};
        if (answer.kind == AnswerKind::InputItem && !input->comboBoxItems().contains(answer.text))
            return {};
        const QString text = answer.text;
        return [input, text] {
            input->setTextValue(text);
            input->accept();
        };
    }
    case AnswerKind::InputInt: {
        auto *input = qobject_cast<QInputDialog *>(w);
        if (!input || input->inputMode() != QInputDialog::IntInput)
            return {};
        const int value = answer.number;
        return [input, value] {
            input->setIntValue(value);
            input->accept();
        };
    }
    case AnswerKind::File: {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog)
            return {};
        const QString path = QDir::isAbsolutePath(answer.text)
            ? answer.text
            : dialog->directory().absoluteFilePath(answer.text);
        return [dialog, path] {
            // Type the full path as a user would: selectFile() leaves the
            // name field alone while it has the focus.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name) {
                qWarning() << Q_FUNC_INFO << "file dialog without a name field";
                static_cast<QDialog *>(dialog)->reject();
                return;
            }
            // A selected entry in the file list would win over the typed name.
            for (const char *viewName : {"listView", "treeView"}) {
                auto *view = dialog->findChild<QAbstractItemView *>(QLatin1String(viewName));
                if (view && view->selectionModel())
                    view->selectionModel()->clearSelection();
            }
            name->setText(path);
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog's own is protected
        };
    }
    case AnswerKind::Reject:
        return [w] { closeWidget(w); };
    case AnswerKind::Custom: {
        const auto fn = answer.fn;
        return [fn, w] { fn(w); };
    }
    }
    return {};
}
