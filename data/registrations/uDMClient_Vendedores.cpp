// Salesperson consignment routines of the main client data module: settling or deleting the
// open items of a salesperson's consignments in the current company, with the consignments
// the operator excepts left as they are.
#include "data/SqlParametros.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

namespace vendedores_consignado {

// The consignments of the salesperson in the company, less the excepted numbers; false when
// the exception text holds anything but whole numbers separated by commas.
bool SelecaoConsignados(int idVendedor, int idEmpresa, const QString& excecoes, SqlFragment& selecao)
{
    selecao = SqlFragment(QStringLiteral("select ID from VENDEDORCONSIGNADO where ID_VENDEDOR = ? and ID_EMPRESA = ?"),
                          {idVendedor, idEmpresa});
    const QString texto = excecoes.trimmed();
    if (texto.isEmpty()) return true;
    QList<qint64> ids;
    if (!SqlParametros::ParseListaIDs(texto, ids) || ids.isEmpty()) return false;
    const SqlFragment lista = SqlParametros::ListaIDs(QStringLiteral("ID"), ids);
    selecao.sql += QStringLiteral(" and not (") + lista.sql + QLatin1Char(')');
    selecao.values += lista.values;
    return true;
}

void AvisaExcecoesInvalidas()
{
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nOs números dos consignados devem ser inteiros separados por vírgula "
                               "(Exemplo: 1,23,45)."));
}

}  // namespace vendedores_consignado

using namespace vendedores_consignado;

bool TDMClient::SaldarConsignadoVendedor(int iID_Vendedor, const QString& sExcecoes)
{
    SqlFragment selecao;
    if (!SelecaoConsignados(iID_Vendedor, idEmpresa_DM, sExcecoes, selecao)) {
        AvisaExcecoesInvalidas();
        return false;
    }
    const QString rotulo = QStringLiteral("Saldar Consignado Vendedor");
    try {
        return EmTransacao(server_, [&] {
            return Executa(QStringLiteral("update VENDEDORCONSIGNADO_ITEM set QUANT_DEVOLVIDA = QUANTIDADE, STATUS = 'D' "
                                          "where upper(STATUS) = 'C' and ID_VENDEDORCONSIGNADO in (")
                               + selecao.sql + QLatin1Char(')'),
                           selecao.values, rotulo);
        });
    } catch (const EKorva& e) {
        MostraErroSQL(rotulo, e.message());
    }
    return false;
}

bool TDMClient::ExcluirConsignadoVendedor(int iID_Vendedor, const QString& sExcecoes)
{
    SqlFragment selecao;
    if (!SelecaoConsignados(iID_Vendedor, idEmpresa_DM, sExcecoes, selecao)) {
        AvisaExcecoesInvalidas();
        return false;
    }
    const QString rotulo = QStringLiteral("Excluir Consignado Vendedor");
    const QString dentro = QStringLiteral(" in (") + selecao.sql + QLatin1Char(')');
    try {
        return EmTransacao(server_, [&] {
            if (!Executa(QStringLiteral("delete from VENDEDORCONSIGNADO_ITEM where upper(STATUS) = 'C' and ID_VENDEDORCONSIGNADO")
                             + dentro,
                         selecao.values, rotulo))
                return false;
            return Executa(QStringLiteral("update VENDEDORCONSIGNADO VC set "
                                          "TOTAL = (select coalesce(sum(I.PRECO * I.QUANTIDADE), 0) from VENDEDORCONSIGNADO_ITEM I "
                                          "where I.ID_VENDEDORCONSIGNADO = VC.ID), "
                                          "TOTAL_SALDO = (select coalesce(sum(I.PRECO * I.QUANTIDADE), 0) from VENDEDORCONSIGNADO_ITEM I "
                                          "where I.ID_VENDEDORCONSIGNADO = VC.ID), "
                                          "TOTAL_PECAS = (select coalesce(sum(I.QUANTIDADE), 0) from VENDEDORCONSIGNADO_ITEM I "
                                          "where I.ID_VENDEDORCONSIGNADO = VC.ID), "
                                          "TOTAL_PECAS_SALDO = (select coalesce(sum(I.QUANTIDADE), 0) from VENDEDORCONSIGNADO_ITEM I "
                                          "where I.ID_VENDEDORCONSIGNADO = VC.ID) "
                                          "where VC.ID")
                               + dentro,
                           selecao.values, rotulo);
        });
    } catch (const EKorva& e) {
        MostraErroSQL(rotulo, e.message());
    }
    return false;
}
