/*
 * Builds the whole list in the constructor on the base form's RLReport: a title, three columns
 * taking 140 + 200 + 380 = 720 of width, and a closing count. The bound rows must supply NUMERO,
 * DESCRICAO and NOME.
 */
#include "reports/uRelClienteNumProntuario.h"

TfrmRelClienteNumProntuario::TfrmRelClienteNumProntuario(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("frmRelClienteNumProntuario"));
    Report& r = RLReport();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Número do Prontuário"));
    AddColunas(r, QString(),
               {{QStringLiteral("Número do Prontuário"), QStringLiteral("NUMERO"), 140},
                {QStringLiteral("Especialidade"), QStringLiteral("DESCRICAO"), 200},
                {QStringLiteral("Nome"), QStringLiteral("NOME"), 380}});
    AddQuantidadeRegistros(r, QStringLiteral("RLBandResumo"), QStringLiteral("rlQuantidade"));
}
