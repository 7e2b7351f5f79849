// The export of several receipts of one client as one NF-e in the TXT layout: the search, the
// marks, the note gathered from the marked receipts (checked by the independent layout
// reader), and the export as one unit with the number sequence.
#include "tests/fiscal/NotaFiscalFixture.h"
#include "tests/support/CadastrosDeProduto.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "fiscal/uGerarTXTVariasNotas.h"
#include "platform/IniFile.h"
#include "platform/Screenshot.h"
#include "tests/support/ConsultaClienteRespondida.h"
#include "tests/fiscal/txt/LeitorTXTNFe.h"

using namespace nota_teste;

namespace {

// The fixture drives the export window as a user would: it stores receipts and items, searches by
// client, marks rows, presses the export button and then looks at the file, the database and the
// messages. Master data and tax settings are the same for each test, so a test adds just the
// receipts it is about. The window works on a dataset shared through DMClient, which the helpers
// read directly, moving its current row as they go. Amounts are chosen so that shares and
// roundings can be checked by hand against the fields of the TXT records.
class GerarTXTVariasNotas : public NotaFiscalTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the database and its folder are used from the next
        // line on.
        NotaFiscalTest::SetUp();
        // Points the program folder at the test database's folder, where the ini file written
        // below names the export directory.
        SetProgramFolderForTests(db->folder());
        pasta = db->folder() + "/nfe";
        QFile ini(db->folder() + "/ConfigCaminhos.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[NFe]\r\nDiretorioNFe=" + pasta + "\r\n").toUtf8());
        ini.close();

        exec("update MUNICIPIO set CD_PREVIDENCIA = 3550308, NOME = 'SAO PAULO' where ID = 9001");
        // The foreign municipality has state EX and city code 0, so the code and name in a foreign
        // client's address record have to be replaced by fixed ones.
        exec("update or insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO, CD_PREVIDENCIA) values (9002, 'MIAMI', 'EX', 'MIAMI', 0) "
             "matching (ID)");
        exec("update EMPRESA set ID_MUNICIPIO = 9001, CNPJ = '11.222.333/0001-81', RAZAOSOCIAL = 'FESTA FELIZ LTDA', "
             "NOMEFANTASIA = 'FESTA FELIZ', INSCRICAO_ESTADUAL = '123456789', ENDERECO = 'RUA DAS FLORES', ENDERECONUM = '10', "
             "CEP = '01234-567', FONE1 = '(11) 3333-4444', TIPO_REGIME = 'S' where ID = 1");
        exec("update or insert into PAIS (ID, CODIGO, NOME_PTBR) values (1, 1058, 'Brasil') matching (ID)");
        // The code 2496, not the key 2, is what the address record of client 301 must carry.
        exec("update or insert into PAIS (ID, CODIGO, NOME_PTBR) values (2, 2496, 'Estados Unidos') matching (ID)");
        exec("update or insert into CLIENTETIPO (ID, DESCRICAO) values (0, 'CONSUMIDOR') matching (ID)");
        exec("insert into VENDEDOR (ID, ID_EMPRESA, NOME, FONE1, ID_MUNICIPIO, ATIVO) values (7, 1, 'VENDEDORA', '1111', 9001, 'S')");
        // The two payment forms differ in TIPOAVISTA. Form 1 leads to indicator 0 in record B and
        // form 2 to indicator 1.
        formaPagamento(1, "A VISTA", "S");
        formaPagamento(2, "A PRAZO", "N");
        cliente(300, "MARIA DA FESTA", 9001, 1, "F", "123.456.789-09");
        cliente(301, "JOHN SMITH", 9002, 2, "F", "");
        // These registrations come before the products, whose rows refer to them by the key 900.
        for (const QString& sql : korva::test::CadastrosDeProduto()) exec(sql);
        produto(1, "7890001", "BALAO");
        produto(2, "7890002", "VELA");

        // The tax settings are written straight into the shared settings object instead of being
        // loaded. The object outlives the test, so they are set again each time. The rates 0.65
        // and 3.0 are the ones the PIS and COFINS checks calculate with.
        TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
        cfg->Emit_CRT = "1";
        cfg->Emit_PIS = 0.65;
        cfg->Emit_COFINS = 3.0;
        cfg->Emit_CNAE = "5620102";
        cfg->Emit_CodigoPais = 1058;
        cfg->Emit_Pais = "Brasil";
        cfg->UsarDescr_Longa_Cupom = "N";
    }
    void TearDown() override
    {
        // The window is destroyed first, while the program folder and the database it was opened
        // on are still there.
        tela.reset();
        SetProgramFolderForTests(QString());
        NotaFiscalTest::TearDown();
    }

    void formaPagamento(int id, const char* nome, const char* aVista)
    {
        exec("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, TIPONOTA, QTDPARCELAS, FORMACALCULO, DATA_ALT, GERACREDIARIO, ATIVO, "
             "TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO, TIPOAVISTA) values (?, 1, ?, 'N', 1, '0/', '2026-01-01', 'N', 'S', 'S', 1, ?)",
             {id, QString::fromLatin1(nome), QString::fromLatin1(aVista)});
    }
    void cliente(int id, const char* nome, int municipio, int pais, const char* pfpj, const char* cpf)
    {
        // The client's own UF is 'SP' even for the foreign client, so the EX expected in the
        // address record cannot come from this column. The one municipality given serves as home,
        // billing and business address.
        exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, "
             "ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, "
             "UF, CPF, ENDERECO, CEP) values (?, 1, ?, ?, 0, 7, ?, ?, '1990-01-01', 'S', ?, ?, 0, 0, 0, 0, ?, 'SP', ?, 'AV BRASIL', "
             "'04567-000')",
             {id, QString::fromUtf8(nome), QString::fromUtf8(nome), municipio, QString::fromLatin1(pfpj), municipio, municipio, pais,
              QString::fromLatin1(cpf)});
    }
    void produto(int id, const char* codbar, const char* nome)
    {
        exec("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, "
             "ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, "
             "ID_ESTACAO) values (?, 0, 1, 900, 900, 900, 900, ?, ?, ?, 20, 20, 50, 'S', '5.102', 1, 0)",
             {id, QString::fromLatin1(codbar), QString::fromLatin1(nome), QString::fromLatin1(nome)});
    }
    // A validated receipt in edition, numbered as the receipt form leaves it.
    void cupom(int id, int cliente, const char* liquido, const char* desconto = "0", int forma = 1, const QDate& data = kHoje,
               const char* situacao = "E")
    {
        // The number starts as the receipt's id and the series as 9, so an untouched receipt 10
        // reads "10/9/E". The net value is also stored as the gross one, and tests with freight or
        // ST correct the gross afterwards.
        exec("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, "
             "ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, TIPO_OPERACAO, NFE_SITUACAO, TOTALBRUTO, TOTALLIQUIDO, DESCONTO, TOTICMS, "
             "NUMERO, SERIE, NUM_ORCAMENTO, TIPO_FRETE) values (?, 1, ?, ?, 1, 7, '5.102', 1, 0, ?, '10:00:00', 's', 'V', ?, ?, ?, "
             "?, 0, ?, '9', 0, 9)",
             {id, cliente, forma, data, QString::fromLatin1(situacao), QString::fromLatin1(liquido), QString::fromLatin1(liquido),
              QString::fromLatin1(desconto), QString::number(id)});
    }
    void item(int cupom, int n, int produto, const char* qtd, const char* preco, const char* base = "0")
    {
        // The ICMS rate is fixed at 18 and the item's own discount at 0, so a discount found in
        // the note comes from the receipt. With the default base of 0 an item adds nothing to the
        // ICMS totals.
        exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, VALORDESCONTO, VALORACRESCIMO, BASE_ICMS, "
             "ICMS, NCM, ID_CFOP) values (?, ?, 1, ?, ?, ?, 0, 0, ?, 18, '95059000', '5.102')",
             {n, cupom, produto, QString::fromLatin1(qtd), QString::fromLatin1(preco), QString::fromLatin1(base)});
    }

    TfrmGerarTXTVariasNotas& abre(int cliente)
    {
        // Replaces the window of an earlier call, so a reference returned before is no longer
        // valid after the next one. A client of 0 leaves the code as the window sets it and the
        // search runs without a client.
        tela = std::make_unique<TfrmGerarTXTVariasNotas>(nullptr);
        tela->show();
        QApplication::processEvents();
        if (cliente > 0) tela->edtCodigoCliente->setText(QString::number(cliente));
        tela->bbLocalizar->click();
        QApplication::processEvents();
        return *tela;
    }
    TClientDataSet& lista() { return *DMClient->cdsCupomRel; }
    QList<int> listados()
    {
        QList<int> l;
        // A search that was refused may leave the dataset closed, which counts as an empty list.
        // Otherwise the loop ends past the last row, so a test that depends on the current row
        // must position it again.
        if (!lista().Active()) return l;
        for (lista().First(); !lista().Eof(); lista().Next()) l << lista().FieldByName("IDCUPOM").AsInteger();
        return l;
    }
    // QDir gives an empty list for a folder that does not exist, so this also works before the
    // first export.
    QStringList arquivos() { return QDir(pasta).entryList(QDir::Files); }
    leitor_txt::Resultado leUnico()
    {
        const QStringList a = arquivos();
        // Demands exactly one file. With none or several it returns a result holding an error such
        // as "0 arquivos", which the caller's check of ok() then prints.
        if (a.size() != 1) {
            leitor_txt::Resultado r;
            r.erros << QStringLiteral("%1 arquivos").arg(a.size());
            return r;
        }
        return leitor_txt::LeArquivo(pasta + "/" + a.first());
    }
    // Joins number, series and status into one text, so that a single comparison shows whether a
    // receipt was touched: "10/9/E" before the export, "00000001/1/I" after it.
    QString situacao(int id) { return value("select NUMERO || '/' || SERIE || '/' || NFE_SITUACAO from CUPOMFISCAL where IDCUPOM = ?", {id}).toString(); }

    QString pasta;
    std::unique_ptr<TfrmGerarTXTVariasNotas> tela;
};

}  // namespace

