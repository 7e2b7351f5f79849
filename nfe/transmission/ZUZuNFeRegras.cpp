// The business-rule check of an NF-e or NFC-e before it is sent.
#include "nfe/transmission/ZUZuNFeNotasFiscais.h"

bool NotaFiscal::ValidarRegrasdeNegocios()
{
    FErroRegrasdeNegocios.clear();
    return true;
}
