// What the receivables tests share: the bank-account fixture with a client, a
// salesperson, document and payment types, the company's receivable rules and helpers
// that write a receivable and drive the destination choice and the statement dialog.
#pragma once

#include "tests/finance/ContasFixture.h"

#include <QCoreApplication>
#include <deque>

#include "finance/BaixaReceber.h"
#include "finance/uCadBancoContaExtrato.h"
#include "formparts/uParamRelDinamico.h"
#include "formparts/TRadioGroup.h"

namespace receber_teste {

using namespace contas_teste;

// SetUp and receber() write 300 and 7 as literals, so changing these constants alone would not
// move the rows.
constexpr int kCliente = 300;
constexpr int kVendedor = 7;

// Modal windows opened by the code under test are answered by conduz() from two queues, so a test
// fills destinos and contasExtrato before the action that opens them. Derived fixtures may install
// their own handler and pass the dialogs they don't know on to conduz(), as DepositosTest does.
class ReceberTest : public ContasTest {
protected:
    void SetUp() override
    {
        ContasTest::SetUp();
        exec("insert into VENDEDOR (ID, ID_EMPRESA, NOME, FONE1) values (7, 1, 'VENDEDORA', '1111')");
        exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, "
             "ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
             "values (300, 1, 'MARIA DA FESTA', 'MARIA RAZAO', 0, 0, 9001, 'F', '1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1)");
        exec("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'DUPLICATA') matching (ID)");
        // The company's rule figures: 3 of interest, 2 of fine, 1.5 of discount. They are in place
        // and loaded before pagamento() asks for Regras::DaEmpresa().
        exec("update CONFIGURACOES_GERAIS set CONTA_RECEBER_JUROS = 3, CONTA_RECEBER_MULTA = 2, CONTA_RECEBER_DESCONTO = 1.5, "
             "CONTA_RECEBER_DIA_CARRENCIA = 5, CONTA_RECEBER_SEG_DIAS_BAIXA = 3, CONTA_RECEBER_ID_PLANO_CONTA = 5 "
             "where ID_EMPRESA = 1");
        ConfigGerais::Carrega(1);
        dialogs->onShowModal = [this](QDialog* d) { return conduz(d); };
    }

    // All totals start at zero and ANTECIPADO at 'N', so the title is wholly open. A test that
    // wants it partly paid must set TOTAL_PAGO and add matching payment rows.
    int receber(const QDate& vencimento, const char* valor = "1000.00")
    {
        const int id = DMServer->GenID("LANCAMENTO_A_RECEBER");
        exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
             "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO) "
             "values (?, 1, 300, 1, 0, 7, 1, 'M', 0, 1, 1, '2026-04-01', ?, ?, 'DOC-1', 0, 0, 0, 0, 0, 0, 0, 'N')",
             {id, vencimento, QString::fromLatin1(valor)});
        return id;
    }

    // A payment of the whole sum the rule gives for the date.
    BaixaReceber::Pagamento pagamento(int id, const QDate& vencimento, const QDate& data)
    {
        // This overload hides ContasTest::pagamento() in derived fixtures. It only fills the
        // structure; nothing is written until a test hands it to the payment code.
        BaixaReceber::Pagamento p;
        p.idLancamento = id;
        p.vencimento = vencimento;
        p.dataPagamento = data;
        p.idTipoPagamento = 1;
        p.encargos.saldo = BaixaReceber::SaldoDoLancamento(id);
        p.encargos.cobrados = EncargosReceber::CobradosDoLancamento(id);
        // Balance and charges already collected must be in p.encargos before this call, which adds
        // the charges for the two dates; Total() then sums the result.
        EncargosReceber::DasDatas(p.encargos, EncargosReceber::Variante::Baixa, EncargosReceber::Regras::DaEmpresa(),
                                  vencimento, data);
        p.valor = EncargosReceber::Total(p.encargos);
        p.descricaoCaixa = p.descricaoCaixaBanco = p.descricaoBanco = "MARIA DA FESTA";
        p.documentoCaixa = p.documentoBanco = "VENC. Nº " + QString::number(id);
        // Derived from the line above, so it must follow it: title 42 gives "VENC. Nº 42" and
        // "EXTRATO BANCO/VENC. Nº 42".
        p.documentoCaixaBanco = "EXTRATO BANCO/" + p.documentoCaixa;
        return p;
    }

    // The answers of the modal windows: the destination (0 cash, 1 bank, -1 cancel) and,
    // for the statement dialog, the account (0: cancel the dialog).
    std::deque<int> destinos;
    std::deque<int> contasExtrato;
    // With destinos {1} and contasExtrato {12}, the first window chooses the bank and the
    // statement dialog then saves on account 12. An empty queue means cash and kConta. The number
    // returned stands for the modal result, 2 being a cancel.
    int conduz(QDialog* d)
    {
        if (auto* p = qobject_cast<TfParamRelDinamico*>(d)) {
            const int escolha = destinos.empty() ? 0 : destinos.front();
            if (!destinos.empty()) destinos.pop_front();
            if (escolha < 0) { p->bbCancelarClick(); return 2; }
            p->rgTipoParam->SetItemIndex(escolha);
            p->bbOKClick();
            return 1;
        }
        if (auto* m = qobject_cast<TfCadBancoContaExtrato*>(d)) {
            m->show();
            QCoreApplication::processEvents();
            // Runs with the dialog shown and its events processed, but before the account is
            // chosen, so a choice of account made in here is overwritten below.
            if (noExtrato) noExtrato(*m);
            const int conta = contasExtrato.empty() ? kConta : contasExtrato.front();
            if (!contasExtrato.empty()) contasExtrato.pop_front();
            if (conta == 0) { m->bbCancelarClick(); m->hide(); return 2; }
            // findData() gives -1 for an account the combo does not list, which leaves no account
            // selected when Gravar is clicked.
            m->cboConta->setCurrentIndex(m->cboConta->findData(conta));
            m->bbGravar->click();
            QCoreApplication::processEvents();
            // The dialog's own result goes back, not a fixed 1, so a save that the dialog did not
            // accept is not reported as accepted.
            const int r = m->result();
            m->hide();
            return r;
        }
        // Without a driver in `outro`, any other dialog counts as accepted without being shown or
        // filled in.
        if (outro) return outro(d);
        return int(QDialog::Accepted);
    }
    // What the operator does in the statement dialog before choosing the account.
    std::function<void(TfCadBancoContaExtrato&)> noExtrato;
    // Drives any other modal window.
    std::function<int(QDialog*)> outro;
    Money total(int id, const char* coluna)
    {
        return money(QString("select %1 from LANCAMENTO_A_RECEBER where ID = ?").arg(coluna), {id});
    }
};

}  // namespace receber_teste