TEST_F(GerarTXTVariasNotas, NoClientOrNoMarkIsRefusedAndTouchesNothing)
{
    // The receipt exists from the start, so the refusals below are due to the missing client or
    // mark and not to an empty database.
    cupom(10, 300, "100");
    item(10, 1, 1, "2", "50");
    TfrmGerarTXTVariasNotas& f = abre(0);
    EXPECT_EQ(mensagens(), QStringList({"Não é permitido gerar um arquivo para vários clientes!"}));
    EXPECT_FALSE(lista().Active() && !lista().IsEmpty());
    // Recorded messages add up until they are cleared, and the next check expects the export's own
    // message alone.
    dialogs->clear();
    f.bbGravar->click();
    EXPECT_EQ(mensagens(), QStringList({"Não é permitido gerar um arquivo para vários clientes!"}));

    // A client chosen, nothing marked.
    f.edtCodigoCliente->setText("300");
    f.bbLocalizar->click();
    EXPECT_EQ(listados(), QList<int>({10}));
    dialogs->clear();
    f.bbGravar->click();
    EXPECT_EQ(mensagens(), QStringList({"Atenção...\rMarque ao menos uma venda para gerar o arquivo da NF-e."}));
    EXPECT_TRUE(arquivos().isEmpty());
    // No row in the sequence table means that the refused export did not use up a number.
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
    EXPECT_EQ(situacao(10), "10/9/E");

    // Reset of the client.
    f.LabelClienteDblClick();
    // The double click puts back "*", the code that stands for no particular client, along with
    // the matching caption.
    EXPECT_EQ(f.edtCodigoCliente->text(), "*");
    EXPECT_EQ(f.LClienteDescricao->text(), TfrmGerarTXTVariasNotas::kSemNome);
}

