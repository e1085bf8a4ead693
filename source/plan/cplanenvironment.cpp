/*
 * Makes the plan's default environment; the caller owns the result.
 */
#include "cplanenvironment.h"

#include "cnavglobalvar.h"
#include "cnavplanenvironment.h"

CPlanEnvironment *newProgramPlanEnvironment()
{
    return new CNavPlanEnvironment(CNavGlobalVar::instance());
}
