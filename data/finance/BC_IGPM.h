// The client of the central bank's time-series service for the IGP-M index: the latest
// published monthly value with its date. The program holds one instance; the lots module
// installs the online client, tests a fake of their own.
#pragma once

#include <QString>

class TBC_IGPM {
public:
    virtual ~TBC_IGPM() = default;

    // The latest IGP-M value (monthly variation in per cent; 0 when the reply's value
    // cannot be read as a number), with the day, month and year it belongs to. Failures
    // of the service or of reading the date raise exceptions to the caller.
    virtual double getUltimoIGPM(int& dia, int& mes, int& ano) = 0;

    // The program's instance; made by the installed maker on first use; raises EKorva when
    // there is neither an instance nor a maker.
    static TBC_IGPM* GetInstance();
    // Installs the program's instance (not owned); nullptr removes it.
    static void SetInstance(TBC_IGPM* cliente);
    // Installs what makes the instance on first use (the lots module's online client).
    static void SetFabrica(TBC_IGPM* (*fabrica)());
};
