// The import of NF-e documents into incoming notes (items, import declarations, additions)
// and into receipts: the rows and formats written, and that a failure leaves nothing.
#include "nfe/model/NotasFiscais.h"
#include "tests/data/fiscal/FiscalFixture.h"

namespace {

const QString kCNPJ = QStringLiteral("11222333000181");
const QString kCNPJMascara = QStringLiteral("11.222.333/0001-81");

class Importacao : public FiscalTest {
protected:
    void SetUp() override
    {
        FiscalTest::SetUp();
        if (IsSkipped()) return;
        exec("update FORNECEDOR set CNPJ = ? where ID = ?", {kCNPJMascara, kFornecedor});
        exec("insert into PRODUTO_MARCA (ID, DESCRICAO) values (901, 'Outra Marca')");
        exec("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = ?", {kMunicipio});  // the issuer's municipality
        produtoRef(1, "REF-A");
        produtoRef(2, "REF-B");
        produtoRef(3, "REF-C", 901);  // another brand
    }
    // A product of the current company with the supplier's code `ref` in the brand.
    void produtoRef(int id, const QString& ref, int marca = 900)
    {
        produto(id);
        exec("update PRODUTO set REFFABRICANTE = ?, ID_PRODUTO_MARCA = ? where ID = ?", {ref, marca, id});
        exec("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE) values (1, ?, 0)", {id});
    }
    // A document of the supplier with one item per code.
    TNFe& documento(TListaNotasFiscais& docs, int numero, const QStringList& codigos, const QString& emitente = kCNPJ)
    {
        TNFe& nfe = docs.Add().NFe;
        nfe.infNFe.ID = "NFe35260511222333000181550010000001231000001239";
        nfe.Emit.CNPJCPF = emitente;
        nfe.Emit.xNome = "EMITENTE LTDA";
        nfe.Emit.xFant = "EMITENTE";
        nfe.Emit.EnderEmit.cMun = 3550308;
        nfe.Emit.EnderEmit.UF = "SP";
        nfe.Ide.nNF = numero;
        nfe.Ide.serie = 1;
        nfe.Ide.dEmi = TDateTime(QDate(2026, 5, 10));
        nfe.Ide.dSaiEnt = TDateTime(QDate(2026, 5, 12));
        nfe.Ide.hSaiEnt = TDateTime::fromTime(QTime(14, 30));
        nfe.Transp.modFrete = mfContaEmitente;
        ICMSTot(nfe, "100", "10");
        for (const QString& c : codigos) {
            TProd& p = nfe.Det.Add().Prod;
            p.cProd = c;
            p.cEAN = "789" + c;
            p.CFOP = "5102";
            p.NCM = "01012100";
            p.qCom = Money::parse("2.5");
            p.vUnCom = 20;
            p.vProd = Money(50);
            p.vDesc = Money(5);
        }
        return nfe;
    }
    void ICMSTot(TNFe& nfe, const QString& vNF, const QString& vDesc)
    {
        nfe.Total.ICMSTot.vProd = Money::parse(vNF);
        nfe.Total.ICMSTot.vNF = Money::parse(vNF);
        nfe.Total.ICMSTot.vDesc = Money::parse(vDesc);
    }
    // Two declarations of three additions each.
    void declaracoes(TProd& p)
    {
        for (int k = 0; k < 2; ++k) {
            TDICollectionItem& di = p.DI.Add();
            di.nDi = QString("DI%1").arg(k + 1);
            di.dDi = TDateTime(QDate(2026, 4, 1 + k));
            di.dDesemb = TDateTime(QDate(2026, 4, 20));
            di.UFDesemb = "SP";
            di.xLocDesemb = "SANTOS";
            di.tpViaTransp = tvAerea;
            di.tpIntermedio = tiEncomenda;
            di.vAFRMM = Money::parse("12.5");
            for (int a = 0; a < 3; ++a) {
                TAdiCollectionItem& adi = di.adi.Add();
                adi.nAdicao = k + 1;
                adi.nSeqAdi = a + 1;
                adi.cFabricante = "FAB";
            }
        }
    }
    QString texto(const QString& sql, const QVariantList& v = {}) { return scalar(sql, v).toString().trimmed(); }
    // Nothing of any run: no note, item, declaration, receipt, client or sequence row.
    void nadaGravado()
    {
        EXPECT_EQ(count("NOTAFISCAL"), 0);
        EXPECT_EQ(count("NOTAFISCAL_ITEM"), 0);
        EXPECT_EQ(count("NOTAFISCAL_ITEM_DI"), 0);
        EXPECT_EQ(count("NF_ITEM_DI_ADICAO"), 0);
        EXPECT_EQ(count("CUPOMFISCAL where ID_EMPRESA = 1"), 0);
        EXPECT_EQ(count("CUPOMITEM"), 0);
        EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
    }
};

TEST_F(Importacao, ADocumentBecomesOneNoteWithItsItemsDeclarationsAndAdditions)
{
    TListaNotasFiscais docs;
    TNFe& nfe = documento(docs, 123, {"REF-A", "REF-B"});
    nfe.Ide.dEmi = TDateTime();  // empty: today's dates
    nfe.Transp.modFrete = mfSemFrete;
    nfe.Cobr.Dup.Add();
    nfe.Cobr.Dup.Add();
    TDetCollectionItem& item1 = nfe.Det.Items(0);
    item1.Imposto.ICMS.CST = cst41;
    item1.Imposto.II.vBc = Money(100);
    item1.Imposto.II.vII = Money::parse("10.5");
    declaracoes(item1.Prod);
    nfe.Det.Items(1).Imposto.ICMS.CST = cstRep60;
    nfe.Det.Items(1).Imposto.II.vBc = Money(30);

    ASSERT_TRUE(DMClient->ImportaNotaFiscalVIVAVEd(docs, 900)) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(count("NOTAFISCAL"), 1);
    const int nota = scalar("select ID from NOTAFISCAL").toInt();
    EXPECT_EQ(DMClient->IDUltimaNotaImportada, nota);
    EXPECT_EQ(dialogs->lastText(), QString("Nota Fiscal de Saída gradava com sucesso Número: %1").arg(nota));
    EXPECT_EQ(texto("select NUMERO || '|' || SERIE || '|' || ID_CFOP || '|' || ID_FORNECEDOR || '|' || STATUS_NOTA || '|' || "
                    "TIPO_OPERACAO || '|' || FRETE_POR_CONTA || '|' || QUANTIDADE_FATURA || '|' || DATA_EMISSAO || '|' || "
                    "DATA_ENTRADA_SAIDA || '|' || TAXA_DESCONTO || '|' || TOTAL_BASE_IMPOSTO_IMPORT || '|' || "
                    "TOTAL_IMPOSTO_IMPORT from NOTAFISCAL"),
              QString("000000123|001|1.102|%1|E|E|3|2|2026-05-25|2026-05-25|0.00|130.00|10.50").arg(kFornecedor));
    EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = ?", {nota}), 2);
    EXPECT_EQ(texto("select list(ID || ':' || ID_PRODUTO || ':' || coalesce(CST, '') || ':' || ID_CFOP || ':' || "
                    "QUANTIDADE || ':' || TAXA_DESCONTO, ' ') from (select * from NOTAFISCAL_ITEM order by ID)"),
              "1:1:041:1.102:2.50:10.00 2:2:060:1.102:2.50:10.00");
    const QString chave = QString("0000001%1%2").arg(nota, 7, 10, QChar('0')).arg(1, 7, 10, QChar('0'));
    EXPECT_EQ(chave.size(), 21);
    EXPECT_EQ(texto("select RELACIONADOR_DI from NOTAFISCAL_ITEM where ID = 1"), chave);
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DI where ID_NOTAFISCAL = ? and ID_NOTAFISCAL_ITEM = 1 and ID_PRODUTO = 1 "
                    "and RELACIONADOR = ? and VIA_TRANSP = 4 and INTERMEDIO = 3",
                    {nota, chave}),
              2);
    EXPECT_EQ(texto("select list(NUM_DI || ':' || DATA_REGISTRO, ' ') from (select * from NOTAFISCAL_ITEM_DI order by ID)"),
              "DI1:2026-04-01 DI2:2026-04-02");
    EXPECT_EQ(count("NF_ITEM_DI_ADICAO A inner join NOTAFISCAL_ITEM_DI D on D.ID = A.ID_DI "
                    "where D.ID_NOTAFISCAL = ? and A.RELACIONADOR = ?",
                    {nota, chave}),
              6);
    // The message window came and went.
    EXPECT_EQ(dialogs->progress.first(), "shown:Mensagem");
    EXPECT_EQ(dialogs->progress.last(), "closed:Mensagem");
    EXPECT_TRUE(dialogs->progressTexts.contains("Mensagem: Aguarde...Atualizando Item...789REF-B"));
}

