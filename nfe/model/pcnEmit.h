// The issuer of an NF-e: who emitted the document and where. The XML reader fills it;
// the imports of clients and suppliers read it. A plain record, header-only.
#pragma once

#include <QString>

// The issuer's address.
struct TenderEmit {
    QString xLgr;     // street
    QString nro;      // number
    QString xCpl;     // complement
    QString xBairro;  // district
    int cMun = 0;     // IBGE code of the municipality
    QString UF;       // state abbreviation
    int CEP = 0;      // postal code as a number (a leading zero is lost)
    QString fone;     // telephone
};

// The issuer record.
struct TEmit {
    QString CNPJCPF;  // digits only: 11 for a person, 14 for a company
    QString xNome;    // name
    QString xFant;    // trade name
    TenderEmit EnderEmit;
};
