// The Monday after the week: the office's first outgoing note ("Nota de Saida"), made as a new
// office makes it in the default emission mode ("Padrão Vinco"): the recipient, the CFOP and
// the carrier typed into the header, one item read by its bar code and written with "Gravar
// Item", the note closed, and the NF-e's preview ("Pré Visualizar NF") drawn by the
// program's own integrator, with no certificate and no internet.
#include "tests/app/SemanaFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "fiscal/uNotaFiscal.h"
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"
#include "platform/Money.h"
#include "platform/Process.h"

namespace {

Money DinheiroNota(const QVariant& v) { return v.isNull() ? Money() : Money::parse(v.toString()); }

}  // namespace

void SemanaDoBuffet::NotaDeSaida(Semana& s)
{
    QStringList abertos;
    struct Restaura {
        std::function<bool(const QString&)> abre = ShellOpenHook();
        ~Restaura() { ShellOpenHook() = abre; }
    } restaura;
    // The DANFE the preview opens is only noted.
    ShellOpenHook() = [&abertos](const QString& f) {
        abertos << f;
        return true;
    };
    const int idProduto = Valor("select ID from PRODUTO where CODBAR = '7891234500017'").toInt();
    ASSERT_GT(idProduto, 0);
    const Money estoque = DinheiroNota(Valor("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = ? and ID_EMPRESA = ?",
                                             {idProduto, s.empresa}));

    auto* nota = qobject_cast<TfNotaFiscal*>(AbreNaFaixa(QStringLiteral("Nota de Saida")));
    ASSERT_TRUE(nota);
    EXPECT_EQ(Avisos(), QStringList());
    Clica(nota, QStringLiteral("Incluir"));
    EXPECT_EQ(Avisos(), QStringList());
    // The recipient by its code and Enter, as the header asks.
    Clica(nota->DBEditIDFornecedor);
    QTest::keyClick(nota->DBEditIDFornecedor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(nota->DBEditIDFornecedor, QString::number(s.fornecedor));
    QTest::keyClick(nota->DBEditIDFornecedor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Avisos(), QStringList());
    EXPECT_EQ(nota->EditNomeFornecedor->text().trimmed(), QStringLiteral("BALÕES E COMPANHIA DECORAÇÕES LTDA"));
    Digita(nota->dblID_CFOP, QStringLiteral("5.102"));
    Digita(nota->dblID_Transportadora, QStringLiteral("ENTREGA RÁPIDA"));
    EXPECT_EQ(Avisos(), QStringList());

    // The item: two party kits.
    Aba(nota, QStringLiteral("Incluir Item"));
    Clica(nota->EdtCodigoBarra);
    QTest::keyClicks(nota->EdtCodigoBarra, QStringLiteral("7891234500017"));
    QTest::keyClick(nota->EdtCodigoBarra, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Avisos(), QStringList());
    Digita(nota->editItemQuantidade, QStringLiteral("2"));
    Digita(nota->editItemValorItem, QStringLiteral("42,50"));
    Digita(nota->cBoxItemCFOP, QStringLiteral("5.102"));
    const QStringList antesDoItem = Avisos();
    Clica(nota->btGravarItem);
    const QStringList item = Avisos();
    const auto itens = Linhas("select I.QUANTIDADE, I.VALOR_UNITARIO, I.VALOR_TOTAL, I.ID_CFOP, I.NCM, N.ID from NOTAFISCAL_ITEM I "
                              "join NOTAFISCAL N on N.ID = I.ID_NOTAFISCAL where N.TIPO_OPERACAO = 'S' and I.ID_PRODUTO = ?",
                              {idProduto});
    ASSERT_EQ(itens.size(), 1u) << antesDoItem.join('|').toStdString() << " || " << item.join('|').toStdString();
    EXPECT_EQ(DinheiroNota(itens[0][0]), Money(2));
    EXPECT_EQ(DinheiroNota(itens[0][1]), Money::parse("42.50"));
    EXPECT_EQ(DinheiroNota(itens[0][2]), Money(85));
    EXPECT_EQ(itens[0][3].toString().trimmed(), QStringLiteral("5.102"));
    EXPECT_EQ(itens[0][4].toString().trimmed(), QStringLiteral("95059000"));
    const int idNota = itens[0][5].toInt();

    // Closed while still in edit ("Fechar Nota" saves the header first): the kits leave the stock.
    ASSERT_TRUE(nota->sbFecharNota->isEnabled());
    Clica(nota->sbFecharNota);
    const QStringList fechamento = Avisos();
    EXPECT_EQ(Valor("select STATUS_NOTA from NOTAFISCAL where ID = ?", {idNota}).toString().trimmed(), QStringLiteral("V"))
        << fechamento.join('|').toStdString();
    EXPECT_EQ(DinheiroNota(Valor("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = ? and ID_EMPRESA = ?", {idProduto, s.empresa})),
              estoque - Money(2));

    // The NF-e's preview: the DANFE as the note would go, in the preview folder. The closing
    // went back to the list, on the note.
    EXPECT_FALSE(nota->NaPaginaCadastro());
    Clica(nota, QStringLiteral("Visualizar"));
    ASSERT_TRUE(nota->NaPaginaCadastro()) << Avisos().join('|').toStdString();
    EXPECT_EQ(nota->DBEditID->text().trimmed(), QString::number(idNota));
    Aba(nota, QStringLiteral("Informações Adicionais NFe"));
    AoAbrir<TfProgresso_NFe_NFCe_Vinco>([this](TfProgresso_NFe_NFCe_Vinco& v) {
        ASSERT_TRUE(Espera([&v] { return !v.bExecutar_OnActivate_Form; }));
        QApplication::processEvents();
        Clica(v.bbFechar);
    });
    // The number the note took at its inclusion is kept.
    Responde({IDYES});
    Clica(nota->bbPreVisualizarNFe);
    EXPECT_EQ(JanelasPendentes(), 0);
    const QStringList previa = Avisos();
    EXPECT_EQ(previa, QStringList{QStringLiteral("Nota já com nº \"%1\" NF-e informado.\rSelecione \"SIM\" para continuar com o mesmo numero.")
                                      .arg(Valor("select NUMERO from NOTAFISCAL where ID = ?", {idNota}).toString().trimmed())});
    ASSERT_EQ(abertos.size(), 1) << previa.join('|').toStdString();
    EXPECT_TRUE(abertos[0].startsWith(QDir(PastaDoPrograma()).filePath(QStringLiteral("NFe/NFe/Previa/")))) << abertos[0].toStdString();
    ASSERT_TRUE(QFile::exists(abertos[0]));
    const QString danfe = TextoDoPdf(abertos[0]);
    EXPECT_TRUE(danfe.contains(QStringLiteral("KIT LEMBRANCINHA PRINCESA"))) << danfe.toStdString();
    EXPECT_TRUE(danfe.contains(QStringLiteral("BALÕES E COMPANHIA DECORAÇÕES LTDA"))) << danfe.toStdString();
    EXPECT_TRUE(danfe.contains(QStringLiteral("85,00"))) << danfe.toStdString();
    Clica(nota, QStringLiteral("Sair"));
    EXPECT_EQ(Avisos(), QStringList());
}