TEST_F(GerarTXTVariasNotas, TheMarksFollowTheButtonsAndTheMarkColumn)
{
    for (int id : {10, 11, 12}) cupom(id, 300, "10");
    cupom(13, 300, "10", "0", 1, kHoje, "A");  // authorised: not listed
    cupom(14, 301, "10");                       // another client
    TfrmGerarTXTVariasNotas& f = abre(300);
    EXPECT_EQ(listados(), QList<int>({10, 11, 12}));
    // Writes one character per row in list order, S for marked and - for not marked. It walks the
    // dataset to its end, so the clicks below name their row explicitly.
    auto marcas = [this] {
        QString s;
        for (lista().First(); !lista().Eof(); lista().Next()) s += lista().FieldByName("xCheck").AsString() == "S" ? "S" : "-";
        return s;
    };
    EXPECT_EQ(marcas(), "---");
    f.sbMTodos->click();
    EXPECT_EQ(marcas(), "SSS");
    f.sbDTodos->click();
    EXPECT_EQ(marcas(), "---");
    // A click in the mark column toggles that row; in another column it does nothing.
    ASSERT_GE(f.ColunaMarca(), 0);
    // Rows count from 0, so row 1 is receipt 11.
    f.GridCellClick(1, f.ColunaMarca());
    EXPECT_EQ(marcas(), "-S-");
    f.GridCellClick(2, f.ColunaMarca() + 1);
    EXPECT_EQ(marcas(), "-S-");
    // Each row is flipped, not just the current one: "-S-" becomes "S-S".
    f.sbInverter->click();
    EXPECT_EQ(marcas(), "S-S");
    f.resize(1007, 506);
    SaveScreenshot(&f, "janela_TfrmGerarTXTVariasNotas_marcada");
    // A new search starts unmarked.
    f.bbLocalizar->click();
    EXPECT_EQ(marcas(), "---");
}

