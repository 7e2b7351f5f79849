// The client of the central bank's time-series service (SGS) for the IGP-M index, series 189:
// the latest published value with its date, behind the program's index-client interface.
//
// The service is reached at the endpoint of ConfigCaminhos.ini, section `IGPM`, key
// `URL_SERVICO_SGS` (default: the service path on the central bank's public host); the key
// `ARQUIVO_CA` may name a PEM file of trusted authorities (empty: the system's). The server's
// certificate is always verified.
//
// There is one instance, made on first use by GetInstance and freed when the program ends;
// constructing one directly raises.
#pragma once

#include <QString>

#include "data/finance/BC_IGPM.h"

class TBC_IGPM_SGS : public TBC_IGPM {
public:
    static constexpr qint64 kSerieIGPM = 189;
    static const char* const kEnderecoPadrao;
    static const char* const kEspacoNomes;

    // Always raises "Para obter uma instância de TBC_IGPM utilize TBC_IGPM.GetInstance !".
    TBC_IGPM_SGS();

    static TBC_IGPM_SGS* GetInstance();
    // Makes TBC_IGPM::GetInstance make and give this client on first use (the program's start-up).
    static void Instala();

    // The latest IGP-M: value ("," or "." as the decimal separator), day, month and year.
    // Transport and SOAP faults, a reply that is no XML, a date that is missing, not numeric or
    // no day of the calendar, and a value that is missing or not a number raise EKorva.
    double getUltimoIGPM(int& dia, int& mes, int& ano) override;
    // The raw reply of getUltimoValorXML(189).
    void getXML_UltimoIGPM(QString& xml);

    // The walk of a reply document (its root holds SERIE with DATA (DIA, MES, ANO) and VALOR).
    static double LerUltimoIGPM(const QString& xml, int& dia, int& mes, int& ano);
    // The value text as a number: "0,45" and "0.45" alike; 0 (and `lido` false) when it is not one.
    static double LerValor(const QString& texto, bool* lido = nullptr);

private:
    struct Chave {};
    explicit TBC_IGPM_SGS(Chave) {}
};
