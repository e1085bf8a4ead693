#include "cnavplanenvironment.h"

#include <QSqlDatabase>

#include "cnavglobalvar.h"
#include "sqlmgr.h"

CNavPlanEnvironment::CNavPlanEnvironment(CNavGlobalVar *settings)
    : m_settings(settings)
{
}

QString CNavPlanEnvironment::simulatorDir() const
{
    return m_settings->dirTolmar.path();
}

QSqlQuery CNavPlanEnvironment::runwaysOf(const QString &airportKey)
{
    // The false asks for the connection without opening it here. The lookup fills the query, which
    // goes back by value.
    QSqlQuery q(QSqlDatabase::database(m_settings->dbGEN, false));
    m_settings->sqlMgr->selectRWY(airportKey, true, q);
    return q;
}

void CNavPlanEnvironment::readEnded(const QSqlQuery &q)
{
    m_settings->sqlMgr->reportReadError(q);
}

QSqlQuery CNavPlanEnvironment::airport(const QString &airportKey)
{
    QSqlQuery q(QSqlDatabase::database(m_settings->dbGEN, false));
    m_settings->sqlMgr->selectAPT(airportKey, true, q);
    return q;
}

QString CNavPlanEnvironment::latitudeText(double arcsec) const
{
    return m_settings->formatLatitude(arcsec, true);
}

QString CNavPlanEnvironment::longitudeText(double arcsec) const
{
    return m_settings->formatLongitude(arcsec, true);
}
