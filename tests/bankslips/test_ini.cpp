// The INI exchange and the standard instruction texts.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "bankslips/ZUZuBoleto.h"
#include "platform/Formats.h"

namespace {

// Runs f and gives back the message of the EZUZuBoletoException it throws, or the marker "<nada>"
// when it returns normally. The marker keeps "nothing thrown" apart from an exception with an
// empty message. An exception of an unrelated type is not caught here and fails the calling test.
QString MsgIni(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUZuBoletoException& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

// The common start of most texts here: payee, bank 341 and account, with numbers shorter than the
// bank's widths so that padding shows. It ends in a line break, so a test can append its [Titulo]
// sections directly. One test below inserts a key by replacing the exact text "Numero=341\n"; if
// that line changes here, the replacement silently does nothing.
const char* const kIniBase =
    "[Cedente]\n"
    "Nome=Buffet Alegria\n"
    "CNPJCPF=11.222.333/0001-81\n"
    "[Banco]\n"
    "Numero=341\n"
    "[Conta]\n"
    "Conta=123\n"
    "DigitoConta=4\n"
    "Agencia=56\n"
    "DigitoAgencia=7\n";

}  // namespace

TEST(Ini, ReadsPayeeBankAccountAndTitlesFromText)
{
    TZUZuBoleto b;
    // The values are deliberately untidy: a mask in the tax number, a decimal comma, a hyphen in
    // NossoNumero, and instructions shorter and longer than two characters. Each must come out in
    // the form the title stores.
    const QString ini = QString::fromUtf8(kIniBase)
        + QStringLiteral("[Titulo1]\nNumeroDocumento=A1\nVencimento=01/03/2024\nDiasDeProtesto=0\n"
                         "Carteira=9\nNossoNumero=12-3\nValorDocumento=150,25\nMensagem=Linha 1|Linha 2\n"
                         "Instrucao1=6\nInstrucao2=123\nSacado.NomeSacado=Maria\nSacado.CNPJCPF=529.982.247-25\n"
                         "Sacado.CEP=29100-000\nPercentualMulta=2,5\nDataProtesto=11/03/2024\nTipoDiasProtesto=1\n"
                         "[Titulo2]\nNumeroDocumento=A2\n"
                         "[Titulo3]\nNumeroDocumento=FIM\n"
                         "[Titulo4]\nNumeroDocumento=A4\n");
    ASSERT_TRUE(b.LerArqIni(ini));
    EXPECT_EQ(b.Banco()->TipoCobranca(), cobItau);
    EXPECT_EQ(b.Cedente()->Nome, QStringLiteral("Buffet Alegria"));
    EXPECT_EQ(b.Cedente()->TipoInscricao(), pJuridica);
    EXPECT_EQ(b.Cedente()->Conta(), QStringLiteral("00123"));  // Itaú's width, set after the bank
    EXPECT_EQ(b.Cedente()->Agencia(), QStringLiteral("0056"));
    // [Titulo3] has FIM as its document number, which ends the list: it is not added itself and
    // the complete [Titulo4] after it is not reached. The ASSERT also guards the indexing by 0 and
    // 1 below.
    ASSERT_EQ(b.ListadeBoletos().Count(), 2);
    TZUZuTitulo* t = b.ListadeBoletos()[0];
    EXPECT_EQ(t->NumeroDocumento, QStringLiteral("A1"));
    EXPECT_EQ(t->Vencimento(), QDate(2024, 3, 1));
    EXPECT_EQ(t->Carteira(), QStringLiteral("009"));
    // The hyphen is dropped and the digits are filled with zeros to eight places: "12-3" gives
    // "123", then "00000123".
    EXPECT_EQ(t->NossoNumero(), QStringLiteral("00000123"));
    EXPECT_EQ(t->ValorDocumento, Money::parse(QStringLiteral("150.25")));
    // The bar in Mensagem separates the lines of the message.
    EXPECT_EQ(t->Mensagem, (QStringList{QStringLiteral("Linha 1"), QStringLiteral("Linha 2")}));
    // Instructions are held in exactly two characters: "6" is filled with a space on the left, and
    // "123" is cut to "12".
    EXPECT_EQ(t->Instrucao1, QStringLiteral(" 6"));
    EXPECT_EQ(t->Instrucao2, QStringLiteral("12"));
    EXPECT_EQ(t->Sacado.CNPJCPF, QStringLiteral("52998224725"));
    EXPECT_EQ(t->Sacado.CEP, QStringLiteral("29100000"));
    EXPECT_EQ(t->Sacado.Pessoa, pFisica);  // no Sacado.Pessoa: a CPF is a person
    EXPECT_DOUBLE_EQ(t->PercentualMulta, 2.5);
    EXPECT_EQ(t->TipoDiasProtesto(), diUteis);
    // The term comes from DataProtesto, not from DiasDeProtesto=0 in the text. 01/03/2024 is a
    // Friday, so up to Monday 11/03 the business days are 4, 5, 6, 7, 8 and 11 March: six, where
    // calendar days would give ten. The result is in business days although TipoDiasProtesto
    // stands after the date in the text.
    EXPECT_EQ(t->DiasDeProtesto(), 6);
    // Neither CodigoMora nor Aceite is in the text, so these two checks pin their defaults.
    EXPECT_EQ(t->CodigoMora(), QStringLiteral("1"));
    EXPECT_EQ(t->Aceite, atNao);
    EXPECT_EQ(b.ListadeBoletos()[1]->Vencimento(), QDate::currentDate());  // default: today
}

TEST(Ini, TitleSectionsAndStops)
{
    // Titles are taken either from an unnumbered [Titulo] or from [Titulo1], [Titulo2] and so on
    // without a gap. With 1 and 3 present, reading stops at the missing 2 and gives one title.
    // When [Titulo] and [Titulo1] are both there, only one title comes out, not two.
    struct Case { const char* titulos; int quantos; } cases[] = {
        {"[Titulo]\nNumeroDocumento=X\n", 1},
        {"[Titulo1]\nNumeroDocumento=X\n[Titulo2]\nNumeroDocumento=Y\n", 2},
        {"[Titulo1]\nNumeroDocumento=X\n[Titulo3]\nNumeroDocumento=Z\n", 1},
        {"[Titulo]\nNumeroDocumento=X\n[Titulo1]\nNumeroDocumento=Y\n", 1},
        {"[Titulo1]\nNumeroDocumento=FIM\n", 0},
        {"[titulo1]\nnumerodocumento=X\n", 1},  // names without regard to case
    };
    for (const auto& c : cases) {
        TZUZuBoleto b;
        b.LerArqIni(QString::fromUtf8(kIniBase) + QString::fromUtf8(c.titulos));
        EXPECT_EQ(b.ListadeBoletos().Count(), c.quantos) << c.titulos;
    }
}

// A title section without CodigoMora takes the code the bank accepts: "1" where it is
// one of the bank's codes, Sicredi's "A" there; a code given is kept as given.
TEST(Ini, DefaultInterestCodeIsOneTheBankAccepts)
{
    // An empty titulo leaves the CodigoMora key out, so the row tests the default. The second row
    // shows that Sicredi's default does not override a given code. Bank number 41 is written
    // without its leading zero and must still be recognised.
    struct Case { const char* banco; const char* titulo; const char* codigo; } cases[] = {
        {"748", "", "A"}, {"748", "CodigoMora=B\n", "B"}, {"341", "", "1"}, {"41", "", "1"}, {"237", "", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.banco);
        TZUZuBoleto b;
        const QString ini = QStringLiteral("[Cedente]\nNome=Buffet Alegria\nCNPJCPF=11.222.333/0001-81\n[Banco]\nNumero=")
            + QLatin1String(c.banco) + QStringLiteral("\n[Titulo1]\nNumeroDocumento=A1\n") + QLatin1String(c.titulo);
        // Comparing the message, rather than only letting the call run, puts the reader's own
        // words in the failure output when a bank is refused.
        EXPECT_EQ(MsgIni([&] { b.LerArqIni(ini); }), QStringLiteral("<nada>"));
        ASSERT_EQ(b.ListadeBoletos().Count(), 1);
        EXPECT_EQ(b.ListadeBoletos()[0]->CodigoMora(), QLatin1String(c.codigo));
    }
}

TEST(Ini, BankSectionRules)
{
    // CNAB=0 selects c240 and CNAB=1 selects c400. IndiceZUZu outranks Numero: with 237 and index
    // 11 the bank is cobBanestes, not cobBradesco. A null erro means the text must be read without
    // an exception. The last row has a title but no bank and is refused, whereas a text with only
    // [Cedente], as in the next test, is accepted.
    struct Case { const char* banco; TZUZuTipoCobranca tipo; TZUZuLayoutRemessa layout; const char* erro; } cases[] = {
        {"[Banco]\nNumero=237\nCNAB=0\n", cobBradesco, c240, nullptr},
        {"[Banco]\nNumero=237\nCNAB=1\n", cobBradesco, c400, nullptr},
        {"[Banco]\nNumero=237\n", cobBradesco, c240, nullptr},  // keeps the layout it had
        {"[Banco]\nNumero=237\nIndiceZUZu=11\n", cobBanestes, c240, nullptr},
        {"[Banco]\nNumero=320\n", cobNenhum, c240,
         "Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: 320"},
        {"[Banco]\nNumero=0\n", cobNenhum, c240, "Banco não definido ou não implementado no ZUZuBoleto!"},
        {"[Titulo1]\nNumeroDocumento=X\n", cobNenhum, c240, "Banco não definido ou não implementado no ZUZuBoleto!"},
    };
    for (const auto& c : cases) {
        TZUZuBoleto b;
        // Set before reading so that "keeps the layout it had" has a known starting value, also
        // for the rows that end in an exception.
        b.LayoutRemessa = c240;
        EXPECT_EQ(MsgIni([&] { b.LerArqIni(QString::fromUtf8(c.banco)); }),
                  c.erro ? QString::fromUtf8(c.erro) : QStringLiteral("<nada>")) << c.banco;
        // Checked after refusals too: a failed read must leave no bank selected and the layout as
        // it was.
        EXPECT_EQ(b.Banco()->TipoCobranca(), c.tipo) << c.banco;
        EXPECT_EQ(b.LayoutRemessa, c.layout) << c.banco;
    }
}

TEST(Ini, PersonKindDecidesHowTheTaxNumberIsChecked)
{
    {
        TZUZuBoleto b;
        // Eleven digits with valid CPF check digits. TipoPessoa=0 makes them be judged as a
        // person's number, and the payee's number is kept with its punctuation, unlike the
        // payer's, which the first test finds as bare digits.
        ASSERT_TRUE(b.LerArqIni(QStringLiteral("[Cedente]\nTipoPessoa=0\nCNPJCPF=52998224725\n")));
        EXPECT_EQ(b.Cedente()->TipoInscricao(), pFisica);
        EXPECT_EQ(b.Cedente()->CNPJCPF(), QStringLiteral("529.982.247-25"));
    }
    {
        TZUZuBoleto b;
        // The same digits under TipoPessoa=2 are refused, so the kind has to be known before the
        // number is checked. The payee is pJuridica after the exception.
        EXPECT_THROW(b.LerArqIni(QStringLiteral("[Cedente]\nTipoPessoa=2\nCNPJCPF=52998224725\n")),
                     EZUZuBoletoException);
        EXPECT_EQ(b.Cedente()->TipoInscricao(), pJuridica);
    }
}

TEST(Ini, FileOrTextAndEscapes)
{
    TZUZuBoleto b;
    // One line that names no file is INI text of one line.
    EXPECT_FALSE(b.LerArqIni(QStringLiteral("isto nao e um arquivo")));
    // The text holds two escapes. "\xE3" has its two hex digits right after the x and becomes "ã";
    // "\x E7" has a space in between, is no escape and stays as written.
    EXPECT_TRUE(b.LerArqIni(QStringLiteral("[Cedente]\nNome=A\\x E7\\xE3o\n")));
    EXPECT_EQ(b.Cedente()->Nome, QStringLiteral("A\\x E7ão"));

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("boletos.ini"));
    {
        // The inner block closes the file at its end, so the bytes are on disk before LerArqIni
        // opens it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Cedente]\r\nNome=Jos\xE9\r\n");  // Windows-1252, no byte-order mark
    }
    TZUZuBoleto c;
    // The same method given the path of an existing file reads the file's contents. The single
    // byte E9 must be decoded as "é", which would fail if the file were taken as UTF-8.
    EXPECT_TRUE(c.LerArqIni(arquivo));
    EXPECT_EQ(c.Cedente()->Nome, QStringLiteral("José"));
}

