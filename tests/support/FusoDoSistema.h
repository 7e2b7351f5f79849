#pragma once
// The process's system time zone set to a named zone for the life of the object ("TZ" and
// tzset), the previous one given back at the end.
#include <QByteArray>
#include <ctime>
#include <cstdlib>

class FusoDoSistema {
public:
    explicit FusoDoSistema(const char* zona)
        : tinha_(qEnvironmentVariableIsSet("TZ")), antes_(qgetenv("TZ"))
    {
        qputenv("TZ", zona);
        tzset();
    }
    ~FusoDoSistema()
    {
        if (tinha_)
            qputenv("TZ", antes_);
        else
            qunsetenv("TZ");
        tzset();
    }
    FusoDoSistema(const FusoDoSistema&) = delete;
    FusoDoSistema& operator=(const FusoDoSistema&) = delete;

private:
    bool tinha_;
    QByteArray antes_;
};
