// Friday of the buffet office's week: the computer's folders for the bank's files, the cash
// day, ten party kits sold to the client on the receipt form in two instalments, and from
// the receipt's "Contas à Receber" tab the two instalments registered at the company's bank
// account (the CNAB 400 remittance file) and their bank slips saved as a PDF.
#include "tests/app/SemanaFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "finance/uCaixa.h"
#include "platform/Clock.h"
#include "formparts/uConsultaContaCorrente.h"
#include "platform/Money.h"
#include "sales/uNFCupom.h"
#include "sales/uNFCupomEfetuaPagamento.h"
#include "shell/base/DBControls.h"
#include "shell/uPrincipal.h"

namespace {

// The index of the column titled `titulo` (-1 when none).
int ColunaDoTitulo(const QTableView* grade, const QString& titulo)
{
    const QAbstractItemModel* m = grade->model();
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString().trimmed() == titulo) return c;
    return -1;
}

// The cell in column `coluna` of the first row whose column `chave` shows `texto`.
QModelIndex CelulaDaLinha(const QTableView* grade, const QString& chave, const QString& texto, const QString& coluna)
{
    const int k = ColunaDoTitulo(grade, chave), c = ColunaDoTitulo(grade, coluna);
    const QAbstractItemModel* m = grade->model();
    for (int r = 0; m && k >= 0 && c >= 0 && r < m->rowCount(); ++r)
        if (m->index(r, k).data().toString().trimmed() == texto) return m->index(r, c);
    return {};
}

void ClicaCelula(QTableView* grade, const QModelIndex& celula)
{
    grade->scrollTo(celula);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    QApplication::processEvents();
}

// The main window or a dialog active again after a modal window closed (the offscreen
// platform leaves no window active).
void VoltaAJanela(QWidget& janela)
{
    janela.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
}

// The columns of a fixed-width record, 1-based as the bank's layout names them.
QString Campo400(const QString& linha, int de, int ate) { return linha.mid(de - 1, ate - de + 1); }

}  // namespace

