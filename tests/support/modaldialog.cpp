#include "modaldialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QAbstractItemView>
#include <QDebug>
#include <QLineEdit>
#include <QInputDialog>

ModalDialogHelper::ModalDialogHelper(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &ModalDialogHelper::poll);
}

ModalDialogHelper::~ModalDialogHelper()
{
    m_timer.stop();
}

void ModalDialogHelper::arm()
{
    m_timer.start();
}

void ModalDialogHelper::enqueue(const Answer &answer)
{
    m_answers.append(answer);
    arm();
}

void ModalDialogHelper::answerMessageBox(QMessageBox::StandardButton button)
{
    Answer a;
    a.kind = AnswerKind::MessageBox;
    a.button = button;
    enqueue(a);
}

void ModalDialogHelper::answerInputText(const QString &text)
{
    Answer a;
    a.kind = AnswerKind::InputText;
    a.text = text;
    enqueue(a);
}

void ModalDialogHelper::answerInputItem(const QString &item)
{
    Answer a;
    a.kind = AnswerKind::InputItem;
    a.text = item;
    enqueue(a);
}

void ModalDialogHelper::answerInputInt(int value)
{
    Answer a;
    a.kind = AnswerKind::InputInt;
    a.number = value;
    enqueue(a);
}

void ModalDialogHelper::answerFileDialog(const QString &path)
{
    Answer a;
    a.kind = AnswerKind::File;
    a.text = path;
    enqueue(a);
}

void ModalDialogHelper::answerReject()
{
    Answer a;
    a.kind = AnswerKind::Reject;
    enqueue(a);
}

void ModalDialogHelper::answerWith(const std::function<void(QWidget *)> &fn)
{
    Answer a;
    a.kind = AnswerKind::Custom;
    a.fn = fn;
    enqueue(a);
}

void ModalDialogHelper::poll()
{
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
            m_problems << QStringLiteral("%1 \"%2\" still open after its answer")
                              .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
            h.clock.restart();
            closeWidget(w);
        }
        return;
    }
    Handled handled;
    handled.widget = w;
    handled.clock.start();
    m_handled.append(handled);

    Seen s;
    s.className = QString::fromLatin1(w->metaObject()->className());
    s.title = w->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(w))
        s.text = box->text();
    else if (auto *input = qobject_cast<QInputDialog *>(w))
        s.text = input->labelText();

    std::function<void()> action;
    if (m_answers.isEmpty()) {
        m_problems << QStringLiteral("unexpected %1 \"%2\": %3").arg(s.className, s.title, s.text);
    } else {
        action = actionFor(m_answers.takeFirst(), w);
        if (!action)
            m_problems << QStringLiteral("could not answer %1 \"%2\": %3").arg(s.className, s.title, s.text);
    }
    s.expected = bool(action);
    m_seen.append(s);
    if (!action)
        action = [w] { closeWidget(w); };

    // Run the answer from the event loop, not from this timer slot: an answer
    // may open a further dialog (an overwrite question, say), and this timer
    // does not fire again until its slot has returned.
    QPointer<QWidget> guard(w);
    QTimer::singleShot(0, this, [guard, action] {
        if (guard)
            action();
    });
}

void ModalDialogHelper::closeWidget(QWidget *w)
{
    if (auto *d = qobject_cast<QDialog *>(w))
        d->reject();
    else
        w->close();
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
