/*
 * Supplies the payables side of the batch-settlement form: the base class works on the rows, and
 * this class tells it which dataset they come from and how one row maps to a BaixaEmLote::Origem.
 */
#include "finance/uLancamentosAPagar_BaixaEmLote.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"

TfLancamentosAPagar_BaixaEmLote::TfLancamentosAPagar_BaixaEmLote(QWidget* parent)
    : TfBaixaEmLoteBase(BaixaEmLote::Carteira::Pagar, parent)
{
    setObjectName(QStringLiteral("fLancamentosAPagar_BaixaEmLote"));
}

// Null when the data module does not exist, so the caller has to allow for having no list.
TClientDataSet* TfLancamentosAPagar_BaixaEmLote::ListaDeOrigem() const { return DMClient2 ? DMClient2->cdsConsulta_A_Pagar : nullptr; }

// Reads the row ds stands on and does not move it; the base decides which row that is. The
// instalment is joined as text, so number 2 of 5 becomes "2/5", and the balance comes from the
// list's xSaldoAPagar field.
BaixaEmLote::Origem TfLancamentosAPagar_BaixaEmLote::OrigemDaLinha(TClientDataSet& ds) const
{
    BaixaEmLote::Origem o;
    o.id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    o.idEmpresa = ds.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    o.nome = ds.FieldByName(QStringLiteral("NOMEFANTASIA")).AsString();
    o.vencimento = ds.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate();
    o.emissao = ds.FieldByName(QStringLiteral("DT_EMISSAO")).AsDate();
    o.numDocumento = ds.FieldByName(QStringLiteral("NUM_DOCUMENTO")).AsString();
    o.parcelas = ds.FieldByName(QStringLiteral("PARCELA")).AsString() + QStringLiteral("/")
                 + ds.FieldByName(QStringLiteral("PARCELA_DE")).AsString();
    o.valorParcela = ds.FieldByName(QStringLiteral("VALOR")).AsMoney();
    o.saldo = ds.FieldByName(QStringLiteral("xSaldoAPagar")).AsMoney();
    o.idPlanoConta = ds.FieldByName(QStringLiteral("ID_PLANO_CONTA")).AsInteger();
    return o;
}
