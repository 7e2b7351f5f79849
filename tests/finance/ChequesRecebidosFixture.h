// What the received-cheque tests share: the receivables fixture (client 300, salesperson 7,
// bank 1 "ITAU" number 341, accounts of two companies, cash days opened on demand) with the
// account of returned-cheque payments fixed, a client CPF, and helpers that write cheques,
// returns and payments and that make the next update of a table fail.
#pragma once

#include "tests/finance/ReceberFixture.h"

#include <QApplication>
#include <QTabWidget>

#include "finance/ChequesRecebidos.h"
#include "finance/uCadCheque_Externo.h"
#include "platform/ClientDataSet.h"
#include "formparts/CadastroControles.h"

namespace cheques_recebidos_teste {

using namespace receber_teste;

const QString kCPF = QStringLiteral("111.444.777-35");
const QString kCPFCliente = QStringLiteral("529.982.247-25");
const QString kCNPJ = QStringLiteral("11.222.333/0001-81");

class ChequesRecebidosTest : public ReceberTest {
protected:
    void SetUp() override
    {
        ReceberTest::SetUp();
        exec("update CONFIGURACOES_GERAIS set CHEQUE_DEV_PG_ID_PLANO_CONTA = 5 where ID_EMPRESA = 1");
        exec("update CLIENTE set CPF = ?, CNPJ = ? where ID = 300", {kCPFCliente, QString()});
        ConfigGerais::Carrega(1);
    }

    int cheque(int empresa, const QString& cpf, int numero, const char* valor = "100.00", const char* depositado = "N",
               const char* antecipado = "N")
    {
        const int id = DMServer->GenID("CHEQUE_EXTERNO");
        exec("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, AGENCIA, NUM_CONTA, "
             "CORRENTISTA, CPF, CNPJ, PF_PJ, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NUM_NOTA, DTCADASTRO, CH_REPASSADO, "
             "CH_DEVOLVIDO, CH_DEPOSITADO, CH_ANTECIPADO) values (?, ?, 1, 300, 1, 7, '0101', '5566', 'JOSE DA SILVA', ?, '', 'F', "
             "?, '2026-05-01', '2026-06-01', ?, 0, '2026-05-01', 'N', 'N', ?, ?)",
             {id, empresa, cpf, numero, QString::fromLatin1(valor), QString::fromLatin1(depositado), QString::fromLatin1(antecipado)});
        return id;
    }
    // A return row with its totals as given.
    void devolvido(int id, const char* valor = "100.00", const char* pago = "0")
    {
        exec("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, DATA_DEVOLUCAO, VALOR, TOTAL_PAGO, "
             "TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, QUITADO, QTD_PAGTOS) values (?, 1, 1, '2026-05-05', ?, ?, 0, 0, 0, 'N', 0)",
             {id, QString::fromLatin1(valor), QString::fromLatin1(pago)});
        exec("update CHEQUE_EXTERNO set CH_DEVOLVIDO = 'S' where ID = ?", {id});
    }
    ChequesRecebidos::PagamentoDevolvido pagamento(int id, const char* valor)
    {
        ChequesRecebidos::PagamentoDevolvido p;
        p.idCheque = id;
        p.idCliente = 300;
        p.data = kHoje;
        p.idTipoPagamento = 1;
        p.saldo = ChequesRecebidos::SaldoDevolvido(id);
        p.valor = Money::parse(QString::fromLatin1(valor));
        return p;
    }
    QString flag(int id, const char* coluna)
    {
        return value(QString("select %1 from CHEQUE_EXTERNO where ID = ?").arg(coluna), {id}).toString().trimmed();
    }
    // Every later update of `tabela` fails until the test ends.
    void falhaAoAtualizar(const char* tabela)
    {
        exec("create exception E_TESTE_FALHA 'falha injetada'");
        exec(QString("create trigger T_TESTE_FALHA for %1 before update as begin exception E_TESTE_FALHA; end").arg(tabela));
    }

    std::unique_ptr<TfCadCheque_Externo> abre()
    {
        auto f = std::make_unique<TfCadCheque_Externo>();
        f->SetNameMenuAction("ac_cad_chequepreexterno");
        f->resize(1366, 538);
        f->show();
        QApplication::processEvents();
        return f;
    }
    // The form on cheque `id`, in view on the register page.
    std::unique_ptr<TfCadCheque_Externo> abreNo(int id)
    {
        auto f = abre();
        f->edtPesquisa->setText(QString::number(
            value("select NUM_CHEQUE from CHEQUE_EXTERNO where ID = ?", {id}).toInt()));
        f->cbxCampos->setCurrentIndex(2);  // "Nº do Cheque"
        f->cboxTipoConsulta->setCurrentIndex(0);
        f->bbLocalizar->click();
        EXPECT_TRUE(f->DsPrinc()->Locate("ID", id));
        f->ac_visualizar->trigger();
        EXPECT_TRUE(f->NaPaginaCadastro());
        return f;
    }
};

}  // namespace cheques_recebidos_teste
