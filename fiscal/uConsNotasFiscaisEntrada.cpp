/*
 * Searches the notes of the current company for a dialog that picks one. The chosen field, kind of
 * comparison and typed text become conditions appended to a parameterised query, whose rows go to
 * the list returned by Lista(). sTipoOperacao is read at search time, so the caller sets it before
 * the user searches.
 */
#include "fiscal/uConsNotasFiscaisEntrada.h"

#include "data/uDMClient.h"
#include "fiscal/NotaFiscalRotinas.h"
#include "platform/ClientDataSet.h"

#include <QComboBox>
#include <QLineEdit>

TClientDataSet* TfConsNotasFiscaisEntrada::Lista()
{
    return DMClient->AddDataSet(QStringLiteral("cdsConsNotasFiscaisEntrada"), QStringLiteral("select * from NOTAFISCAL where ID = -1"));
}

TfConsNotasFiscaisEntrada::TfConsNotasFiscaisEntrada(QWidget* parent) : TfFormBaseConsulta(parent)
{
    setObjectName(QStringLiteral("fConsNotasFiscaisEntrada"));
    setWindowTitle(QStringLiteral("Consulta Notas Fiscais de Entrada"));
    cbxCampos->clear();
    cbxCampos->addItems(NotaFiscalRotinas::CamposPesquisaEntrada());
    cbxCampos->setCurrentIndex(0);
    SetDsPrinc(Lista());
}

void TfConsNotasFiscaisEntrada::bbLocalizarClick()
{
    namespace rot = NotaFiscalRotinas;
    const QString coluna = rot::ColunaDoCampoEntrada(cbxCampos->currentText());
    // The inner join leaves out notes whose ID_FORNECEDOR matches no supplier.
    SqlFragment sql(QStringLiteral(
        "select N.ID, N.STATUS_NOTA, case when N.STATUS_NOTA = 'V' then 'Validada' else 'Em Edição' end as xStatus_Nota, "
        "N.NUMERO, N.SERIE, N.DATA_EMISSAO, N.VALOR_TOTAL_PRODUTOS, N.VALOR_TOTAL_NOTA, F.NOMEFANTASIA, N.NFE_SITUACAO, "
        "F.CNPJ, N.CHAVE_ACESSO from NOTAFISCAL N inner join FORNECEDOR F on F.ID = N.ID_FORNECEDOR where N.TIPO_OPERACAO = ?"),
        {sTipoOperacao});
    // A combo box without a selection reports index -1; qBound turns that into 0 and keeps the
    // cast within the three values 0 to 2.
    if (!coluna.isEmpty())
        sql.append(rot::CondicaoCampo(coluna, rot::TipoConsulta(qBound(0, cboxTipoConsulta->currentIndex(), 2)), edtPesquisa->text()));
    sql.append(rot::CondicaoFiltros({0, QString(), DMClient->idEmpresa_DM}));
    sql.append(SqlFragment(QStringLiteral(" order by N.ID")));
    DMClient->Seleciona(*Lista(), sql, QStringLiteral("Consulta Notas Fiscais de Entrada"));
}
