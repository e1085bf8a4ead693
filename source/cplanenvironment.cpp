#include "cplanenvironment.h"

#include <QDebug>
#include <QSqlDatabase>

#include "cglobalvar.h"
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

namespace {
// Stands in until the program's configuration is wired to the plan: no folder, no rows.
class CUnconfiguredPlanEnvironment : public CPlanEnvironment
{
public:
    QString simulatorDir() const override { return QString(); }
    QSqlQuery runwaysOf(const QString &) override { return QSqlQuery(); }
    QSqlQuery airport(const QString &) override { return QSqlQuery(); }
    QString latitudeText(double) const override { return QString(); }
    QString longitudeText(double) const override { return QString(); }
};
}

CPlanEnvironment *newProgramPlanEnvironment()
{
    qWarning() << Q_FUNC_INFO << "the flight plan has no configuration";
    return new CUnconfiguredPlanEnvironment;
}
