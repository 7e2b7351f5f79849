// What the receipt's fiscal actions do with the database besides the receipt's own dataset:
// the note number taken and written into the receipt in one step, a number given back, the
// CFOP's fiscal columns and the correction letters' sent mark.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include "sales/rules/NFCupomRotinas.h"

namespace NFCupomFiscal {

// Takes the next number of the company's series, records it in the sequence and writes it
// (with the series) into the receipt, all in one transaction, so that two stations never take
// one number and a number is never taken without its receipt. Tried again while another
// station holds the series; joins a transaction active on `db` (one try). Raises EKorva when
// it cannot (also when the receipt is not in the database): nothing is then recorded.
NFCupomRotinas::NumeroReservado NumeraCupom(QSqlDatabase db, int idEmpresa, int idCupom, const QString& serie);

// Gives a recorded number back to the sequence when it is still the series' highest (no
// later number was taken meanwhile). True when it was removed.
bool DevolveNumeroSeUltimo(QSqlDatabase db, int idEmpresa, const QString& serie, const QString& numero);

// A number the receipt took for a note that was not issued: the receipt loses it and the key
// made with it (when it still holds it) and, unless `usadoNaSefaz` (another note holds the
// number at the authority), the sequence gets it back when it is still the series' highest, in
// one transaction. Raises EKorva when it cannot: nothing is then changed.
void DevolveNumeroDoCupom(QSqlDatabase db, int idEmpresa, int idCupom, const QString& serie, const QString& numero,
                          bool usadoNaSefaz = false);

// The columns of a CFOP the fiscal windows are given.
struct DadosCFOP {
    bool achou = false;
    QString descricao, incidePisCofins, creditoAtivoImob, operacao, explicacao;
};
DadosCFOP LeCFOP(QSqlDatabase db, const QString& idCfop);

// The carrier's columns the NF-e window is given (its municipality by name).
struct DadosTransportadora {
    bool achou = false;
    QString mostrarDanfe, cnpj, razaoSocial, inscricaoEstadual, endereco, uf, municipio;
};
DadosTransportadora LeTransportadora(QSqlDatabase db, int idTransportadora);

// The payment form's "cash" and "instalments" flags, trimmed.
struct DadosFormaPagamento {
    QString tipoAVista, geraCrediario;
};
DadosFormaPagamento LeFormaPagamento(QSqlDatabase db, int idFormaPagamento, int idEmpresa);

// The correction letters' table of a fiscal document and the column naming the document.
struct CartasDoDocumento {
    QString tabela, chave;
};
// A sent letter records its protocol, the answer and when it went; a letter is sent once it has
// a protocol or a sending date.
void MarcaCartaEnviadaEm(QSqlDatabase db, const CartasDoDocumento& t, int idDocumento, int idEmpresa, int numero,
                         const QString& protocolo, const QString& resposta);
bool CartaEnviadaEm(QSqlDatabase db, const CartasDoDocumento& t, int idDocumento, int idEmpresa, int numero);

// A correction letter the tax authority registered: its protocol and answer. A letter so
// marked is neither altered nor deleted.
void MarcaCartaEnviada(QSqlDatabase db, int idCupom, int idEmpresa, int numero, const QString& protocolo,
                       const QString& resposta);
bool CartaEnviada(QSqlDatabase db, int idCupom, int idEmpresa, int numero);

}  // namespace NFCupomFiscal