// A supplier's unit price of four decimals is the item's price and cost as the note gives it.
TEST_F(Importacao, TheSuppliersUnitPriceKeepsItsDecimals)
{
    TListaNotasFiscais docs;
    TNFe& nfe = documento(docs, 124, {"REF-A"});
    ICMSTot(nfe, "12.35", "0");
    TProd& p = nfe.Det.Items(0).Prod;
    p.qCom = Money(10);
    p.vUnCom = 1.2345;
    p.vProd = Money::parse("12.35");
    p.vDesc = Money();
    ASSERT_TRUE(DMClient->ImportaNotaFiscalVIVAVEd(docs, 900)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(texto("select VALOR_UNITARIO || '|' || PRECO_CUSTO || '|' || VALOR_TOTAL from NOTAFISCAL_ITEM"),
              "1.234500|1.234500|12.35");
}

// The supplier's exit CFOP becomes this company's entry CFOP, on the note and on each item.
// A run whose second note is addressed to a person instead of the company's CNPJ: refused,
// naming that recipient, and the first note is not written either.
TEST_F(Importacao, ANoteForAnotherRecipientIsRefusedWithNothingWritten)
{
    exec("update EMPRESA set CNPJ = '34.028.316/0001-03' where ID = ?", {DMClient->idEmpresa_DM});
    TListaNotasFiscais docs;
    documento(docs, 7, {"REF-A"}).Dest.CNPJCPF = "34028316000103";
    TNFe& outra = documento(docs, 8, {"REF-B"});
    outra.Dest.CNPJCPF = "52998224725";
    outra.Dest.xNome = "MARIA DA SILVA";
    EXPECT_FALSE(DMClient->ImportaNotaFiscalVIVAVEd(docs, 900));
    EXPECT_EQ(count("NOTAFISCAL"), 0);
    EXPECT_EQ(count("NOTAFISCAL_ITEM"), 0);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\rA NF-e número 8 não é destinada a esta empresa: o destinatário é MARIA DA SILVA "
                                   "(CPF 529.982.247-25). Nada foi importado.");
    // Both addressed to the company: imported.
    docs.Items(1).NFe.Dest.CNPJCPF = "34.028.316/0001-03";
    EXPECT_TRUE(DMClient->ImportaNotaFiscalVIVAVEd(docs, 900)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(count("NOTAFISCAL"), 2);
}

TEST_F(Importacao, TheSuppliersExitCfopBecomesAnEntryCfop)
{
    struct Caso { const char* emitente; const char* entrada; };
    const Caso casos[] = {
        {"5102", "1.102"},  // same operation, inside the state
        {"6102", "2.102"},  // from another state
        {"5405", "1.403"},  // no 1.405: purchase with tax substitution
        {"5103", "1.102"},  // no 1.103: purchase for resale
        {"1202", "1.202"},  // already an entry
    };
    QStringList codigos;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        codigos << QStringLiteral("REF-%1").arg(i);
        produtoRef(10 + i, codigos.last());
    }
    TListaNotasFiscais docs;
    TNFe& nfe = documento(docs, 124, codigos);
    for (int i = 0; i < int(std::size(casos)); ++i) nfe.Det.Items(i).Prod.CFOP = QString::fromLatin1(casos[i].emitente);
    ASSERT_TRUE(DMClient->ImportaNotaFiscalVIVAVEd(docs, 900)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(texto("select ID_CFOP || '|' || TIPO_OPERACAO from NOTAFISCAL"), "1.102|E");
    QStringList esperado;
    for (const Caso& c : casos) esperado << QString::fromLatin1(c.entrada);
    EXPECT_EQ(texto("select list(ID_CFOP, ' ') from (select * from NOTAFISCAL_ITEM order by ID)"), esperado.join(' '));
}

TEST_F(Importacao, TaxSituationsFreightModesAndDatesAsTheDocumentHasThem)
{
    struct Caso {
        TfisCSTIcms cst;
        TfisModalidadeFrete frete;
        const char* cstEscrito;
        const char* freteEscrito;
    };
    const Caso casos[] = {
        // The origin digit and the two-digit situation, as the note's emission reads them back.
        {cst00, mfContaEmitente, "000", "0"},         {cst41, mfContaDestinatario, "041", "1"},
        {cstRep60, mfContaTerceiros, "060", "2"},     {cstVazio, mfSemFrete, "", "3"},
        {cstPart10, mfProprioRemetente, "010", ""},   {cstRep41, mfProprioDestinatario, "041", ""},
        {cstICMSOutraUF, mfSemFrete, "090", "3"},     {cstICMSSN, mfSemFrete, "", "3"},
        {cst81, mfSemFrete, "081", "3"},
    };
    TListaNotasFiscais docs;
    int numero = 1;
    for (const Caso& c : casos) {
        TNFe& nfe = documento(docs, numero++, {"REF-A"});
        nfe.Det.Items(0).Imposto.ICMS.CST = c.cst;
        nfe.Transp.modFrete = c.frete;
    }
    ASSERT_TRUE(DMClient->ImportaNotaFiscalVIVAVEd(docs, 900)) << dialogs->texts().join('|').toStdString();
    numero = 1;
    for (const Caso& c : casos) {
        const QString n = QString::number(numero++).rightJustified(9, '0');
        EXPECT_EQ(texto("select coalesce(I.CST, '') from NOTAFISCAL N inner join NOTAFISCAL_ITEM I on I.ID_NOTAFISCAL = N.ID "
                        "where N.NUMERO = ?",
                        {n}),
                  c.cstEscrito)
            << n.toStdString();
        EXPECT_EQ(texto("select coalesce(FRETE_POR_CONTA, '') from NOTAFISCAL where NUMERO = ?", {n}), c.freteEscrito)
            << n.toStdString();
    }
    // A document's own dates and the time of its exit.
    EXPECT_EQ(texto("select DATA_EMISSAO || ' ' || DATA_ENTRADA_SAIDA || ' ' || HORA_ENTRADA_SAIDA from NOTAFISCAL "
                    "where NUMERO = '000000001'"),
              "2026-05-10 2026-05-12 14:30:00.0000");
}

// A document of many codes reads the brand's products at once: the same matches.
TEST_F(Importacao, ADocumentOfManyItemsFindsEachProductByCodeAndBrand)
{
    QStringList codigos;
    for (int id = 10; id < 30; ++id) {
        produtoRef(id, QString("R%1").arg(id));
        codigos << QString("R%1").arg(id);
    }
    produtoRef(40, "R15", 901);   // the same code in another brand
    codigos << "REF-A" << "R12";  // a repeated code
    TListaNotasFiscais docs;
    documento(docs, 9, codigos);
    ASSERT_TRUE(DMClient->ImportaNotaFiscalVIVAVEd(docs, 900)) << dialogs->texts().join('|').toStdString();
    QStringList esperado;
    for (int id = 10; id < 30; ++id) esperado << QString::number(id);
    esperado << "1" << "12";
    EXPECT_EQ(texto("select list(ID_PRODUTO, ' ') from (select * from NOTAFISCAL_ITEM order by ID)"), esperado.join(' '));

    // The same codes with one of another brand only: the import stops on it.
    dialogs->clear();
    TListaNotasFiscais outros;
    documento(outros, 10, codigos.mid(0, 20) << "REF-C");
    EXPECT_FALSE(DMClient->ImportaNotaFiscalVIVAVEd(outros, 900));
    EXPECT_TRUE(dialogs->sawText("Item não cadastrado! Código de Barras EAN: 789REF-C"));
    EXPECT_EQ(count("NOTAFISCAL"), 1);
}

TEST_F(Importacao, ZeroTotalsGiveZeroRatesInsteadOfFailing)
{
    TListaNotasFiscais docs;
    TNFe& nfe = documento(docs, 7, {"REF-A"});
    ICMSTot(nfe, "0", "0");
    nfe.Det.Items(0).Prod.vProd = Money();
    ASSERT_TRUE(DMClient->ImportaNotaFiscalVIVAVEd(docs, 900)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(texto("select N.TAXA_DESCONTO || ' ' || I.TAXA_DESCONTO from NOTAFISCAL N "
                    "inner join NOTAFISCAL_ITEM I on I.ID_NOTAFISCAL = N.ID"),
              "0.00 0.00");
}

// The discount rate of a note and of a receipt is the discount over the products it was taken
// from: 10,00 off 110,00 is 9,09 %, the rate that gives back the 10,00 when applied to them.
// The document's discount is kept as this system keeps a typed one: each item carries its own
// (its total net of it) and the header sums them apart from the document's own discount, the part
// no item carries, whose rate is over the products. Two items of 2.5 x 22.00 = 55.00 with 5.00 off
// each: the products 110.00; a total discount of 10.00 is all the items', one of 14.00 leaves 4.00
// to the document (3.64 % of 110.00). The note and the receipt add up again as their forms total
// them: net = products - the items' discounts - the document's.
TEST_F(Importacao, TheItemsCarryTheirDiscountAndTheDocumentOnlyItsOwn)
{
    struct Caso {
        const char* desconto;
        const char* liquido;
        const char* nota;    // VALOR_TOTAL_PRODUTOS|DESCONTO_ITENS|VALOR_DESCONTO|TAXA_DESCONTO|VALOR_TOTAL_NOTA
        const char* cupom;   // TOTALBRUTO|DESCONTO_NO_ITEM|DESCONTO|TAXADESCONTO|TOTALLIQUIDO
    };
    const Caso casos[] = {
        {"10", "100", "110.00|10.00|0.00|0.00|100.00", "110.0000|10.00|0.0000|0.0000|100.0000"},
        {"14", "96", "110.00|10.00|4.00|3.64|96.00", "110.0000|10.00|4.0000|3.6364|96.0000"},
    };
    int numero = 10;
    for (const Caso& c : casos) {
        const auto documentoDe = [&](TListaNotasFiscais& docs) {
            TNFe& nfe = documento(docs, ++numero, {"REF-A", "REF-B"});
            nfe.Total.ICMSTot.vProd = Money(110);
            nfe.Total.ICMSTot.vDesc = Money::parse(c.desconto);
            nfe.Total.ICMSTot.vNF = Money::parse(c.liquido);
            for (int i = 0; i < nfe.Det.Count(); ++i) {
                nfe.Det.Items(i).Prod.vUnCom = 22;
                nfe.Det.Items(i).Prod.vProd = Money(55);
            }
        };
        TListaNotasFiscais notas;
        documentoDe(notas);
        ASSERT_TRUE(DMClient->ImportaNotaFiscalVIVAVEd(notas, 900)) << dialogs->texts().join('|').toStdString();
        const int nota = DMClient->IDUltimaNotaImportada;
        EXPECT_EQ(texto("select VALOR_TOTAL_PRODUTOS || '|' || DESCONTO_ITENS || '|' || VALOR_DESCONTO || '|' || TAXA_DESCONTO "
                        "|| '|' || VALOR_TOTAL_NOTA from NOTAFISCAL where ID = ?",
                        {nota}),
                  c.nota);
        // Each item: 55.00 less its 5.00 (9.09 % of it), as an item typed with that discount is stored.
        EXPECT_EQ(texto("select list(VALOR_TOTAL || ':' || VALOR_DESCONTO || ':' || TAXA_DESCONTO, ' ') from NOTAFISCAL_ITEM "
                        "where ID_NOTAFISCAL = ?",
                        {nota}),
                  "50.00:5.00:9.09 50.00:5.00:9.09");
        EXPECT_EQ(texto("select count(*) from NOTAFISCAL N where N.ID = ? and N.VALOR_TOTAL_PRODUTOS = (select sum(I.VALOR_TOTAL "
                        "+ I.VALOR_DESCONTO) from NOTAFISCAL_ITEM I where I.ID_NOTAFISCAL = N.ID) and N.VALOR_TOTAL_NOTA = "
                        "N.VALOR_TOTAL_PRODUTOS - N.VALOR_DESCONTO - (select sum(I.VALOR_DESCONTO) from NOTAFISCAL_ITEM I "
                        "where I.ID_NOTAFISCAL = N.ID)",
                        {nota}),
                  "1");

        TListaNotasFiscais cupons;
        documentoDe(cupons);
        ASSERT_TRUE(DMClient->ImportaCupomFiscalVIVAVEd(cupons, 900, "C")) << dialogs->texts().join('|').toStdString();
        const int cupom = DMClient->IDUltimoCupomImportado;
        EXPECT_EQ(texto("select TOTALBRUTO || '|' || DESCONTO_NO_ITEM || '|' || DESCONTO || '|' || TAXADESCONTO || '|' || "
                        "TOTALLIQUIDO from CUPOMFISCAL where IDCUPOM = ?",
                        {cupom}),
                  c.cupom);
        EXPECT_EQ(texto("select list(VALORTOTAL || ':' || VALORDESCONTO, ' ') from CUPOMITEM where IDCUPOM = ?", {cupom}),
                  "50.0000:5.0000 50.0000:5.0000");
        EXPECT_EQ(texto("select count(*) from CUPOMFISCAL C where C.IDCUPOM = ? and C.DESCONTO_NO_ITEM = (select "
                        "sum(I.VALORDESCONTO) from CUPOMITEM I where I.IDCUPOM = C.IDCUPOM and I.ID_EMPRESA = C.ID_EMPRESA) "
                        "and C.TOTALLIQUIDO = C.TOTALBRUTO - C.DESCONTO - C.DESCONTO_NO_ITEM",
                        {cupom}),
                  "1");
    }
}

TEST_F(Importacao, AnIssuerWithACPFIsTheSupplierOfThatMaskedCPF)
{
    exec("update FORNECEDOR set CNPJ = null, CPF = '123.456.789-09', PF_PJ = 'F' where ID = ?", {kFornecedor});
    TListaNotasFiscais docs;
    documento(docs, 8, {"REF-A"}, "12345678909");
    ASSERT_TRUE(DMClient->ImportaNotaFiscalVIVAVEd(docs, 900)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(scalar("select ID_FORNECEDOR from NOTAFISCAL").toInt(), kFornecedor);
}

// Each failure sits in the second document of the run: the first one's note goes too.
TEST_F(Importacao, AFailingDocumentTellsWhyAndLeavesNothingOfTheRun)
{
    struct Caso {
        const char* nome;
        std::function<void(TListaNotasFiscais&)> segundo;
        QString aviso;
    };
    const std::vector<Caso> casos = {
        {"fornecedor ausente",
         [this](TListaNotasFiscais& d) { documento(d, 2, {"REF-A"}, "99888777000166"); },
         "Fornecedor não encontrado! O processo será abortado"},
        {"número repetido", [this](TListaNotasFiscais& d) { documento(d, 1, {"REF-B"}); },
         "Atenção...\rNota Fiscal Numero : 000000001 e Série : 001 já cadastrada."},
        {"produto de outra marca", [this](TListaNotasFiscais& d) { documento(d, 2, {"REF-A", "REF-C"}); },
         "Item não cadastrado! Código de Barras EAN: 789REF-C"},
        {"documento sem itens", [this](TListaNotasFiscais& d) { documento(d, 2, {}); },
         "Atenção...\rA NF-e número 2 não tem itens. O processo será abortado"},
    };
    for (const Caso& c : casos) {
        dialogs->clear();
        TListaNotasFiscais docs;
        documento(docs, 1, {"REF-A"});
        c.segundo(docs);
        EXPECT_FALSE(DMClient->ImportaNotaFiscalVIVAVEd(docs, 900)) << c.nome;
        // The refusal is told once, in its own words: no "Erro SQL ... Operation aborted" after it.
        const QStringList t = dialogs->avisos();
        ASSERT_EQ(t.size(), 1) << c.nome << ": " << t.join('|').toStdString();
        EXPECT_TRUE(t.last().startsWith(c.aviso)) << c.nome << ": " << t.join('|').toStdString();
        EXPECT_EQ(dialogs->progress.last(), "closed:Mensagem") << c.nome;
        nadaGravado();
    }
}

// The receipt's PIS and COFINS rates: the note's own rate where its items carry one, else the
// total over the base it was computed on (the items' bases, or the products less the discount).
TEST_F(Importacao, AReceiptKeepsTheNotesOwnPisAndCofinsRates)
{
    struct Caso {
        const char* nome;
        const char* pPis[2];
        const char* pCofins[2];
        const char* vBC[2];  // each item's PIS and COFINS base
        const char* vPIS;
        const char* vCOFINS;
        const char* esperado;  // TAXAPIS|TAXACOFINS
    } casos[] = {
        {"taxa da nota", {"1.65", "1.65"}, {"7.6", "7.6"}, {"50", "50"}, "1.65", "7.60", "1.6500|7.6000"},
        {"um item isento", {"1.65", "0"}, {"7.6", "0"}, {"50", "0"}, "0.83", "3.80", "1.6500|7.6000"},
        {"sem taxa nos itens", {"0", "0"}, {"0", "0"}, {"0", "0"}, "1.65", "7.60", "1.6500|7.6000"},
        {"taxas diferentes", {"1.65", "0.65"}, {"7.6", "3"}, {"40", "40"}, "0.92", "4.24", "1.1500|5.3000"},
        {"nada de PIS", {"0", "0"}, {"0", "0"}, {"0", "0"}, "0", "0", "0.0000|0.0000"},
    };
    int numero = 60;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TListaNotasFiscais docs;
        TNFe& nfe = documento(docs, ++numero, {"REF-A", "REF-B"});
        nfe.Total.ICMSTot.vProd = Money::parse("110");  // 2 × 55,00, less 10,00 of discount: a base of 100,00
        nfe.Total.ICMSTot.vPIS = Money::parse(c.vPIS);
        nfe.Total.ICMSTot.vCOFINS = Money::parse(c.vCOFINS);
        for (int i = 0; i < 2; ++i) {
            TDetCollectionItem& d = nfe.Det.Items(i);
            d.Prod.vProd = Money::parse("55");
            d.Imposto.PIS.pPIS = Money::parse(c.pPis[i]);
            d.Imposto.PIS.vBC = Money::parse(c.vBC[i]);
            d.Imposto.COFINS.pCOFINS = Money::parse(c.pCofins[i]);
            d.Imposto.COFINS.vBC = Money::parse(c.vBC[i]);
        }
        ASSERT_TRUE(DMClient->ImportaCupomFiscalVIVAVEd(docs, 900, "C")) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(texto("select TAXAPIS || '|' || TAXACOFINS from CUPOMFISCAL where IDCUPOM = ?", {DMClient->IDUltimoCupomImportado}),
                  QString::fromLatin1(c.esperado));
    }
}

TEST_F(Importacao, AReceiptImportCreatesTheClientWithTheReceipt)
{
    TListaNotasFiscais docs;
    TNFe& nfe = documento(docs, 55, {"REF-A", "REF-B"});
    nfe.Total.ICMSTot.vPIS = Money::parse("1.65");
    nfe.Total.ICMSTot.vCOFINS = Money::parse("7.60");
    nfe.Total.ICMSTot.vProd = Money::parse("110");  // 2 × 55.00, less 10.00 of discount: 100.00
    for (int i = 0; i < nfe.Det.Count(); ++i) nfe.Det.Items(i).Prod.vProd = Money::parse("55");
    nfe.Det.Items(1).Imposto.ICMS.CST = cstVazio;
    ASSERT_TRUE(DMClient->ImportaCupomFiscalVIVAVEd(docs, 900, "C")) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(count("CLIENTE where ID_EMPRESA = 1 and CNPJ = ?", {kCNPJMascara}), 1);
    const int cliente = scalar("select ID from CLIENTE where ID_EMPRESA = 1 and CNPJ = ?", {kCNPJMascara}).toInt();
    ASSERT_EQ(count("CUPOMFISCAL where ID_EMPRESA = 1"), 1);
    const int cupom = DMClient->IDUltimoCupomImportado;
    EXPECT_EQ(dialogs->lastText(), QString("Cupom Fiscal gradava com sucesso Número: %1").arg(cupom));
    EXPECT_EQ(texto("select ID_CLIENTE || '|' || NUMERO || '|' || SERIE || '|' || TIPO_OPERACAO || '|' || DATA || '|' || "
                    "CHAVE_ACESSO || '|' || DIGITO_CHAVE_ACESSO || '|' || CPF_CNPJ_CLIENTE || '|' || TAXADESCONTO || '|' || "
                    "TOTPIS || '|' || MODELO_NF || '|' || NFE_SITUACAO from CUPOMFISCAL where IDCUPOM = ?",
                    {cupom}),
              QString("%1|000000055|001|C|2026-05-10|3526051122233300018155001000000123100000123|9|%2|0.0000|1.6500|55|A")
                  .arg(cliente)
                  .arg(kCNPJMascara));
    // The rate columns hold rates: the items carry none, so the totals over the base the
    // taxes were computed on (the products' 110,00 less the 10,00 of discount), not the totals again.
    EXPECT_EQ(texto("select TOTPIS || '|' || TAXAPIS || '|' || TOTCOFINS || '|' || TAXACOFINS from CUPOMFISCAL where IDCUPOM = ?",
                    {cupom}),
              "1.6500|1.6500|7.6000|7.6000");
    EXPECT_EQ(texto("select list(ID || ':' || ID_PRODUTO || ':' || trim(coalesce(CST, '')), ' ') from "
                    "(select * from CUPOMITEM where IDCUPOM = ? order by ID)",
                    {cupom}),
              "1:1:000 2:2:");

    // The same document again: the client is found, the number refused.
    dialogs->clear();
    EXPECT_FALSE(DMClient->ImportaCupomFiscalVIVAVEd(docs, 900, "C"));
    ASSERT_EQ(dialogs->avisos().size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->sawText("Erro SQL"));
    EXPECT_EQ(count("CLIENTE where ID_EMPRESA = 1 and CNPJ = ?", {kCNPJMascara}), 1);
    EXPECT_EQ(count("CUPOMFISCAL where ID_EMPRESA = 1"), 1);
}

TEST_F(Importacao, AReceiptImportThatFailsTakesTheNewClientWithIt)
{
    const int clientes = count("CLIENTE");
    TListaNotasFiscais docs;
    documento(docs, 56, {"REF-A", "REF-C"});  // the second item is of another brand
    EXPECT_FALSE(DMClient->ImportaCupomFiscalVIVAVEd(docs, 900, "C"));
    EXPECT_EQ(dialogs->avisos(), QStringList{"Item não cadastrado! Código de Barras EAN: 789REF-C"});
    EXPECT_EQ(count("CLIENTE"), clientes);
    nadaGravado();
}

// Another station inserts notes and declarations while the import runs: every item and
// declaration of the import hangs on the import's own note.
class ImportacaoServidor : public Importacao {
protected:
    TestDatabase::Where onde() const override { return TestDatabase::Where::Server; }
};

class DialogosComGancho : public ScriptedDialogs {
public:
    std::function<void()> aoMostrar;
    void ProgressShown(const QString& title, const QString& text) override
    {
        ScriptedDialogs::ProgressShown(title, text);
        if (aoMostrar) aoMostrar();
    }
};

TEST_F(ImportacaoServidor, AnotherStationInsertingMeanwhileNeverTakesTheImportsRows)
{
    auto dialogos = std::make_shared<DialogosComGancho>();
    SetDialogService(dialogos);
    QSqlDatabase outra = db->OpenSecondConnection("estacao2");
    int inseridas = 0;
    dialogos->aoMostrar = [&] {
        QSqlQuery q(outra);
        ASSERT_TRUE(q.exec(QString("insert into NOTAFISCAL (ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, "
                                   "NUMERO, SERIE, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA) values (1, %1, '1.101', "
                                   "1, 1, '%2', '009', current_date, current_date, current_time) returning ID")
                               .arg(kFornecedor)
                               .arg(900000 + inseridas)))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        const int id = q.value(0).toInt();
        ASSERT_TRUE(q.exec(QString("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP) values (1, %1, 1, '1.101')")
                               .arg(id)))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QString("insert into NOTAFISCAL_ITEM_DI (ID_NOTAFISCAL_ITEM, ID_NOTAFISCAL, ID_PRODUTO, NUM_DI) "
                                   "values (1, %1, 1, 'OUTRA')")
                               .arg(id)))
            << q.lastError().text().toStdString();
        ++inseridas;
    };
    TListaNotasFiscais docs;
    for (int n = 1; n <= 2; ++n) {
        TNFe& nfe = documento(docs, n, {"REF-A", "REF-B"});
        declaracoes(nfe.Det.Items(0).Prod);
        declaracoes(nfe.Det.Items(1).Prod);
    }
    ASSERT_TRUE(DMClient->ImportaNotaFiscalVIVAVEd(docs, 900)) << dialogos->texts().join('|').toStdString();
    dialogos->aoMostrar = nullptr;
    ASSERT_GT(inseridas, 10);
    for (const char* numero : {"000000001", "000000002"}) {
        const int nota = scalar("select ID from NOTAFISCAL where NUMERO = ? and SERIE = '001'", {numero}).toInt();
        ASSERT_GT(nota, 0);
        EXPECT_EQ(count("NOTAFISCAL_ITEM where ID_NOTAFISCAL = ?", {nota}), 2) << numero;
        EXPECT_EQ(count("NOTAFISCAL_ITEM_DI where ID_NOTAFISCAL = ? and NUM_DI starting with 'DI'", {nota}), 4) << numero;
        EXPECT_EQ(count("NOTAFISCAL_ITEM_DI where ID_NOTAFISCAL = ? and NUM_DI = 'OUTRA'", {nota}), 0) << numero;
        EXPECT_EQ(count("NF_ITEM_DI_ADICAO A inner join NOTAFISCAL_ITEM_DI D on D.ID = A.ID_DI where D.ID_NOTAFISCAL = ?", {nota}),
                  12)
            << numero;
    }
    // The other station's declarations kept their own notes and got no additions.
    EXPECT_EQ(count("NOTAFISCAL_ITEM_DI D inner join NOTAFISCAL N on N.ID = D.ID_NOTAFISCAL "
                    "where D.NUM_DI = 'OUTRA' and N.SERIE = '009'"),
              inseridas);
    EXPECT_EQ(count("NF_ITEM_DI_ADICAO A inner join NOTAFISCAL_ITEM_DI D on D.ID = A.ID_DI where D.NUM_DI = 'OUTRA'"), 0);
    SetDialogService(dialogs.service);
}

}  // namespace