TEST_F(GerarTXTVariasNotas, TwoReceiptsBecomeOneNoteWithOneNumber)
{
    // Receipt 10 is worth 2 x 25 + 1 x 50 = 100 and receipt 11 is worth 2.5 x 20 = 50. Each item
    // has an ICMS base of 50, so the totals come to 150.00 of goods and 150.00 of base.
    cupom(10, 300, "100");
    item(10, 1, 1, "2", "25", "50");
    item(10, 2, 2, "1", "50", "50");
    cupom(11, 300, "50");
    item(11, 1, 1, "2.5", "20", "50");
    cupom(12, 300, "70");  // not marked
    item(12, 1, 1, "1", "70");
    TfrmGerarTXTVariasNotas& f = abre(300);
    lista().First();
    // Rows 0 and 1 are receipts 10 and 11. Receipt 12 stays unmarked to show that the export
    // leaves it out.
    f.GridCellClick(0, f.ColunaMarca());
    f.GridCellClick(1, f.ColunaMarca());
    dialogs->clear();
    f.bbGravar->click();

    EXPECT_EQ(mensagens(), QStringList({"Arquivo gerado com sucesso em: " + pasta + "/ Nota Fiscal N°: 00000001 Série: 1"}));
    const leitor_txt::Resultado r = leUnico();
    ASSERT_TRUE(r.ok()) << r.erros.join('\n').toStdString();
    // The name is made of NFE, the eight-digit number 00000001, the series 1 and the date, which
    // is why the digits read 000000011.
    EXPECT_EQ(arquivos(), QStringList({"NFE000000011" + kHoje.toString("ddMMyyyy") + ".TXT"}));
    // One number and series for both, the unmarked one untouched; the sequence advanced once.
    EXPECT_EQ(situacao(10), "00000001/1/I");
    EXPECT_EQ(situacao(11), "00000001/1/I");
    EXPECT_EQ(situacao(12), "12/9/E");
    EXPECT_EQ(value("select XMLNFEGERADO || XMLNFEENVIADO from CUPOMFISCAL where IDCUPOM = 11").toString(), "SS");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
    EXPECT_EQ(value("select cast(NUM_NOTA as integer) from SEQUENCIAL_NFE").toInt(), 1);
    // The exported files are recorded in a database of their own, reached through a separate
    // connection.
    QSqlQuery q(DMServer->ConexaoDBNFe());
    ASSERT_TRUE(q.exec("select NUMNFE, SERIE from ARQUIVOSNFE"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    // The exported receipts leave the search.
    EXPECT_EQ(listados(), QList<int>({12}));

    const leitor_txt::Registro b = r.primeiro("B");
    EXPECT_EQ(b.campos[0], "35");
    EXPECT_EQ(b.campos[1], "00000001");
    EXPECT_EQ(b.campos[3], "0");  // the last receipt's own payment form is a cash one
    EXPECT_EQ(b.campos[6], QString("1").leftJustified(9));
    EXPECT_EQ(b.campos[10], "1");
    const QList<leitor_txt::Registro> h = r.todos("H");
    ASSERT_EQ(h.size(), 3);
    // Item numbers run on across the receipts: two items of receipt 10 and one of receipt 11
    // become 1, 2 and 3.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(h[i].campos[0].trimmed(), QString::number(i + 1));
    const QList<leitor_txt::Registro> i = r.todos("I");
    EXPECT_EQ(i[0].campos[0].trimmed(), "7890001");
    EXPECT_EQ(i[0].campos[7], "2.0000");
    EXPECT_EQ(i[0].campos[9], "50.00");
    // The quantity is kept: 2.5 stays 2.5000 and its value is 50.00.
    EXPECT_EQ(i[2].campos[7], "2.5000");
    EXPECT_EQ(i[2].campos[8], "20.0000");
    EXPECT_EQ(i[2].campos[9], "50.00");
    // The settings' rates: 50.00 x 0.65 % and 3 %.
    const QList<leitor_txt::Registro> q02 = r.todos("Q02");
    // 50.00 x 0.65 % is 0.325, rounded to 0.33 for the item; 50.00 x 3 % is 1.50.
    EXPECT_EQ(q02[0].campos, QStringList({"01", "50.00", "0.65", "0.33"}));
    EXPECT_EQ(r.todos("S02")[0].campos, QStringList({"01", "50.00", "3.00", "1.50"}));
    EXPECT_TRUE(r.primeiro("N10h").campos.mid(0, 2) == QStringList({"0", "900"}));
    const QList<leitor_txt::Registro> y = r.todos("Y07");
    ASSERT_EQ(y.size(), 2);
    // One duplicate per receipt, numbered from 1 and carrying that receipt's net value. Number and
    // text fields are padded to their full width, so the comparison must pad too.
    EXPECT_EQ(y[0].campos, QStringList({QString("1").leftJustified(60), kHoje.toString("yyyy-MM-dd"), "100.00"}));
    EXPECT_EQ(y[1].campos, QStringList({QString("2").leftJustified(60), kHoje.toString("yyyy-MM-dd"), "50.00"}));
    // An NF-e of layout 3.10: the payment indicator is record B's, no payment group (YA).
    EXPECT_TRUE(r.todos("YA").isEmpty());
    const QStringList w02 = r.primeiro("W02").campos;
    EXPECT_EQ(w02[0], "150.00");  // the items' ICMS bases
    // 18 % of the 150.00 base.
    EXPECT_EQ(w02[1], "27.00");
    EXPECT_EQ(w02[5], "150.00");
    EXPECT_EQ(w02[14], "150.00");
    // Three items at 0.33 give 0.99, whereas 0.65 % of 150.00 taken at once would round to 0.98.
    // The total must be the sum of the rounded item values.
    EXPECT_EQ(w02[11], "0.99");  // the items' 0.33 each
    EXPECT_EQ(r.primeiro("X").campos, QStringList({"9"}));
    EXPECT_EQ(r.primeiro("E03").campos, QStringList({"12345678909"}));
    // The export record belongs to foreign clients, and this one is in Brazil.
    EXPECT_TRUE(r.todos("ZA").isEmpty());
}

TEST_F(GerarTXTVariasNotas, TheReceiptDiscountIsSharedAndAForeignClientGetsTheExportRecords)
{
    // Three items of 50 make 150, and the discount of 9 leaves the net 141. Payment form 2 is the
    // one that is not cash.
    cupom(20, 301, "141", "9", 2);
    item(20, 1, 1, "1", "50");
    item(20, 2, 2, "1", "50");
    item(20, 3, 1, "1", "50");
    // The text mixes lower case, accents and a pipe, so one value covers each of the conversions
    // checked below.
    exec("update CUPOMFISCAL set INFORMACOES_ADD_COMPLEMENTARES = ? where IDCUPOM = 20", {QString("Entrega às 15h | portão 2")});
    TfrmGerarTXTVariasNotas& f = abre(301);
    f.sbMTodos->click();
    f.bbGravar->click();
    const leitor_txt::Resultado r = leUnico();
    ASSERT_TRUE(r.ok()) << r.erros.join('\n').toStdString();
    // A third of the discount goes to each item, as they have equal values: 9.00 x 50 / 150 =
    // 3.00.
    for (const leitor_txt::Registro& i : r.todos("I")) EXPECT_EQ(i.campos[16], "3.00");
    // The totals add up: vProd is the items' 150.00, vDesc their 9.00 and vNF the difference.
    const QStringList w02 = r.primeiro("W02").campos;
    EXPECT_EQ(w02[5], "150.00");
    EXPECT_EQ(w02[8], "9.00");
    EXPECT_EQ(w02[14], "141.00");
    // Simples: the receipt's complementary text, folded and with its pipe made a blank.
    EXPECT_EQ(r.primeiro("Z").campos[1], QString("ENTREGA AS 15H   PORTAO 2").leftJustified(5000));
    const leitor_txt::Registro b = r.primeiro("B");
    EXPECT_EQ(b.campos[3], "1");  // not a cash payment form
    // A client abroad gives 3 here, where the domestic client of the earlier test gives 1.
    EXPECT_EQ(b.campos[10], "3");
    const leitor_txt::Registro e05 = r.primeiro("E05");
    // The municipality's own code is 0 and its name MIAMI; for an address abroad the record takes
    // this code and EXTERIOR instead.
    EXPECT_EQ(e05.campos[4], "9999999");
    EXPECT_EQ(e05.campos[5].trimmed(), "EXTERIOR");
    EXPECT_EQ(e05.campos[6], "EX");
    EXPECT_EQ(e05.campos[8].trimmed(), "2496");
    // Simples: an export is immune (CSOSN 300), in the Simples' own group.
    EXPECT_EQ(r.todos("N10d").size(), 3);
    EXPECT_EQ(r.primeiro("N10d").campos, QStringList({"0", "300"}));
    EXPECT_EQ(r.registros.last().codigo, "ZA");
    // The export record closes the file, and its two place fields both repeat the company's
    // street.
    EXPECT_EQ(r.registros.last().campos, QStringList({"SP", "RUA DAS FLORES", "RUA DAS FLORES"}));
}

// A discount that does not divide evenly: the last item takes the cents the shares left, so the
// items' discounts add up to the receipt's.
TEST_F(GerarTXTVariasNotas, AnUnevenDiscountIsSharedSoThatItAddsUp)
{
    // 150 of goods less 10 of discount gives the net 140. A third of 10.00 has no exact value in
    // cents.
    cupom(21, 300, "140", "10");
    item(21, 1, 1, "1", "50");
    item(21, 2, 2, "1", "50");
    item(21, 3, 1, "1", "50");
    TfrmGerarTXTVariasNotas& f = abre(300);
    f.sbMTodos->click();
    f.bbGravar->click();
    const leitor_txt::Resultado r = leUnico();
    ASSERT_TRUE(r.ok()) << r.erros.join('\n').toStdString();
    QStringList descontos;
    for (const leitor_txt::Registro& i : r.todos("I")) descontos << i.campos[16];
    // The first two items get 10.00 / 3 rounded to 3.33, and the last gets what remains: 10.00 -
    // 6.66 = 3.34.
    EXPECT_EQ(descontos, QStringList({"3.33", "3.33", "3.34"}));
    const QStringList w02 = r.primeiro("W02").campos;
    EXPECT_EQ(w02[5], "150.00");
    EXPECT_EQ(w02[8], "10.00");
    EXPECT_EQ(w02[14], "140.00");
}

// What the client pays beyond the goods reaches the note: the receipt's freight, insurance and
// other expenses are shared among its items (the last one taking the cents the shares left) and
// the note's total is the duplicates' sum.
TEST_F(GerarTXTVariasNotas, TheReceiptsFreightInsuranceAndOtherExpensesAreInTheNotesTotal)
{
    // The net value is the goods plus the extras: 100 + 7 + 2 + 3.01 = 112.01.
    cupom(22, 300, "112.01", "0");
    // Lowers the gross to the goods' value, because cupom() stored the net amount in both columns.
    exec("update CUPOMFISCAL set TOTALBRUTO = 100, TOTAL_FRETE = 7, TOTAL_SEGURO = 2, OUTRAS_DESPESAS_ACESSORIAS = 3.01 "
         "where IDCUPOM = 22");
    item(22, 1, 1, "1", "50");
    item(22, 2, 2, "1", "50");
    // The second receipt has freight but neither insurance nor other expenses: 50 + 5 = 55. It
    // shows that each receipt's extras stay with its own items.
    cupom(23, 300, "55", "0");
    exec("update CUPOMFISCAL set TOTALBRUTO = 50, TOTAL_FRETE = 5 where IDCUPOM = 23");
    item(23, 1, 1, "1", "50");
    TfrmGerarTXTVariasNotas& f = abre(300);
    f.sbMTodos->click();
    f.bbGravar->click();
    const leitor_txt::Resultado r = leUnico();
    ASSERT_TRUE(r.ok()) << r.erros.join('\n').toStdString();
    QStringList fretes, seguros, outras;
    for (const leitor_txt::Registro& i : r.todos("I")) {
        fretes << i.campos[14];
        seguros << i.campos[15];
        outras << i.campos[17];
    }
    // The 7.00 of receipt 22 is split over its two items, while the single item of receipt 23
    // takes its 5.00 whole.
    EXPECT_EQ(fretes, QStringList({"3.50", "3.50", "5.00"}));
    // An extra the receipt does not have leaves the field empty rather than "0.00".
    EXPECT_EQ(seguros, QStringList({"1.00", "1.00", ""}));
    // Half of 3.01 is 1.505. The first item gets 1.51 and the last one the remaining 1.50, so that
    // they still add up to 3.01.
    EXPECT_EQ(outras, QStringList({"1.51", "1.50", ""}));
    const QStringList w02 = r.primeiro("W02").campos;
    EXPECT_EQ(w02[5], "150.00");   // the goods
    EXPECT_EQ(w02[6], "12.00");    // 7.00 + 5.00 of freight
    EXPECT_EQ(w02[7], "2.00");     // insurance
    EXPECT_EQ(w02[13], "3.01");    // other expenses
    // The same total is reached from the other side: 150.00 + 12.00 + 2.00 + 3.01 = 167.01.
    EXPECT_EQ(w02[14], "167.01");  // what the two duplicates charge: 112.01 + 55.00
    QStringList duplicatas;
    for (const leitor_txt::Registro& y : r.todos("Y07")) duplicatas << y.campos[2];
    EXPECT_EQ(duplicatas, QStringList({"112.01", "55.00"}));
}

// The ICMS-ST a receipt charges with its goods (its items' own) reaches the items' ICMS group,
// the note's ST totals and its total: 100.00 of goods with 7.20 of ST on a base of 140.00.
TEST_F(GerarTXTVariasNotas, TheItemsIcmsStIsInTheirGroupAndInTheNotesTotal)
{
    cupom(24, 300, "107.20", "0");
    // The gross is set back to the goods alone, so the 7.20 of ST is the whole difference to the
    // net 107.20.
    exec("update CUPOMFISCAL set TOTALBRUTO = 100, VALOR_ICMS_ST = 7.20, BASE_CALC_ICMS_ST = 140 where IDCUPOM = 24");
    item(24, 1, 1, "1", "100", "100");
    // The figures fit together: 100.00 raised by an MVA of 40 % gives the base 140.00, 18 % of it
    // is 25.20, and less the item's own 18.00 of ICMS that leaves 7.20.
    exec("update CUPOMITEM set BASE_ICMS_ST = 140, TAXA_ICMS_ST = 18, VALOR_ICMS_ST = 7.20, MVA_IVA = 40 where IDCUPOM = 24");
    TfrmGerarTXTVariasNotas& f = abre(300);
    f.sbMTodos->click();
    f.bbGravar->click();
    const leitor_txt::Resultado r = leUnico();
    ASSERT_TRUE(r.ok()) << r.erros.join('\n').toStdString();
    const QStringList n = r.primeiro("N10h").campos;
    // Looks at the ST part of the group alone: the margin 40.00, the base 140.00, the rate 18.00
    // and the value 7.20 are the item's own figures.
    EXPECT_EQ(n.mid(7, 6), QStringList({"4", "40.00", "0.00", "140.00", "18.00", "7.20"})) << n.join('|').toStdString();
    const QStringList w02 = r.primeiro("W02").campos;
    EXPECT_EQ(w02[3], "140.00");
    EXPECT_EQ(w02[4], "7.20");
    // 100.00 of goods plus 7.20 of ST. The total and the duplicate must charge the same amount.
    EXPECT_EQ(w02[14], "107.20");  // what the duplicate charges
    EXPECT_EQ(r.primeiro("Y07").campos.value(2), "107.20");
}

// The ICMS group is the company's regime's (CSOSN for the Simples, CST for the others; an export
// not taxed) and the note's ICMS, PIS and COFINS totals are the sums of its items' values.
TEST_F(GerarTXTVariasNotas, TheIcmsGroupFitsTheRegimeAndTheTotalsAreTheItemsSums)
{
    // Each case pairs a regime with a domestic client (300) or a foreign one (301) and names the
    // record expected for it. The field inicio holds just the first fields of that record, and the
    // comparison is cut to its length.
    struct Caso {
        const char* crt;
        const char* regime;
        int cliente;
        const char* registro;
        QStringList inicio;
        const char* vBC;
        const char* vICMS;
    } casos[] = {
        {"1", "S", 300, "N10h", {"0", "900", "3", "50.00"}, "100.00", "18.00"},
        {"1", "S", 301, "N10d", {"0", "300"}, "0.00", "0.00"},
        {"3", "N", 300, "N10", {"0", "90", "3", "50.00"}, "100.00", "18.00"},
        {"3", "N", 301, "N06", {"0", "41"}, "0.00", "0.00"},
    };
    int id = 40;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro);
        // The regime is stated in two places, the settings object and the company's row, and both
        // are changed together so that they agree in each case.
        TConfiguracao_NFe_NFCe::GetInstance()->Emit_CRT = QString::fromLatin1(c.crt);
        exec("update EMPRESA set TIPO_REGIME = ? where ID = 1", {QString::fromLatin1(c.regime)});
        // leUnico() accepts a single file, so the export of the previous case has to go first.
        for (const QString& a : arquivos()) QFile::remove(pasta + "/" + a);
        // Each case gets a receipt of its own, 41 to 44. The earlier ones have been exported and
        // have left the search, so marking all rows marks just the new one.
        ++id;
        cupom(id, c.cliente, "100");
        item(id, 1, 1, "1", "50", "50");
        item(id, 2, 2, "1", "50", "50");
        TfrmGerarTXTVariasNotas& f = abre(c.cliente);
        f.sbMTodos->click();
        f.bbGravar->click();
        const leitor_txt::Resultado r = leUnico();
        ASSERT_TRUE(r.ok()) << r.erros.join('\n').toStdString();
        const QList<leitor_txt::Registro> icms = r.todos(QString::fromLatin1(c.registro));
        ASSERT_EQ(icms.size(), 2) << r.codigos().join(' ').toStdString();
        EXPECT_EQ(icms[0].campos.mid(0, c.inicio.size()), c.inicio);
        const QStringList w02 = r.primeiro("W02").campos;
        // Two items with a base of 50 give 100.00 and, at 18 %, 18.00. For the foreign client both
        // stay zero although the items have a base.
        EXPECT_EQ(w02[0], c.vBC);
        EXPECT_EQ(w02[1], c.vICMS);
        // 50.00 x 0.65 % = 0.33 and 50.00 x 3 % = 1.50 on each item.
        EXPECT_EQ(r.todos("Q02")[0].campos[3], "0.33");
        // Twice 0.33 is 0.66, while 0.65 % of 100.00 would be 0.65, so this again tells a sum of
        // items from a rate applied to the total.
        EXPECT_EQ(w02[11], "0.66");
        EXPECT_EQ(w02[12], "3.00");
    }
    // Puts back the fixture's regime, as the settings object lives on after this test.
    TConfiguracao_NFe_NFCe::GetInstance()->Emit_CRT = QStringLiteral("1");
}