void SemanaDoBuffet::Sexta(Semana& s)
{
    Amanhece(4);
    const QDate hoje = s.segunda.addDays(4);
    ASSERT_GT(s.contaBancaria, 0);
    const QString vendedorNome = Valor("select NOME from VENDEDOR where ID = ?", {s.vendedor}).toString().trimmed();
    const int idProduto = Valor("select ID from PRODUTO where CODBAR = '7891234500017'").toInt();
    ASSERT_GT(idProduto, 0);
    // The waits that pace what the operator sees are no part of what the day does.
    struct SemPausas {
        SemPausas() { Clock::SetPausas(false); }
        ~SemPausas() { Clock::SetPausas(true); }
    } semPausas;

    // ---- this computer's receipts (the ICMS row and the CFOP of its sales) and the folders
    // it keeps the bank's files in.
    const int icms = Valor("select ID from ICMS where PORCICMS = 18").toInt();
    ASSERT_GT(icms, 0);
    const QDir programa(PastaDoPrograma());
    const QString remessas = programa.filePath(QStringLiteral("Cobranca/Remessas"));
    const QString retornos = programa.filePath(QStringLiteral("Cobranca/Retornos"));
    QWidget* locais = AbreNaFaixa(QStringLiteral("Parâmetros Locais"));
    ASSERT_TRUE(locais);
    Aba(locais, QStringLiteral("Cupom Venda"));
    Digita(locais, QStringLiteral("ID ICMS - Praticado no Cupom de Venda"), QString::number(icms) + QStringLiteral(" - "));
    Digita(locais, QStringLiteral("ID CFOP - Praticado no Cupom de Venda"), QStringLiteral("5.102"));
    Aba(locais, QStringLiteral("Cobrança"));
    Digita(locais, QStringLiteral("Salvar arquivos de remessa em"), remessas);
    Digita(locais, QStringLiteral("Diretório do arquivo de retorno"), retornos);
    Clica(locais, QStringLiteral("Salvar"));
    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("Parâmetros gravados com sucesso.")});
    Clica(locais, QStringLiteral("Sair"));

    // ---- the morning: the cash day opens.
    auto* caixa = qobject_cast<TfCaixa*>(AbreNaFaixa(QStringLiteral("Caixa - Tesouraria")));
    ASSERT_TRUE(caixa);
    Clica(caixa, QStringLiteral("Incluir"));
    Avisos();
    Digita(caixa->DBEditMoeda, QStringLiteral("35,50"));
    Digita(caixa->DBEditDinheiro, QStringLiteral("1.250,00"));
    Clica(caixa, QStringLiteral("Salvar"));
    const int dia = Valor("select ID from CAIXA where ID <> 0 and DATA = ? and FECHADO = 'N'", {hoje}).toInt();
    ASSERT_GT(dia, 0) << Avisos().join('|').toStdString();
    Avisos();
    Clica(caixa, QStringLiteral("Sair"));

    // ---- ten kits for the second child's class, sold on the receipt form in two instalments.
    auto* cupom = qobject_cast<TfNFCupom*>(AbreNaFaixa(QStringLiteral("Venda Cliente")));
    ASSERT_TRUE(cupom);
    Avisos();
    LancaVenda(cupom, s, vendedorNome, QStringLiteral("2X 30/60 DIAS"), QStringLiteral("10"));
    const int idCupom = Valor("select max(IDCUPOM) from CUPOMFISCAL where ID_CLIENTE = ? and DATA = ?", {s.cliente, hoje}).toInt();
    ASSERT_GT(idCupom, 0) << Avisos().join('|').toStdString();
    EXPECT_EQ(Money::parse(Valor("select TOTALBRUTO from CUPOMFISCAL where IDCUPOM = ?", {idCupom}).toString()), Money::parse("425.00"))
        << Avisos().join('|').toStdString();
    AoAbrir<TfNFCupomEfetuaPagamento>([this](TfNFCupomEfetuaPagamento& p) {
        VoltaAJanela(p);
        EXPECT_EQ(p.lblTotalReceber->text(), QStringLiteral("425,00"));
        Digita(p.ComboTipoPagamento, QStringLiteral("GERAR CREDI"));
        VoltaAJanela(p);
        Digita(p.EditValorPago, QStringLiteral("425,00"));
        Responde({IDYES});
        Clica(p.botaoSim);
    });
    Clica(cupom->sbFecharCupom);
    VoltaAJanela(Principal());
    EXPECT_EQ(JanelasPendentes(), 0);
    const QStringList fechamento = Avisos();
    EXPECT_EQ(Valor("select VALIDADO from CUPOMFISCAL where IDCUPOM = ?", {idCupom}).toString().trimmed(), QStringLiteral("S"))
        << fechamento.join('|').toStdString();
    for (const QString& t : {QStringLiteral("Deseja finalizar a venda?"), QStringLiteral("CUPOM GRAVADO E FECHADO COM SUCESSO !!!")})
        EXPECT_TRUE(fechamento.contains(t)) << fechamento.join('|').toStdString();
    const auto parcelas = Linhas("select ID, PARCELA, PARCELA_DE, VALOR, DT_VENCIMENTO from LANCAMENTO_A_RECEBER where NUM_NOTA = ? "
                                 "and ID_CLIENTE = ? and TIPO_LANCAMENTO = 'C' and DT_EMISSAO = ? order by PARCELA",
                                 {idCupom, s.cliente, hoje});
    ASSERT_EQ(parcelas.size(), 2u) << fechamento.join('|').toStdString();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parcelas[size_t(i)][1].toInt(), i + 1);
        EXPECT_EQ(parcelas[size_t(i)][2].toInt(), 2);
        EXPECT_EQ(Money::parse(parcelas[size_t(i)][3].toString()), Money::parse("212.50"));
        EXPECT_EQ(parcelas[size_t(i)][4].toDate(), hoje.addDays(30 * (i + 1)));
        s.boletos << parcelas[size_t(i)][0].toInt();
    }

    // ---- the instalments registered at the bank. The company issues NFC-e (set on Thursday), so
    // the closed receipt stays on its page, ready for its emission: the operator goes to its
    // "Contas à Receber" tab, ticks the two by their due dates and writes the remittance to the
    // account's bank.
    ASSERT_TRUE(cupom->NaPaginaCadastro()) << Avisos().join('|').toStdString();
    Aba(cupom, QStringLiteral("Contas à Receber"));
    EXPECT_EQ(Avisos(), QStringList());
    auto* vencimentos = cupom->GridVencimentos;
    ASSERT_TRUE(vencimentos->isVisible());
    QStringList datas;
    for (int i = 1; i <= 2; ++i) datas << hoje.addDays(30 * i).toString(QStringLiteral("dd/MM/yyyy"));
    // Every mark cleared, then the two ticked in their "Gerar Boleto" cells.
    const auto marcaAsDuas = [&] {
        Clica(cupom, QStringLiteral("Desmarcar Todos"));
        for (const QString& data : datas) {
            const QModelIndex marca = CelulaDaLinha(vencimentos, QStringLiteral("Vencimento"), data, QStringLiteral("Gerar Boleto"));
            ASSERT_TRUE(marca.isValid()) << data.toStdString();
            ClicaCelula(vencimentos, marca);
        }
    };
    marcaAsDuas();
    AoAbrir<TfConsultaContaCorrente>([this](TfConsultaContaCorrente& c) {
        const QModelIndex conta = CelulaDaLinha(c.Grid, QStringLiteral("Conta Corrente"), QStringLiteral("0012345"), QStringLiteral("Conta Corrente"));
        ASSERT_TRUE(conta.isValid());
        // The account's row clicked, and Enter takes it.
        ClicaCelula(c.Grid, conta);
        QTest::keyClick(c.Grid, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(c.Confirmou);
    });
    Clica(cupom, QStringLiteral("Gerar Remessa"));
    EXPECT_EQ(JanelasPendentes(), 0);
    const QStringList remessa = Avisos();
    ASSERT_EQ(remessa.size(), 2) << remessa.join('|').toStdString();
    EXPECT_EQ(remessa[0], QStringLiteral("Deseja definir todos os vencimentos para o banco: BRADESCO?"));
    const QString prefixo = QStringLiteral("Remessa 1 gerada com os nossos números 1 a 2:\r");
    ASSERT_TRUE(remessa[1].startsWith(prefixo)) << remessa[1].toStdString();
    const QString arquivoRemessa = QDir::fromNativeSeparators(remessa[1].mid(prefixo.size()));
    EXPECT_EQ(QFileInfo(arquivoRemessa).absolutePath(), QFileInfo(remessas).absoluteFilePath());
    s.arquivos << arquivoRemessa;

    // The account's counters moved on, the instalments carry the account and their numbers.
    const auto contadores = Linhas("select ULTIMO_NOSSO_NUMERO, ULTIMA_REMESSA from BANCO_CONTA where ID = ?", {s.contaBancaria});
    ASSERT_EQ(contadores.size(), 1u);
    EXPECT_EQ(contadores[0][0].toInt(), 2);
    EXPECT_EQ(contadores[0][1].toInt(), 1);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto r = Linhas("select NOSSONUMERO, ID_BANCO_CONTA, GEROUBOLETO, TITULOENVIADO, DATADEFINIUTITULO "
                              "from LANCAMENTO_A_RECEBER where ID = ?", {s.boletos[i]});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][0].toString().trimmed(), QString::number(i + 1));
        EXPECT_EQ(r[0][1].toInt(), s.contaBancaria);
        EXPECT_EQ(r[0][2].toString().trimmed(), QStringLiteral("S"));
        EXPECT_EQ(r[0][3].toString().trimmed(), QStringLiteral("N"));
        EXPECT_EQ(r[0][4].toDate(), hoje);
    }

    // The CNAB 400 file: a header, one detail per instalment and a trailer, 400 characters each.
    QFile f(arquivoRemessa);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivoRemessa.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QStringList linhas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    ASSERT_EQ(linhas.size(), 4) << bytes.constData();
    for (int i = 0; i < linhas.size(); ++i) {
        EXPECT_EQ(linhas[i].size(), 400) << i;
        EXPECT_EQ(Campo400(linhas[i], 395, 400), QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'))) << i;
    }
    const QString razao = Valor("select RAZAOSOCIAL from EMPRESA where ID = ?", {s.empresa}).toString().trimmed().toUpper();
    const QString& header = linhas[0];
    EXPECT_EQ(Campo400(header, 1, 26), QStringLiteral("01REMESSA01COBRANCA       "));
    EXPECT_EQ(Campo400(header, 27, 46), QStringLiteral("00000000000001234567"));
    EXPECT_EQ(Campo400(header, 47, 76), razao.leftJustified(30, QLatin1Char(' '), true));
    EXPECT_EQ(Campo400(header, 77, 94), QStringLiteral("237BRADESCO       "));
    EXPECT_EQ(Campo400(header, 95, 100), hoje.toString(QStringLiteral("ddMMyy")));
    EXPECT_EQ(Campo400(header, 109, 117), QStringLiteral("MX0000001"));
    const QString nomeCliente = Valor("select NOME from CLIENTE where ID = ?", {s.cliente}).toString().trimmed();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QString& d = linhas[i + 1];
        EXPECT_EQ(Campo400(d, 1, 1), QStringLiteral("1"));
        EXPECT_EQ(Campo400(d, 22, 37), QStringLiteral("009033810012345") + QStringLiteral("6"));
        EXPECT_EQ(Campo400(d, 71, 81), QStringLiteral("%1").arg(i + 1, 11, 10, QLatin1Char('0')));
        EXPECT_EQ(Campo400(d, 109, 110), QStringLiteral("01"));
        EXPECT_EQ(Campo400(d, 121, 126), hoje.addDays(30 * (i + 1)).toString(QStringLiteral("ddMMyy")));
        EXPECT_EQ(Campo400(d, 127, 139), QStringLiteral("0000000021250"));
        EXPECT_EQ(Campo400(d, 148, 149), QStringLiteral("01"));
        EXPECT_EQ(Campo400(d, 151, 156), hoje.toString(QStringLiteral("ddMMyy")));
        EXPECT_EQ(Campo400(d, 157, 158), QStringLiteral("06"));
        EXPECT_EQ(Campo400(d, 219, 234), QStringLiteral("0100011144477735"));
        EXPECT_EQ(Campo400(d, 235, 274), nomeCliente.toUpper().leftJustified(40, QLatin1Char(' '), true));
    }
    EXPECT_EQ(Campo400(linhas[3], 1, 394), QStringLiteral("9").leftJustified(394, QLatin1Char(' ')));

    // ---- the slips of the two, previewed and saved as a PDF beside the remittance. The tab
    // shows the instalments again with their numbers, unmarked: the two are ticked again.
    marcaAsDuas();
    const QString pdf = QDir(remessas).filePath(QStringLiteral("Boletos_Venda_%1.pdf").arg(idCupom));
    dialogs->files.push_back(pdf);
    AoAbrir([this](QDialog& previa) {
        Clica(&previa, QStringLiteral("Salvar PDF"));
        Clica(&previa, QStringLiteral("Fechar"));
    });
    Clica(cupom, QStringLiteral("Imprimir Boleto"));
    EXPECT_EQ(JanelasPendentes(), 0);
    EXPECT_EQ(Avisos(), QStringList());
    ASSERT_TRUE(QFile::exists(pdf));
    s.arquivos << pdf;
    const QString boletos = TextoDoPdf(pdf);
    // Each slip: the bank and its place of payment (the account names none), the payee and
    // its account, the payer with the CPF's digits, the value, the due date and the nosso
    // número with its check digit.
    QStringList trechos{QStringLiteral("237-2"), QStringLiteral("Pagar preferencialmente nas agencias do Bradesco"),
                        razao + QStringLiteral(" - CNPJ: 11.222.333/0001-81 3381-2/0012345-6"),
                        nomeCliente.toUpper() + QStringLiteral(" 11144477735"), QStringLiteral("R$ 212,50")};
    for (int i = 1; i <= 2; ++i) trechos << hoje.addDays(30 * i).toString(QStringLiteral("dd/MM/yyyy"));
    for (int i = 1; i <= 2; ++i) trechos << QStringLiteral("09/%1-").arg(i, 11, 10, QLatin1Char('0'));
    for (const QString& t : trechos) EXPECT_TRUE(boletos.contains(t, Qt::CaseInsensitive)) << t.toStdString() << "\n" << boletos.toStdString();
    // Printing changed neither the instalments nor the counters.
    EXPECT_EQ(Valor("select ULTIMO_NOSSO_NUMERO from BANCO_CONTA where ID = ?", {s.contaBancaria}).toInt(), 2);

    if (const QString guarda = qEnvironmentVariable("KORVA_SEMANA_ARQUIVOS"); !guarda.isEmpty())
        for (const QString& a : {arquivoRemessa, pdf}) QFile::copy(a, QDir(guarda).filePath(QFileInfo(a).fileName()));
    Clica(cupom, QStringLiteral("Sair"));
    EXPECT_EQ(Principal().PageCount(), 0);
}
