#ifndef WINDOWFIXTURE_H
#define WINDOWFIXTURE_H

#include <QString>

// The window tests move into a throw-away simulator tree and open its
// databases; save() in init() and restore() in cleanup() put the next case
// back where the program started, with no connection left open.
class WindowTestState
{
public:
    void save();
    void restore();

private:
    QString m_startDir;
};

#endif // WINDOWFIXTURE_H