TEST_F(GerarTXTVariasNotas, AFailureAtTheMarkingLeavesNoReceiptChangedNoFileAndTheSequence)
{
    cupom(10, 300, "100");
    item(10, 1, 1, "2", "50");
    cupom(11, 300, "50");
    item(11, 1, 1, "1", "50");
    exec("create exception E_TESTE_TXT 'marcação recusada'");
    // The trigger refuses receipt 11 alone, and just when it is set to exported. Receipt 10 can be
    // updated without trouble, so finding it unchanged shows that the receipts are marked as one
    // unit.
    exec("create trigger T_TESTE_TXT for CUPOMFISCAL active before update position 0 as begin "
         "if (new.IDCUPOM = 11 and new.NFE_SITUACAO = 'I') then exception E_TESTE_TXT; end");
    TfrmGerarTXTVariasNotas& f = abre(300);
    f.sbMTodos->click();
    dialogs->clear();
    f.bbGravar->click();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].startsWith("Ocorreu um erro ao gerar o arquivo da NF-e. Erro: ")) << mensagens()[0].toStdString();
    // Either the exception's name or its text is accepted, since the database error may show one
    // or the other.
    EXPECT_TRUE(mensagens()[0].contains("E_TESTE_TXT") || mensagens()[0].contains("recusada"));
    EXPECT_EQ(situacao(10), "10/9/E");
    EXPECT_EQ(situacao(11), "11/9/E");
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
    // Both receipts are still listed after the failure, so the user can mark them and try again.
    EXPECT_EQ(listados(), QList<int>({10, 11}));

    // Once the cause is gone the same export goes through with the number that was not used.
    exec("drop trigger T_TESTE_TXT");
    f.sbMTodos->click();
    f.bbGravar->click();
    // The number is 00000001 and not 00000002: the failed attempt left no gap in the sequence.
    EXPECT_EQ(situacao(11), "00000001/1/I");
    EXPECT_TRUE(leUnico().ok());
}

