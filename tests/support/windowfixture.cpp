#include "windowfixture.h"

#include <QDir>
#include <QSqlDatabase>
#include <QStringList>

void WindowTestState::save()
{
    m_startDir = QDir::currentPath();
}

void WindowTestState::restore()
{
    QDir::setCurrent(m_startDir);
    // Each case's databases live in its own temporary tree.
    for (const QString &name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
}
