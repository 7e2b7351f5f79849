/*
 * Passes the TfRelCadastro base the form name, the list and record titles, the dataset name and
 * two columns, and adds no behaviour of its own.
 */
#include "reports/uRelTipoDocumento.h"

TfRelTipoDocumento::TfRelTipoDocumento(QObject* owner)
    : TfRelCadastro(owner, QStringLiteral("fRelTipoDocumento"), QStringLiteral("Listagem de Tipos de Documentos"),
                    QStringLiteral("Ficha de Tipos de Documento"),
                    QStringLiteral("cdsRelTipoDocumento"),
                    {{QStringLiteral("Código ID"), QStringLiteral("ID"), 90},
                     {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 400}})
{
}