TEST_F(GerarTXTVariasNotas, AFileThatCannotBeStoredIsNamedAndTheExportStands)
{
    cupom(10, 300, "100");
    item(10, 1, 1, "2", "50");
    {
        // The trigger is made in the files' database, not in the one with the receipts, so just
        // the storing of the file fails. The block ends the query's life before the export uses
        // that connection.
        QSqlQuery q(DMServer->ConexaoDBNFe());
        ASSERT_TRUE(q.exec("create exception E_TESTE_ARQ 'arquivo recusado'"));
        ASSERT_TRUE(q.exec("create trigger T_TESTE_ARQ for ARQUIVOSNFE active before insert position 0 as begin "
                           "exception E_TESTE_ARQ; end"));
    }
    TfrmGerarTXTVariasNotas& f = abre(300);
    f.sbMTodos->click();
    dialogs->clear();
    f.bbGravar->click();
    const QString caminho = pasta + "/NFE000000011" + kHoje.toString("ddMMyyyy") + ".TXT";
    const QStringList m = mensagens();
    // Three messages in a fixed order: the database's error, the warning that names the file, and
    // the success message with the number.
    ASSERT_EQ(m.size(), 3) << m.join('|').toStdString();
    EXPECT_TRUE(m[0].contains("arquivo recusado")) << m[0].toStdString();
    EXPECT_EQ(m[1], "Atenção...\rO arquivo \"" + caminho + "\" foi gerado, mas não pôde ser guardado no banco de dados dos "
                    "arquivos fiscais.");
    EXPECT_TRUE(m[2].startsWith("Arquivo gerado com sucesso em: "));
    EXPECT_TRUE(QFile::exists(caminho));
    // The receipt keeps its number and the sequence stays advanced, because the TXT file on disk
    // was produced and is valid without its copy in the database.
    EXPECT_EQ(situacao(10), "00000001/1/I");
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 1);
}

