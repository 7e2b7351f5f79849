// Salesperson consignment routines of the main client data module: settling or deleting the
// open items of a salesperson's consignments in the current company, with the consignments
// the operator excepts left as they are.
#include "data/SqlParametros.h"
#include "data/sales/VendasComum.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

#include <QSqlQuery>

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

// The identifiers the selection names, in order.
QList<int> IDsConsignados(QSqlDatabase db, const SqlFragment& selecao)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(selecao.sql + QStringLiteral(" order by ID"))) vendas_comum::Falha(q);
    for (const QVariant& v : selecao.values) q.addBindValue(v);
    if (!q.exec()) vendas_comum::Falha(q);
    QList<int> ids;
    while (q.next()) ids << q.value(0).toInt();
    return ids;
}

// The open totals of the consignment from its items' balances (QUANTIDADE - QUANT_DEVOLVIDA -
// QTD_ACERTADO of the items neither returned nor sold); with `totais` also TOTAL and
// TOTAL_PECAS from every item it still has.
void AjustaSaldoConsignado(QSqlDatabase db, int id, bool totais)
{
    const QString saldo = QStringLiteral(
        "(coalesce(I.QUANTIDADE, 0) - coalesce(I.QUANT_DEVOLVIDA, 0) - coalesce(I.QTD_ACERTADO, 0))");
    const QString aberto = QStringLiteral(" and coalesce(upper(I.STATUS), '') not in ('D', 'V')");
    const QString de = QStringLiteral(" from VENDEDORCONSIGNADO_ITEM I where I.ID_VENDEDORCONSIGNADO = VC.ID");
    QString sql = QStringLiteral("update VENDEDORCONSIGNADO VC set TOTAL_SALDO = (select coalesce(sum(I.PRECO * ") + saldo
                  + QStringLiteral("), 0)") + de + aberto + QStringLiteral("), TOTAL_PECAS_SALDO = (select coalesce(sum(")
                  + saldo + QStringLiteral("), 0)") + de + aberto + QStringLiteral(")");
    if (totais)
        sql += QStringLiteral(", TOTAL = (select coalesce(sum(I.PRECO * I.QUANTIDADE), 0)") + de
               + QStringLiteral("), TOTAL_PECAS = (select coalesce(sum(I.QUANTIDADE), 0)") + de + QStringLiteral(")");
    vendas_comum::Executa(db, sql + QStringLiteral(" where VC.ID = ?"), {id});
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
    const QString rotulo = QStringLiteral("Saldar Vendedor Consignado.");
    vendas_comum::JanelaMensagem janela(QStringLiteral("Aguarde... iniciando processo de Saldar consignado do vendedor."),
                                        QStringLiteral("executando..."));
    try {
        TTransacao transacao(server_);
        for (const int id : IDsConsignados(server_->Conexao(), selecao)) {
            // What comes back is what the salesperson still holds: the pieces sold through a
            // receipt stay sold (taken = sold + returned + held).
            vendas_comum::Executa(server_->Conexao(),
                                  QStringLiteral("update VENDEDORCONSIGNADO_ITEM set QUANT_DEVOLVIDA = coalesce(QUANTIDADE, 0) - "
                                                 "coalesce(QTD_ACERTADO, 0), STATUS = 'D' "
                                                 "where ID_VENDEDORCONSIGNADO = ? and upper(STATUS) = 'C'"),
                                  {id});
            AjustaSaldoConsignado(server_->Conexao(), id, false);
            janela.Mostra(QStringLiteral("Saldando item do consignado."), QStringLiteral("executando..."));
        }
        transacao.Commit();
        return true;
    } catch (const EKorva& e) {
        janela.Fecha();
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
    const QString rotulo = QStringLiteral("Excluir Vendedor Consignado.");
    vendas_comum::JanelaMensagem janela(QStringLiteral("Aguarde... iniciando processo de exclusão dos consignados do vendedor."),
                                        QStringLiteral("executando..."));
    try {
        TTransacao transacao(server_);
        // An open item with pieces sold through a receipt is not deleted: the whole run is
        // refused, naming it, before anything is written.
        const SqlFragment abertos = SqlFragment(QStringLiteral("upper(I.STATUS) = 'C' and I.ID_VENDEDORCONSIGNADO in ("))
                                    + selecao + SqlFragment(QStringLiteral(")"));
        const QString motivo = consignado_vendido::MotivoRecusaExclusao(server_->Conexao(), abertos);
        if (!motivo.isEmpty()) {
            transacao.Rollback();
            janela.Fecha();
            BringApplicationToFront();
            ShowMessage(motivo + QStringLiteral("\nInforme esse consignado nas exceções para excluir os demais."));
            return false;
        }
        const QList<int> ids = IDsConsignados(server_->Conexao(), selecao);
        for (const int id : ids) {
            vendas_comum::Executa(server_->Conexao(),
                                  QStringLiteral("delete from VENDEDORCONSIGNADO_ITEM I where I.ID_VENDEDORCONSIGNADO = ? "
                                                 "and upper(I.STATUS) = 'C' and ")
                                      + consignado_vendido::kSemPecasVendidas,
                                  {id});
            janela.Mostra(QStringLiteral("Excluindo o item do consignado "), QStringLiteral("executando..."));
        }
        for (const int id : ids) {
            AjustaSaldoConsignado(server_->Conexao(), id, true);
            janela.Mostra(QStringLiteral("Ajustando o saldo do consignado "), QStringLiteral("executando..."));
        }
        transacao.Commit();
        return true;
    } catch (const EKorva& e) {
        janela.Fecha();
        MostraErroSQL(rotulo, e.message());
    }
    return false;
}
