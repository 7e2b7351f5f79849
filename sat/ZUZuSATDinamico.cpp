// The SAT library models.
#include "sat/ZUZuSATDinamico.h"

#include "platform/Cp1252.h"

QString RespostaDaBiblioteca(const char* texto)
{
    return texto ? Cp1252ToQString(QByteArray(texto)) : QString();
}