TEST_F(GerarTXTVariasNotas, TheClientLookupFillsTheCodeAndName)
{
    DMClient->bModuloEventos = true;  // the buffet edition lists clients without salesperson regions
    int escolhido = 300;
    bool confirma = false;
    // The scripted answer follows these two variables, so changing them below decides what the
    // next lookup returns without setting the handler again.
    dialogs->onShowModal = korva::test::ConsultaClienteRespondida(escolhido, confirma);
    TfrmGerarTXTVariasNotas& f = abre(0);
    dialogs->clear();
    f.bbLocalizaCliente->click();
    // A lookup that is closed without confirming must leave the code as it was and say nothing.
    EXPECT_EQ(f.edtCodigoCliente->text(), "*");
    // Filters by kind, as the recorder may also hold entries other than plain messages, such as
    // the lookup window itself.
    auto avisos = [this] {
        QStringList l;
        for (const auto& m : dialogs->shown)
            if (m.kind == "message") l << m.text;
        return l;
    };
    EXPECT_TRUE(avisos().isEmpty());
    confirma = true;
    // A confirmed code with no client behind it must bring the notice and leave the field at "*",
    // not at 999.
    escolhido = 999;
    f.bbLocalizaCliente->click();
    EXPECT_EQ(avisos(), QStringList({"Nenhum registro encontrado."}));
    EXPECT_EQ(f.edtCodigoCliente->text(), "*");
    escolhido = 300;
    f.bbLocalizaCliente->click();
    EXPECT_EQ(f.edtCodigoCliente->text(), "300");
    EXPECT_EQ(f.LClienteDescricao->text(), "MARIA DA FESTA");
    // The lookup's dataset must be closed again once the name has been fetched.
    EXPECT_FALSE(DMClient->cdsConsCliente->Active());
}

