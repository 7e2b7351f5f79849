// The CF-e XML reader: fills a TCFe from CF-e text, above all the signed CF-e the SAT device
// returns, by plain text search (TLeitor): it takes what it finds and leaves the rest.
//
// A document from the device (it carries <nserieSAT>) replaces the whole model; any other
// text is laid over what the model holds, items and payments appended.
#pragma once

#include <QString>

#include "nfe/model/Leitor.h"

class TCFe;

class TCFeR {
public:
    explicit TCFeR(TCFe* AOwner);

    TLeitor Leitor;
    TCFe* CFe;

    // Reads Leitor.Arquivo into the model; true whenever it ends normally. An item number
    // that is no integer raises EConvertError with the model partly filled.
    bool LerXml();

private:
    QString FAspas;

    void LerInfCFe();
    void LerIde();
    void LerEmit();
    void LerDest();
    void LerEntrega();
    void LerItens();
    void LerTotal();
    void LerPagto();
    void LerInfAdic();
    void LerAssinatura();
};