// A write-off date handed over in the INI text is checked where it is read: a term longer
// than the two digits of Itaú's segment P is refused in words at that key.
TEST(Ini, AWriteOffTermTheBankCannotTakeIsRefusedAtItsKey)
{
    TZUZuBoleto b;
    const QString titulo = QStringLiteral("[Titulo1]\nNumeroDocumento=A1\nVencimento=01/03/2024\nCarteira=9\nNossoNumero=1\n");
    // CNAB=0 puts the reader in the 240 layout, the one whose segment P limits the term. The key
    // has to go inside [Banco], hence the replacement in the middle of the base text rather than
    // an addition at its end.
    const QString ini = QString::fromUtf8(kIniBase).replace(QStringLiteral("Numero=341\n"), QStringLiteral("Numero=341\nCNAB=0\n"));
    // From 01/03/2024 to 09/06/2024 there are 30 days left in March, 30 in April, 31 in May and 9
    // in June, 100 in all, one more than two digits hold.
    EXPECT_EQ(MsgIni([&] { b.LerArqIni(ini + titulo + QStringLiteral("DataBaixa=09/06/2024\n")); }),
              QStringLiteral("Prazo de 100 dias para baixa/devolução: o banco aceita no máximo 99 dias."));
    TZUZuBoleto c;
    // One day earlier gives 99 days, the largest term accepted, so the two dates pin both sides of
    // the limit.
    ASSERT_TRUE(c.LerArqIni(ini + titulo + QStringLiteral("DataBaixa=08/06/2024\n")));
    EXPECT_EQ(c.ListadeBoletos()[0]->DataBaixa(), QDate(2024, 6, 8));
}