TEST_F(GerarTXTVariasNotas, AReceiptExportedElsewhereAfterTheSearchStopsTheExport)
{
    cupom(10, 300, "100");
    item(10, 1, 1, "2", "50");
    cupom(11, 300, "50");
    item(11, 1, 1, "1", "50");
    TfrmGerarTXTVariasNotas& f = abre(300);
    // The marks are set before the other station's change, so the list on screen is out of date
    // when the export begins.
    f.sbMTodos->click();
    // Another station integrates receipt 11 while this list still shows it.
    exec("update CUPOMFISCAL set NUMERO = '00000007', SERIE = '1', NFE_SITUACAO = 'I' where IDCUPOM = 11");
    dialogs->clear();
    f.bbGravar->click();
    // The message names receipt 11, which shows that the status is checked against the database at
    // export time and not against the marked list.
    EXPECT_EQ(mensagens(), QStringList({"Ocorreu um erro ao gerar o arquivo da NF-e. Erro: a venda 11 não está mais em digitação."}));
    // Receipt 10 was fit for export but stays untouched, because one unfit receipt stops the whole
    // note.
    EXPECT_EQ(situacao(10), "10/9/E");
    // The number given by the other station must survive, and no number of the sequence may be
    // used for the refused export.
    EXPECT_EQ(situacao(11), "00000007/1/I");
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
}
