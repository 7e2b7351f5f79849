// The reprint of the bank slip of one of a client's instalments (the receivables tab's
// "ReImprimir Boleto"). The instalment must be listed, have an open balance other than zero
// (a negative one is reprinted) and have been given a slip (GEROUBOLETO 'S'). The slip
// model is filled from the instalment's bank account (BANCO_CONTA and its bank), the
// current company (EMPRESA, the payee) and the client (the payer), with the folders of the
// section [Cobranca] of ConfigCaminhos.ini, and printed through the report-based slip
// printer. Only the fourteen banks below issue slips here; any other refuses before
// anything is printed.
#pragma once

#include <QString>
#include <functional>

#include "bankslips/ZUZuBoletoTypes.h"

class QWidget;
class TZUZuBoleto;

namespace reimpressao_boleto {

// The layout of a bank number: 1, 4, 21, 41, 70, 104, 237, 320, 341, 351, 389, 399, 422 and 748;
// cobNenhum for any other.
TZUZuTipoCobranca CobrancaDoBanco(int numeroBanco);

// What prints the filled model (by default the model with the report-based slip printer
// attached). Tests put their own to read the model; an empty one restores the default.
using Impressao = std::function<void(TZUZuBoleto&)>;
void SetImpressao(Impressao impressao);

// Reprints the slip of instalment `idLancamento` of the current company; 0 means none is
// listed. Every refusal shows its message and prints nothing. True when printed.
bool Reimprime(QWidget* owner, int idLancamento);

}  // namespace reimpressao_boleto
