// The three sale forms (receipt, quote, service order) open on a 1366 x 768 screen and keep
// that size on each of their pages: the list, the record page on each of its tabs, and the
// record being edited. With KORVA_SHOTS set, every page is saved there as a picture, so that
// the forms' captions and layout can be compared between two versions of the program.
#include "tests/sales/NFCupomFixture.h"

#include <QTabWidget>
#include <functional>

#include "platform/Screenshot.h"
#include "sales/uCadOrdemServico.h"
#include "sales/uOrcamento.h"
#include "tests/support/CadastrosDeProduto.h"

using namespace cupom_teste;

namespace {

const QSize kTela(1366, 768);

std::string Tamanho(const QWidget& w) { return QStringLiteral("%1 x %2").arg(w.width()).arg(w.height()).toStdString(); }

class TelasVenda : public NFCupomTest {
protected:
    void SetUp() override
    {
        NFCupomTest::SetUp();
        for (const QString& sql : korva::test::CadastrosDeProduto()) exec(sql);
        exec("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, "
             "ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, "
             "ID_ESTACAO) values (1, 0, 1, 900, 900, 900, 900, '7890001', 'BALAO', 'BALAO LONGO', 20, 20, 50, 'S', '5.102', 1, 0)");
        exec("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, ID_PRODUTOSETOR, "
             "ID_PRODUTOSUBSETOR, ATIVO) values (1, 1, 10, 20, 20, 50, 0, 1, 'S')");
        // One open document of each kind, of today, for client 300: two balloons at 50.
        cupomRow(900);
        exec("update CUPOMFISCAL set TOTALBRUTO = 100, DESCONTO = 0, ACRESCIMO = 0, TOTALLIQUIDO = 100 where IDCUPOM = 900");
        exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, PRECO, PRECOCUSTO, VALORDESCONTO, "
             "VALORACRESCIMO, VALORTOTAL, NCM, CST) values (1, 900, 1, 1, '5.102', 2, 50, 20, 0, 0, 100, '95059000', '000')");
        exec("insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
             "ID_ECF, DATA, HORA, VALIDADO, TOTALBRUTO, DESCONTO, ACRESCIMO, TOTALLIQUIDO, ID_CUPOM_TRANSFERIDO) values (910, 1, "
             "300, 1, 1, 7, '5.102', 1, 0, ?, '10:00:00', 'N', 100, 0, 0, 100, 0)",
             {kHoje});
        exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO) values (1, 910, 1, 2, 50)");
        exec("insert into ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, "
             "HORA, VALIDADO, TOTALBRUTO, TOTALLIQUIDO, DESCONTO, ACRESCIMO, TAXADESCONTO, TAXAACRESCIMO, NUM_ORCAMENTO, "
             "COMISSAO) values (920, 1, 300, 1, 7, '5.102', 1, ?, '10:00:00', 'N', 100, 100, 0, 0, 0, 0, 0, 0)",
             {kHoje});
        exec("insert into ORDEMSERVICOITEM (ID, IDOS, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, "
             "TAXAACRESCIMO, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, TIPOITEM, DESCRICAOSERVICO) values (1, 920, 1, 1, 2, 50, "
             "20, 0, 0, 0, 0, 100, 1, 'MONTAGEM DOS BALOES')");
    }
};

TEST_F(TelasVenda, TheSaleFormsKeepTheScreenSizeOnEveryPage)
{
    const struct {
        const char* nome;
        const char* acao;
        std::function<TfFormBase*()> cria;
    } formularios[] = {
        {"cupom", "ac_mov_cupom", [] { return new TfNFCupom(QStringLiteral("C"), nullptr); }},
        {"orcamento", "ac_mov_orcamento", [] { return new TfOrcamento(nullptr); }},
        {"ordemservico", "ac_mov_ordemservico", [] { return new TfCadOrdemServico(nullptr); }},
    };
    for (const auto& c : formularios) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromLatin1(c.nome);
        std::unique_ptr<TfFormBase> f(c.cria());
        f->SetNameMenuAction(QString::fromLatin1(c.acao));
        // Shown first, then sized as the main window's page sizes it: a window takes at its
        // first show the room of parts the form hides only while it opens, and would keep it.
        f->show();
        QApplication::processEvents();
        f->resize(kTela);
        QApplication::processEvents();
        f->bbLocalizar->click();
        QApplication::processEvents();
        EXPECT_EQ(Tamanho(*f), "1366 x 768") << mensagens().join('|').toStdString();
        SaveScreenshot(f.get(), nome + QStringLiteral("_lista"));

        // The record page of the listed document, tab by tab.
        f->ac_visualizar->trigger();
        QApplication::processEvents();
        for (int aba = 0; aba < f->PaginaExtra->count(); ++aba) {
            if (!f->PaginaExtra->isTabVisible(aba)) continue;
            f->PaginaExtra->setCurrentIndex(aba);
            QApplication::processEvents();
            EXPECT_EQ(Tamanho(*f), "1366 x 768") << aba << mensagens().join('|').toStdString();
            SaveScreenshot(f.get(), nome + QStringLiteral("_aba%1").arg(aba));
        }
        f->PaginaExtra->setCurrentIndex(0);
        f->ac_visualizar->trigger();
        QApplication::processEvents();

        // The same document being edited.
        f->ac_alterar->trigger();
        QApplication::processEvents();
        EXPECT_EQ(Tamanho(*f), "1366 x 768") << mensagens().join('|').toStdString();
        SaveScreenshot(f.get(), nome + QStringLiteral("_edicao"));
        f->ac_cancelar->trigger();
        QApplication::processEvents();
    }
}

}  // namespace
