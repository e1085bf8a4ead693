#include "cplanenvironment.h"

#include <QSqlDatabase>

#include "cglobalvar.h"
#include "cnavglobalvar.h"
#include "sqlmgr.h"

QString CConfigPlanEnvironment::simulatorDir() const
{
    return m_config->dirTolmar.path();
}

QSqlQuery CConfigPlanEnvironment::runwaysOf(const QString &airportKey)
{
    QSqlQuery q(QSqlDatabase::database(m_config->dbGEN));
    m_config->sqlMgr->selectRWY(airportKey, true, q);
    return q;
}

QSqlQuery CConfigPlanEnvironment::airport(const QString &airportKey)
{
    QSqlQuery q(QSqlDatabase::database(m_config->dbGEN));
    m_config->sqlMgr->selectAPT(airportKey, true, q);
    return q;
}

QString CConfigPlanEnvironment::latitudeText(double arcsec) const
{
    return m_config->formatLatitude(arcsec, true);
}

QString CConfigPlanEnvironment::longitudeText(double arcsec) const
{
    return m_config->formatLongitude(arcsec, true);
}

CPlanEnvironment *newProgramPlanEnvironment()
{
    return new CConfigPlanEnvironment(CNavGlobalVar::instance());
}
