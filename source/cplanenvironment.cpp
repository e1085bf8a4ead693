#include "cplanenvironment.h"

#include <QDebug>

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
