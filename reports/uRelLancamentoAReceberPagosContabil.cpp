/*
 * Reuses the whole layout of the payments by day and changes only the title, the columns and the
 * weight of two fields. The base constructor has finished when the body runs, so the controls it
 * looks up already exist. The ten columns here add up to 650 against the base's 636, which leaves
 * the client name 14 less.
 */
#include "reports/uRelLancamentoAReceberPagosContabil.h"

using namespace rel_receber;

TfRelLancamentoAReceberPagosContabil::TfRelLancamentoAReceberPagosContabil(QObject* owner)
    : TfRelLancamentoAReceberPagos(owner, QStringLiteral("Relatório de  Contas à Receber - Pagamentos Diários"),
                                   {{QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 64},
                                    {QStringLiteral("Parc."), QStringLiteral("xParc_De"), 44},
                                    {QStringLiteral("Valor Parc."), QStringLiteral("xValor"), 70, true},
                                    {QStringLiteral("Juros"), QStringLiteral("xValor_Juros"), 60, true},
                                    {QStringLiteral("Mora"), QStringLiteral("xValor_Mora"), 60, true},
                                    {QStringLiteral("Desconto"), QStringLiteral("xValor_Desconto"), 60, true},
                                    {QStringLiteral("Outros"), QStringLiteral("xValor_Outros"), 60, true},
                                    {QStringLiteral("Valor Pago"), QStringLiteral("xValor_Pago"), 70, true},
                                    {QStringLiteral("Tipo Documento"), QStringLiteral("TIPODEDOCUMENTOS"), 96},
                                    {QStringLiteral("Data Pagto."), QStringLiteral("V_DT_PAGAMENTO"), 66}})
{
    // Replaces the object name that the base constructor has just set.
    setObjectName(QStringLiteral("fRelLancamentoAReceberPagosContabil"));
    // Detail fields given no name of their own are found as RLDB plus the data field, so renaming
    // a field in the list above means changing it here too.
    for (const char* n : {"RLDBxValor_Pago", "RLDBV_DT_PAGAMENTO"}) RLReport().control(QString::fromLatin1(n)).setBold();
}
