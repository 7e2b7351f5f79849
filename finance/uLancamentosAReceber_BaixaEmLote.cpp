/*
 * Gives the batch settlement base form its receivables side: the list the rows come from and the
 * conversion of one row into a BaixaEmLote::Origem. The remaining behaviour is inherited from
 * TfBaixaEmLoteBase, built for the Receber side.
 */
#include "finance/uLancamentosAReceber_BaixaEmLote.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"

TfLancamentosAReceber_BaixaEmLote::TfLancamentosAReceber_BaixaEmLote(QWidget* parent)
    : TfBaixaEmLoteBase(BaixaEmLote::Carteira::Receber, parent)
{
    setObjectName(QStringLiteral("fLancamentosAReceber_BaixaEmLote"));
}

void TfLancamentosAReceber_BaixaEmLote::FormShow()
{
    // Looked up again on each showing, ahead of the base FormShow, so both ids are already filled
    // while the base part runs.
    iIDPlanoConta_Banco_Default = iIDPlanoConta_ContaReceber_Default = DMClient->RetornaIDFixoPlanoConta_Conta_Receber();
    TfBaixaEmLoteBase::FormShow();
}

// Hands over the live dataset, not a copy; the result is null while DMClient2 does not exist.
TClientDataSet* TfLancamentosAReceber_BaixaEmLote::ListaDeOrigem() const { return DMClient2 ? DMClient2->cdsConsulta_A_Receber : nullptr; }

BaixaEmLote::Origem TfLancamentosAReceber_BaixaEmLote::OrigemDaLinha(TClientDataSet& ds) const
{
    BaixaEmLote::Origem o;
    o.id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    o.idEmpresa = ds.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    o.nome = ds.FieldByName(QStringLiteral("NOME")).AsString();
    o.vencimento = ds.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate();
    o.emissao = ds.FieldByName(QStringLiteral("DT_EMISSAO")).AsDate();
    o.numDocumento = ds.FieldByName(QStringLiteral("NUM_DOCUMENTO")).AsString();
    // Instalment 3 of 12 becomes "3/12".
    o.parcelas = ds.FieldByName(QStringLiteral("PARCELA")).AsString() + QStringLiteral("/")
                 + ds.FieldByName(QStringLiteral("PARCELA_DE")).AsString();
    o.valorParcela = ds.FieldByName(QStringLiteral("VALOR")).AsMoney();
    o.saldo = ds.FieldByName(QStringLiteral("xSaldoAPagar")).AsMoney();
    if (TField* n = ds.FindField(QStringLiteral("NUM_NOTA"))) o.numNota = n->AsInteger();
    // A receivable with payments: the fine and the days of interest they already charged.
    TField* pago = ds.FindField(QStringLiteral("TOTAL_PAGO"));
    // The lookup is skipped only when TOTAL_PAGO exists and is zero; without the column the title
    // is treated as possibly paid.
    if (!pago || !pago->AsMoney().isZero()) o.cobrados = EncargosReceber::CobradosDoLancamento(o.id);
    return o;
}
