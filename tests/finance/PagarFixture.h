// What the payables tests share: the receivables fixture (bank accounts, cash days, the
// destination and statement dialogs driven by queued answers) with supplier 77, a second
// document type and helpers that write a payable and read its figures.
#pragma once

#include "tests/finance/ReceberFixture.h"

namespace pagar_teste {

using namespace receber_teste;

constexpr int kFornecedor = 77;

class PagarTest : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        exec("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (2, 'BOLETO') matching (ID)");
        exec("update CONFIGURACOES_GERAIS set CONTA_PAGAR_SEG_DIAS_BAIXA = 10, IND_AUTORIZACAO = 'N', "
             "UTILIZAR_PLANO_CONTA_FORNEC = 'N', SALVAR_DESCR_OS_CAIXA = 'N' where ID_EMPRESA = 1");
        exec("insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (9, '2.02', 'FORNECEDORES', '-', 'A', 1)");
        ConfigGerais::Carrega(1);
    }

    // A payable of supplier 77 (account 9 of its own, authorised when `autorizado`).
    int pagar(const QDate& vencimento, const char* valor = "100.00", const char* autorizado = "S", const char* doc = "NF-1")
    {
        const int id = DMServer->GenID("LANCAMENTO_A_PAGAR");
        exec("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
             "NUM_DOCUMENTO, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS, IND_AUTORIZACAO, "
             "ID_PLANO_CONTA) values (?, 1, 77, 2, 0, 0, 1, 'D', '123', '0', 1, 1, '2026-05-01', ?, ?, ?, 0, 0, 0, 0, 0, 0, ?, 9)",
             {id, vencimento, QString::fromLatin1(valor), QString::fromLatin1(doc),
              autorizado ? QVariant(QString::fromLatin1(autorizado)) : QVariant()});
        return id;
    }

    // A payment of that amount, no charges, by the rule.
    BaixaReceber::Pagamento pagamentoPagar(int id, const QDate& vencimento, const QDate& data, const char* valor)
    {
        BaixaReceber::Pagamento p;
        p.carteira = BaixaReceber::Carteira::Pagar;
        p.idLancamento = id;
        p.vencimento = vencimento;
        p.dataPagamento = data;
        p.idTipoPagamento = 1;
        p.encargos.saldo = BaixaReceber::SaldoDoLancamento(id, BaixaReceber::Carteira::Pagar);
        p.valor = Money::parse(QString::fromLatin1(valor));
        p.idPlanoConta = 6;
        p.descricaoCaixa = p.descricaoCaixaBanco = p.descricaoBanco = "FORNEC";
        p.documentoCaixa = p.documentoBanco = "V." + vencimento.toString("dd/MM/yyyy");
        p.documentoCaixaBanco = "EXTRATO BANCO/" + p.documentoCaixa;
        return p;
    }

    Money totalPagar(int id, const char* coluna)
    {
        return money(QString("select %1 from LANCAMENTO_A_PAGAR where ID = ?").arg(coluna), {id});
    }
    QVariant pg(const char* coluna, int idPagamento)
    {
        return value(QString("select %1 from LANCAMENTO_A_PAGAR_PG where ID = ?").arg(coluna), {idPagamento});
    }
    QStringList paineis() const
    {
        QStringList l;
        for (const auto& s : dialogs.service->shown)
            if (s.kind == "panel") l << s.text;
        return l;
    }
};

}  // namespace pagar_teste