TEST(Ini, DecimalThatIsNotANumberStopsTheReadingAtThatKey)
{
    TZUZuBoleto b;
    const QString ini = QString::fromUtf8(kIniBase)
        + QStringLiteral("[Titulo1]\nNumeroDocumento=A1\n[Titulo2]\nNumeroDocumento=A2\nValorDocumento=abc\n");
    // A bad decimal raises EConvertError, not the library's own exception, so this test names the
    // type instead of going through MsgIni.
    EXPECT_THROW(b.LerArqIni(ini), EConvertError);
    // The second title counts as well: it is put in the list before its ValorDocumento is
    // converted, and the exception does not take it out again.
    EXPECT_EQ(b.ListadeBoletos().Count(), 2);  // what was read stays
}

TEST(Ini, WritesTheReturnDataAndKeepsOtherKeysOfTheFile)
{
    QTemporaryDir dir;
    TZUZuBoleto b;
    b.Banco()->setTipoCobranca(cobBradesco);
    b.Cedente()->Nome = QStringLiteral("Buffet");
    TZUZuTitulo* t = b.CriarTituloNaLista();
    t->Sacado.NomeSacado = QStringLiteral("Maria");
    t->ValorDocumento = Money::parse(QStringLiteral("150.5"));
    t->setVencimento(QDate(2024, 3, 1));
    t->OcorrenciaOriginal.Tipo = toRetornoLiquidado;
    t->DescricaoMotivoRejeicaoComando = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    {
        QFile f(dir.filePath(QStringLiteral("Retorno.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A file already in the folder, with a foreign section and an old bank number, so that the
        // write has something to keep and something to replace.
        f.write("[Extra]\r\nChave=Valor\r\n[Banco]\r\nNumero=1\r\n");
    }
    // No file name is given, and the data go to Retorno.ini in the folder. The second call must
    // find the same path whether or not the folder ends in a slash, and must not add a second copy
    // of the title.
    b.GravarArqIni(dir.path(), QString());
    b.GravarArqIni(dir.path() + QLatin1Char('/'), QString());  // the same file

    QFile f(dir.filePath(QStringLiteral("Retorno.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to one character, so the checks below see the file's line ends
    // exactly as written.
    const QString texto = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("[Extra]\r\nChave=Valor\r\n")));
    // Numero=1 is replaced where it stood and IndiceZUZu follows it directly; a duplicate Numero
    // between them would break this match.
    EXPECT_TRUE(texto.contains(QStringLiteral("[Banco]\r\nNumero=237\r\nIndiceZUZu=5\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Sacado.Nome=Maria\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Vencimento=01/03/2024\r\n")));
    // DataCredito was not set on this title: an empty date is written as 30/12/1899 instead of
    // being left out.
    EXPECT_TRUE(texto.contains(QStringLiteral("DataCredito=30/12/1899\r\n")));
    // Decimals are written with a comma and without trailing zeros, so 150.50 becomes "150,5".
    EXPECT_TRUE(texto.contains(QStringLiteral("ValorDocumento=150,5\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CodTipoOcorrencia=toRetornoLiquidado\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("MotivoRejeicao3=c\r\n")));
    // Reasons are numbered from 1, one key for each entry of the list: three entries give
    // MotivoRejeicao1 to 3 and no empty fourth key.
    EXPECT_FALSE(texto.contains(QStringLiteral("MotivoRejeicao4")));
    EXPECT_EQ(texto.count(QStringLiteral("[Titulo1]")), 1);

    // What was written reads back.
    TZUZuBoleto lido;
    ASSERT_TRUE(lido.LerArqIni(dir.filePath(QStringLiteral("Retorno.ini"))));
    EXPECT_EQ(lido.Banco()->TipoCobranca(), cobBradesco);
}

TEST(MensagensPadroes, StandardInstructionTexts)
{
    TZUZuBoleto b;
    const QDate venc(2024, 3, 1);
    // Each case sets only the fields that bring out its lines. Code "2" turns ValorMoraJuros from
    // an amount per day into a monthly percentage. An interest date prints as the following day,
    // 01/03 giving 02/03, while a fine's date prints unchanged. With MultaValorFixo,
    // PercentualMulta is itself the amount, so 7.5 prints R$ 7,50 with no face value set. Business
    // days are counted from Friday 01/03, so Monday 04/03 is the first.
    struct Case {
        const char* nome;
        std::function<void(TZUZuTitulo*)> preparar;
        QStringList linhas;
    } cases[] = {
        {"protesto corrido", [&](TZUZuTitulo* t) { t->setDataProtesto(venc.addDays(5)); },
         {QStringLiteral("Protestar em 5 dias corridos após o vencimento")}},
        {"protesto útil", [&](TZUZuTitulo* t) { t->setTipoDiasProtesto(diUteis); t->setDataProtesto(venc.addDays(3)); },
         {QStringLiteral("Protestar no 1º dia útil após o vencimento")}},
        {"juros por dia", [&](TZUZuTitulo* t) { t->ValorMoraJuros = Money::parse(QStringLiteral("1.50")); },
         {QStringLiteral("Cobrar juros de R$ 1,50 por dia de atraso")}},
        {"juros ao mês",
         [&](TZUZuTitulo* t) { t->setCodigoMora(QStringLiteral("2")); t->ValorMoraJuros = Money::parse(QStringLiteral("1.5")); },
         {QStringLiteral("Cobrar juros de 1,5% ao mês de atraso")}},
        {"juros com data",
         [&](TZUZuTitulo* t) { t->ValorMoraJuros = Money(2); t->DataMoraJuros = venc; },
         {QStringLiteral("Cobrar juros de R$ 2,00 por dia de atraso para pagamento a partir de 02/03/2024")}},
        {"multa", [&](TZUZuTitulo* t) { t->ValorDocumento = Money(150); t->PercentualMulta = 2; },
         {QStringLiteral("Cobrar Multa de R$ 3,00 após o vencimento.")}},
        {"multa com data",
         [&](TZUZuTitulo* t) { t->ValorDocumento = Money(1500); t->PercentualMulta = 2; t->DataMulta = venc; },
         {QStringLiteral("Cobrar Multa de R$ 30,00 a partir 02/03/2024")}},
        {"multa fixa", [&](TZUZuTitulo* t) { t->MultaValorFixo = true; t->PercentualMulta = 7.5; },
         {QStringLiteral("Cobrar Multa de R$ 7,50 após o vencimento.")}},
        {"abatimento e descontos",
         [&](TZUZuTitulo* t) {
             // Three lines come out in a fixed order: abatement, first discount, second discount.
             // The first has a date and prints "até 01/03/2024"; the second has none and is worded
             // per day of anticipation.
             t->ValorAbatimento = Money(10);
             t->ValorDesconto = Money(1234);
             t->DataDesconto = venc;
             t->ValorDesconto2 = Money::parse(QStringLiteral("0.5"));
         },
         {QStringLiteral("Conceder abatimento de R$ 10,00"),
          QStringLiteral("Conceder desconto de R$ 1.234,00 para pagamento até 01/03/2024"),
          QStringLiteral("Conceder desconto de R$ 0,50 por dia de antecipaçao")}},
        {"limite", [&](TZUZuTitulo* t) { t->DataLimitePagto = venc.addDays(30); },
         {QStringLiteral("Não Receber após 30 dias")}},
        {"limite no vencimento", [&](TZUZuTitulo* t) { t->DataLimitePagto = venc; },
         {QStringLiteral("Não Receber após o Vencimento")}},
    };
    for (const auto& c : cases) {
        TZUZuTitulo* t = b.CriarTituloNaLista();
        // The due date goes in before the case's own fields because the printed terms, such as 5
        // days to protest or 30 days to the payment limit, are counted from it.
        t->setVencimento(venc);
        c.preparar(t);
        QStringList linhas;
        b.AdicionarMensagensPadroes(t, linhas);
        // The whole list is compared, so a case also fails when a field left at its default adds a
        // line of its own.
        EXPECT_EQ(linhas, c.linhas) << c.nome;
    }
    // With the switch off, interest that would otherwise print a line must add nothing.
    b.ImprimirMensagemPadrao = false;
    TZUZuTitulo* t = b.CriarTituloNaLista();
    t->ValorMoraJuros = Money(1);
    QStringList linhas;
    b.AdicionarMensagensPadroes(t, linhas);
    EXPECT_TRUE(linhas.isEmpty());
}

// Without Sacado.Pessoa the payer's kind follows its document; given, the key wins.
TEST(Ini, PayerKindFollowsTheDocumentWhenNotGiven)
{
    // In Sacado.Pessoa, 1 stands for pJuridica and 2 for pOutras. The last two rows give a kind
    // that contradicts the document, to show that the key decides. A document left empty gives
    // pOutras, not a person or a company.
    struct Caso {
        const char* chaves;
        TZUZuPessoa pessoa;
    } casos[] = {
        {"Sacado.CNPJCPF=529.982.247-25\n", pFisica},
        {"Sacado.CNPJCPF=11.444.777/0001-61\n", pJuridica},
        {"Sacado.CNPJCPF=\n", pOutras},
        {"Sacado.CNPJCPF=529.982.247-25\nSacado.Pessoa=1\n", pJuridica},
        {"Sacado.CNPJCPF=11.444.777/0001-61\nSacado.Pessoa=2\n", pOutras},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chaves);
        TZUZuBoleto b;
        ASSERT_TRUE(b.LerArqIni(QString::fromUtf8(kIniBase) + QStringLiteral("[Titulo1]\nNumeroDocumento=A1\n")
                                + QString::fromUtf8(c.chaves)));
        ASSERT_EQ(b.ListadeBoletos().Count(), 1);
        EXPECT_EQ(b.ListadeBoletos()[0]->Sacado.Pessoa, c.pessoa);
    }
}

// A date that cannot be read is refused naming the key and the text; an empty one takes
// its default, and the empty date the file writes (30/12/1899) reads back as empty.
TEST(Ini, AnUnreadableDateIsRefusedNotReplacedByToday)
{
    // Four ways of being unreadable: a real date in another order, the right form with a day that
    // does not exist, extra text after the date, and a plain word. None may fall back to the
    // default, which for Vencimento would be today.
    struct Caso {
        const char* chave;
        const char* texto;
    } casos[] = {
        {"Vencimento", "2027-02-10"},
        {"Vencimento", "31/02/2027"},
        {"DataDocumento", "10-02-2027x"},
        {"DataProtesto", "amanha"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        TZUZuBoleto b;
        const QString ini = QString::fromUtf8(kIniBase) + QStringLiteral("[Titulo1]\nNumeroDocumento=A1\n")
                            + QString::fromLatin1(c.chave) + QLatin1Char('=') + QString::fromUtf8(c.texto) + QLatin1Char('\n');
        EXPECT_EQ(MsgIni([&] { b.LerArqIni(ini); }),
                  QStringLiteral("Data inválida na chave %1 da seção [Titulo1]: \"%2\". Informe a data no formato dd/mm/aaaa.")
                      .arg(QString::fromLatin1(c.chave), QString::fromUtf8(c.texto)));
    }
    TZUZuBoleto b;
    // A date in the expected form, an empty one and the written form of an empty one are all
    // accepted in a single read.
    ASSERT_TRUE(b.LerArqIni(QString::fromUtf8(kIniBase)
                            + QStringLiteral("[Titulo1]\nNumeroDocumento=A1\nVencimento=10/02/2027\n"
                                             "DataDesconto=\nDataBaixa=30/12/1899\n")));
    TZUZuTitulo* t = b.ListadeBoletos()[0];
    EXPECT_EQ(t->Vencimento(), QDate(2027, 2, 10));
    // For these two fields the default is no date at all, unlike Vencimento, whose default is
    // today.
    EXPECT_FALSE(t->DataDesconto.isValid());
    EXPECT_FALSE(t->DataBaixa().isValid());
}

// The fine printed on the slip is the face value's percentage to the cent, a half cent
// going up: 2% of 100,25 is 2,005 and prints R$ 2,01; 2% of 33,33 is 0,6666 and prints
// R$ 0,67; 2,5% of 1.234.567,89 is 30.864,19725 and prints R$ 30.864,20.
TEST(MensagensPadroes, FineOfAFaceValueWithCentsIsRoundedToTheCent)
{
    TZUZuBoleto b;
    // The first row is the delicate one: 2,005 has no exact binary form and as a double lies
    // slightly below the half cent, so rounding a plain double product could print R$ 2,00. The
    // last row also needs the thousands separator.
    struct Caso {
        const char* valor;
        double percentual;
        const char* texto;
    } casos[] = {
        {"100.25", 2, "Cobrar Multa de R$ 2,01 após o vencimento."},
        {"33.33", 2, "Cobrar Multa de R$ 0,67 após o vencimento."},
        {"1234567.89", 2.5, "Cobrar Multa de R$ 30.864,20 após o vencimento."},
    };
    for (const Caso& c : casos) {
        TZUZuTitulo* t = b.CriarTituloNaLista();
        t->setVencimento(QDate(2027, 1, 10));
        t->ValorDocumento = Money::parse(QLatin1String(c.valor));
        t->PercentualMulta = c.percentual;
        QStringList linhas;
        b.AdicionarMensagensPadroes(t, linhas);
        EXPECT_EQ(linhas, QStringList{QString::fromUtf8(c.texto)}) << c.valor;
    }
}

// The return data written over the file of an earlier return hold this return's titles only:
// the earlier titles and their rejection reasons are not left in it to be read as returned
// (settled) a second time; sections that are not titles stay.
TEST(Ini, TitlesOfAnEarlierReturnAreNotLeftInTheFile)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("Retorno.ini"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The unnumbered [Titulo] is a title section to the reader too, so the write must remove
        // it along with the numbered ones.
        f.write("[Extra]\r\nChave=Valor\r\n[Titulo]\r\nNumeroDocumento=VELHO\r\n");
    }
    TZUZuBoleto b;
    b.Banco()->setTipoCobranca(cobBradesco);
    for (int i = 1; i <= 3; ++i) {
        TZUZuTitulo* t = b.CriarTituloNaLista();
        t->NumeroDocumento = QStringLiteral("A%1").arg(i);
        t->ValorRecebido = Money(100 * i);
        t->OcorrenciaOriginal.Tipo = toRetornoLiquidado;
    }
    // Gives [Titulo1] reason keys that the next return, which has no reasons, would not overwrite.
    b.ListadeBoletos()[0]->DescricaoMotivoRejeicaoComando = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    b.GravarArqIni(dir.path(), QString());

    // The next return brings one title, settled, with no reason.
    b.ListadeBoletos().Clear();
    TZUZuTitulo* t = b.CriarTituloNaLista();
    t->NumeroDocumento = QStringLiteral("B1");
    t->ValorRecebido = Money::parse(QStringLiteral("55.10"));
    t->OcorrenciaOriginal.Tipo = toRetornoLiquidado;
    b.GravarArqIni(dir.path(), QString());

    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("[Extra]\r\nChave=Valor\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("NumeroDocumento=B1\r\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ValorRecebido=55,1\r\n")));
    // [Titulo2] and [Titulo3] would be read as further titles if left behind. MotivoRejeicao1
    // tests something else: B1 takes over the section name [Titulo1], so writing only its own keys
    // there would leave A1's reasons attached to it. The old section has to go as a whole.
    for (const char* velho : {"[Titulo2]", "[Titulo3]", "[Titulo]", "A2", "A3", "VELHO", "ValorRecebido=300",
                              "MotivoRejeicao1"})
        EXPECT_FALSE(texto.contains(QLatin1String(velho))) << velho;

    // Read back, the file gives the one title of this return.
    TZUZuBoleto lido;
    ASSERT_TRUE(lido.LerArqIni(arquivo));
    ASSERT_EQ(lido.ListadeBoletos().Count(), 1);
    EXPECT_EQ(lido.ListadeBoletos()[0]->NumeroDocumento, QStringLiteral("B1"));
}
