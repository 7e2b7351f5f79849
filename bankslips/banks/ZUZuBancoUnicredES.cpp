/*
 * Bank layout of bank 136: the check digit, printed fields and bar code of a slip, the CNAB 400
 * remittance and the reading of its return file. On the way out, PrepararDetalhe gathers the
 * values that depend on who issues the slip, and GerarRegistroTransacao400 lays them out in
 * columns; the header has to be in the list before the details, and the trailer comes last,
 * because records are numbered from the list's size. On the way back, LerRetorno400 checks the
 * bank and the payee, empties the title list and fills it again from the detail lines. The tables
 * at the top turn occurrence and reason codes into kinds and texts. The widths set in the
 * constructor are shared by the bar code and the return file's columns.
 */
#include "bankslips/banks/ZUZuBancoUnicredES.h"

#include <map>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuBancoUnicredESArq {

// Serves both directions: CodOcorrenciaToTipo looks up a kind by code and TipoOCorrenciaToCod a
// code by kind. Keep each code and each kind on one row only, or one of the two directions becomes
// ambiguous. A new code also needs a row in Textos, because descriptions are found through the
// code.
const TabelaOcorrencias& Pares()
{
    static const TabelaOcorrencias v = {
        {2, toRetornoRegistroConfirmado},
        {3, toRetornoRegistroRecusado},
        {6, toRetornoLiquidado},
        {9, toRetornoBaixadoViaArquivo},
        {10, toRetornoBaixadoInstAgencia},
        {12, toRetornoAbatimentoConcedido},
        {13, toRetornoAbatimentoCancelado},
        {14, toRetornoVencimentoAlterado},
        {15, toRetornoLiquidadoEmCartorio},
        {19, toRetornoRecebimentoInstrucaoProtestar},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto},
        {21, toRetornoAcertoControleParticipante},
        {24, toRetornoEntradaRejeitaCEPIrregular},
        {27, toRetornoBaixaRejeitada},
        {30, toRetornoAlteracaoOutrosDadosRejeitada},
        {32, toRetornoInstrucaoRejeitada},
        {33, toRetornoRecebimentoInstrucaoAlterarDados}};
    return v;
}

// Keyed by the same codes as Pares. TipoOcorrenciaToDescricao first turns the kind into its code
// and then looks here, so toRetornoLiquidado goes through 6 to "06-Liquidação Normal".
const TabelaTextos& Textos()
{
    static const TabelaTextos m = {
        {2, QStringLiteral("02-Entrada Confirmada")},
        {3, QStringLiteral("03-Entrada Rejeitada")},
        {6, QStringLiteral("06-Liquidação Normal")},
        {9, QStringLiteral("09-Baixado Automaticamente via Arquivo")},
        {10, QStringLiteral("10-Baixado conforme instruções da Agência")},
        {12, QStringLiteral("12-Abatimento Concedido")},
        {13, QStringLiteral("13-Abatimento Cancelado")},
        {14, QStringLiteral("14-Vencimento Alterado")},
        {15, QStringLiteral("15-Liquidação em Cartório")},
        {19, QStringLiteral("19-Confirmação Recebimento Instrução de Protesto")},
        {20, QStringLiteral("20-Confirmação Recebimento Instrução Sustação de Protesto")},
        {21, QStringLiteral("21-Confirma Recebimento de Instrução de Não Protestar")},
        {24, QStringLiteral("24-Entrada rejeitada por CEP Irregular")},
        {27, QStringLiteral("27-Baixa Rejeitada")},
        {30, QStringLiteral("30-Alteração de Outros Dados Rejeitados")},
        {32, QStringLiteral("32-Instrução Rejeitada")},
        {33, QStringLiteral("33-Confirmação Pedido Alteração Outros Dados")}};
    return m;
}

// Texts shared by the groups of rejected changes and rejected instructions.
const Motivos& MotivosAlteracao()
{
    static const Motivos m = {
        {1, QStringLiteral("01-Código do Banco inválido")},
        {4, QStringLiteral("04-Código de ocorrência não permitido para a carteira")},
        {5, QStringLiteral("05-Código da ocorrência não numérico")},
        {8, QStringLiteral("08-Nosso número inválido")},
        {15, QStringLiteral("15-Característica da cobrança incompatível")},
        {16, QStringLiteral("16-Data de vencimento inválida")},
        {17, QStringLiteral("17-Data de vencimento anterior a data de emissão")},
        {18, QStringLiteral("18-Vencimento fora do prazo de operação")},
        {24, QStringLiteral("24-Data de emissão inválida")},
        {29, QStringLiteral("29-Valor do desconto maior/igual ao valor do título")},
        {30, QStringLiteral("30-Desconto a conceder não confere")},
        {31, QStringLiteral("31-Concessão de desconto já existente ( Desconto anterior )")},
        {33, QStringLiteral("33-Valor do abatimento inválido")},
        {34, QStringLiteral("34-Valor do abatimento maior/igual ao valor do título")},
        {38, QStringLiteral("38-Prazo para protesto inválido")},
        {39, QStringLiteral("39-Pedido de protesto não permitido para o título")},
        {40, QStringLiteral("40-Título com ordem de protesto emitido")},
        {42, QStringLiteral("42-Código para baixa/devolução inválido")},
        {60, QStringLiteral("60-Movimento para título não cadastrado")},
        {85, QStringLiteral("85-Título com Pagamento Vinculado.")}};
    return m;
}

// Reasons of a rejected instruction: the texts whose wording equals that of a rejected change are
// copied from MotivosAlteracao, the rest are listed here.
const Motivos& MotivosInstrucao()
{
    // The lambda runs once, on the first call, and the finished table is then kept for the life of
    // the program, so callers may hold pointers into it.
    static const Motivos m = [] {
        Motivos r;
        // Each code in this list must exist in MotivosAlteracao: at() throws for a missing key, so
        // removing one there breaks the first lookup of an instruction reason rather than the
        // build.
        for (int c : {1, 4, 8, 17, 18, 29, 30, 33, 34, 38, 39, 40, 42, 60})
            r[c] = MotivosAlteracao().at(c);
        const Motivos proprios = {
            {2, QStringLiteral("02-Código do registro detalhe inválido")},
            {5, QStringLiteral("05-Código de ocorrência não numérico")},
            {7, QStringLiteral("07-Agência/Conta/dígito inválidos")},
            {10, QStringLiteral("10-Carteira inválida")},
            {15, QStringLiteral("15-Características da cobrança incompatíveis")},
            {16, QStringLiteral("16-Data de vencimento inválida")},
            {20, QStringLiteral("20-Valor do título inválido")},
            {21, QStringLiteral("21-Espécie do título inválida")},
            {22, QStringLiteral("22-Espécie não permitida para a carteira")},
            {24, QStringLiteral("24-Data de emissão inválida")},
            {28, QStringLiteral("28-Código do desconto inválido")},
            {31, QStringLiteral("31-Concessão de desconto - já existe desconto anterior")},
            {36, QStringLiteral("36-Concessão de abatimento - já existe abatimento anterior")},
            {41, QStringLiteral("41-Pedido cancelamento/sustação para Título sem instrução de protesto")},
            {45, QStringLiteral("45-Nome do pagador não informado")},
            {46, QStringLiteral("46-Tipo/número de inscrição do pagador inválidos")},
            {47, QStringLiteral("47-Endereço do pagador não informado")},
            {48, QStringLiteral("48-CEP inválido")},
            {85, QStringLiteral("85-Título com pagamento vinculado")},
            {86, QStringLiteral("86-Seu número inválido")}};
        // Runs after the copy, so a code present in both lists would end with the text given here.
        // Codes 5, 15, 31 and 85 are not copied because their wording differs between the two
        // groups; 31, for example, reads "já existe desconto anterior" here and "já existente (
        // Desconto anterior )" for a change.
        for (const auto& [c, texto] : proprios)
            r[c] = texto;
        return r;
    }();
    return m;
}

// Reasons of a refused registration. The texts are written without accents and partly worded
// differently from the two tables above (code 8 is "Nosso numero invalido" here), so sharing rows
// with them would change the text users see.
const Motivos& MotivosRecusa()
{
    static const Motivos m = {
        {2, QStringLiteral("02-Codigo do registro detalhe invalido")},
        {3, QStringLiteral("03-Codigo da ocorrencia invalida")},
        {4, QStringLiteral("04-Codigo de ocorrencia nao permitida para a carteira")},
        {5, QStringLiteral("05-Codigo de ocorrencia nao numerico")},
        {7, QStringLiteral("07-Agencia\\Conta\\Digito invalido")},
        {8, QStringLiteral("08-Nosso numero invalido")},
        {9, QStringLiteral("09-Nosso numero duplicado")},
        {10, QStringLiteral("10-Carteira invalida")},
        {16, QStringLiteral("16-Data de vencimento invalida")},
        {18, QStringLiteral("18-Vencimento fora do prazo de operacao")},
        {20, QStringLiteral("20-Valor do titulo invalido")},
        {21, QStringLiteral("21-Especie do titulo invalida")},
        {22, QStringLiteral("22-Especie nao permitida para a carteira")},
        {24, QStringLiteral("24-Data de emissao invalida")},
        {38, QStringLiteral("38-Prazo para protesto invalido")},
        {44, QStringLiteral("44-Agencia cedente nao prevista")},
        {45, QStringLiteral("45-Nome do sacado nao informado")},
        {46, QStringLiteral("46-Tipo/numero de inscricao do sacado invalidos")},
        {47, QStringLiteral("47-Endereco do sacado nao informado")},
        {48, QStringLiteral("48-CEP invalido")},
        {63, QStringLiteral("63-Entrada para titulo ja cadastrado")}};
    return m;
}

// Small reason tables keyed first by occurrence kind, because the same number means different
// things: reason 15 is a payment by cheque for toRetornoLiquidado but invalid account data for
// toRetornoBaixaRejeitada, and 0 is a cash payment in one and an invalid CEP in another. The three
// larger groups have functions of their own and are chosen before this map is searched.
const std::map<TZUZuTipoOcorrencia, Motivos>& MotivosCurtos()
{
    static const std::map<TZUZuTipoOcorrencia, Motivos> m = {
        {toRetornoBaixadoInstAgencia, {{0, QStringLiteral("00-Baixado comandada")}}},
        {toRetornoBaixadoViaArquivo,
         {{0, QStringLiteral("00-Ocorrencia aceita")}, {10, QStringLiteral("10=Baixa comandada pelo cliente")}}},
        {toRetornoEntradaRejeitaCEPIrregular, {{0, QStringLiteral("00-CEP invalido")}}},
        {toRetornoLiquidado,
         {{0, QStringLiteral("00-Titulo pago com dinheiro")}, {15, QStringLiteral("15-Titulo pago com cheque")},
          {42, QStringLiteral("42-Rateio nao efetuado")}}},
        {toRetornoLiquidadoEmCartorio,
         {{0, QStringLiteral("00-Pago com dinheiro")}, {15, QStringLiteral("15-Pago com cheque")}}},
        {toRetornoRegistroConfirmado, {{0, QStringLiteral("00-Ocorrencia aceita")}}},
        {toRetornoBaixaRejeitada,
         {{4, QStringLiteral("04-Codigo de ocorrencia nao permitido para a carteira")},
          {7, QStringLiteral("07-Agencia\\Conta\\Digito invalidos")}, {8, QStringLiteral("08-Nosso numero invalido")},
          {10, QStringLiteral("10-Carteira invalida")},
          {15, QStringLiteral("15-Carteira\\Agencia\\Conta\\NossoNumero invalidos")},
          {40, QStringLiteral("40-Titulo com ordem de protesto emitido")},
          {60, QStringLiteral("60-Movimento para titulo nao cadastrado")},
          {77, QStringLiteral("70-Transferencia para desconto nao permitido para a carteira")},
          {85, QStringLiteral("85-Titulo com pagamento vinculado")}}},
    };
    return m;
}

}  // namespace ZUZuBancoUnicredESArq


// The widths are more than limits. Agency 4, account with its digit 10, nosso número 10 and check
// digit 1 make up the 25 positions of the bar code's free field, and LerRetorno400 uses
// fpTamanhoAgencia and fpTamanhoConta as the widths of the columns it reads. Changing one affects
// both places.
TZUZuBancoUnicredES::TZUZuBancoUnicredES(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 136;
    fpDigito = 8;
    fpNome = QStringLiteral("Unicred");
    fpTamanhoMaximoNossoNum = 10;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 10;
    fpTamanhoCarteira = 2;
}

// ---------------------------------------------------------------------------
// Check digit, printed fields and bar code

QString TZUZuBancoUnicredES::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    // fpModulo belongs to the bank object and outlives this call, so its settings are put back
    // before each calculation.
    fpModulo.CalculoPadrao();
    fpModulo.MultiplicadorAtual = 0;
    fpModulo.Documento = DigitosOuZero(t->NossoNumero());
    fpModulo.Calcular();
    const int r = fpModulo.SomaDigitos % 11;
    // Remainder 1 would give 11 - 1 = 10, which does not fit in one character, hence the "P".
    // Remainder 0 would give 11 and is written "0". The remainders 2 to 10 that are left give 9
    // down to 1.
    if (r == 1)
        return QStringLiteral("P");
    if (r == 0)
        return QStringLiteral("0");
    return QString::number(11 - r);
}

// The printed form keeps a check digit "P" as it is; only the bar code replaces it.
QString TZUZuBancoUnicredES::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    return t->NossoNumero() + QLatin1Char('-') + CalcularDigitoVerificador(t);
}

// Agency and account, each with its digit, in the form "1234-5/0000012345-6". The title plays no
// part in it.
QString TZUZuBancoUnicredES::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    return c->Agencia() + QLatin1Char('-') + c->AgenciaDigito + QLatin1Char('/') + c->Conta() + QLatin1Char('-')
        + c->ContaDigito;
}

// Builds the free field and leaves the bank number, the title's values and the bar code's own
// check digit to CodigoBarrasComDigito.
QString TZUZuBancoUnicredES::MontarCodigoBarras(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    // The bar code holds digits only: a check digit "P" is written "0" there.
    QString digito = CalcularDigitoVerificador(t);
    if (digito == QLatin1String("P"))
        digito = QStringLiteral("0");
    // The free field is agency (4), account with its digit (10), nosso número (10) and check digit
    // (1), 25 positions in all. The nosso número is joined without padding, so it must already
    // have its ten digits, or everything after it shifts.
    const QString livre = OnlyNumber(c->Agencia()).rightJustified(fpTamanhoAgencia, QLatin1Char('0'))
        + UltimosSemPerda(c->Conta() + c->ContaDigito, 10, QStringLiteral("A conta com o dígito"), fpNome)
        + t->NossoNumero() + digito;
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, livre, fpNome);
}

// ---------------------------------------------------------------------------
// Codes of the detail record

QString TZUZuBancoUnicredES::CodigoMovimento(TZUZuTipoOcorrencia tipo)
{
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaNaoProtestar: return QStringLiteral("10");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("19");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

QString TZUZuBancoUnicredES::DefinirCodigoOcorrencia(TZUZuTitulo* t)
{
    return CodigoMovimento(t->OcorrenciaOriginal.Tipo);
}

// A title whose interest comes to zero cents is sent as "5", the exempt code, whatever its
// CodigoMoraJuros says, so the code in column 105 does not announce interest while the amount in
// 161-173 is zero.
QString TZUZuBancoUnicredES::DefinirCodigoMora(TZUZuTitulo* t)
{
    if (Centavos(t->ValorMoraJuros) == 0)
        return QStringLiteral("5");
    switch (t->CodigoMoraJuros) {
    case cjValorDia: return QStringLiteral("1");
    case cjTaxaMensal: return QStringLiteral("2");
    case cjValorMensal: return QStringLiteral("3");
    case cjTaxaDiaria: return QStringLiteral("4");
    case cjIsento: return QStringLiteral("5");
    }
    // Reached only by a value outside the cases above; it is treated like cjIsento.
    return QStringLiteral("5");
}

// The fine in columns 95-104 comes from the same MultaPorCodigo call, so the code and the number
// describe one and the same fine. Change them together.
QString TZUZuBancoUnicredES::DefinirCodigoMulta(TZUZuTitulo* t)
{
    return MultaPorCodigo(t).valor ? QStringLiteral("1") : QStringLiteral("2");
}

// "0" needs both signs of no discount, cdSemDesconto and tdNaoConcederDesconto. If either one
// points to a discount, the title goes out with "1".
QString TZUZuBancoUnicredES::DefinirCodigoDesconto(TZUZuTitulo* t)
{
    return t->CodigoDesconto == cdSemDesconto && TipoDoDesconto(t) == tdNaoConcederDesconto ? QStringLiteral("0")
                                                                                          : QStringLiteral("1");
}

// Refuses a digit of two or more characters, whose column in the record is a single position. An
// empty digit passes and is returned unchanged.
QString TZUZuBancoUnicredES::DigitoUnico(const QString& digito, const QString& descricao) const
{
    if (digito.size() > 1)
        RaiseBoleto(QStringLiteral("%1 \"%2\" deve ter um só caractere no arquivo do %3.").arg(descricao, digito, fpNome));
    return digito;
}

// Works out the detail values that need a decision or a check before any column is written, so a
// refused title raises its error before a line is added to the remittance.
TZUZuBancoUnicredES::DadosDetalhe TZUZuBancoUnicredES::PrepararDetalhe(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    DadosDetalhe d;
    // When the bank issues the slip it also assigns the number, so the file carries zeros in the
    // nosso número and "0" as its digit, even if the title already holds a number.
    if (c->ResponEmissao == tbBancoEmite) {
        d.nossoNumero = QString(CalcularTamMaximoNossoNumero(t->Carteira()), QLatin1Char('0'));
        d.digito = QStringLiteral("0");
    } else {
        d.nossoNumero = t->NossoNumero();
        d.digito = CalcularDigitoVerificador(t);
    }
    // Matters for an issuing mode that is neither tbBancoEmite nor tbCliEmite: with no nosso
    // número yet, the digit computed above would belong to no number, so "0" is sent. When the
    // payee issues the slip, the computed digit stays.
    if (c->ResponEmissao != tbCliEmite && t->NossoNumero().isEmpty())
        d.digito = QStringLiteral("0");
    d.agencia = NumeroSemPerda(c->Agencia(), 5, QStringLiteral("A agência"), fpNome);
    d.conta = NumeroSemPerda(c->Conta(), 7, QStringLiteral("A conta"), fpNome);
    d.carteira = StrToIntDef(t->Carteira().trimmed(), 0);
    d.ocorrencia = DefinirCodigoOcorrencia(t);
    // CodigoMovimento answers "01" for kinds it does not know, so the title is passed along with
    // the code: its kind shows whether "01" was really meant.
    RecusarOcorrenciaSemCodigo(d.ocorrencia, t, 400, fpNome);
    d.tipoSacado = TipoPessoa(t->Sacado.Pessoa, "01", "02", "99");
    // A date before 2000, such as the empty date 30/12/1899, is not taken as a discount date. The
    // record has room for a two-digit year only, where such a date would look like a real one.
    if (t->DataDesconto.isValid() && t->DataDesconto >= QDate(2000, 1, 1))
        d.dataDesconto = t->DataDesconto;
    return d;
}

// ---------------------------------------------------------------------------
// CNAB 400

QString TZUZuBancoUnicredES::ComplementoHeader400() const
{
    return QStringLiteral("000");
}

// Must be the first record: its sequence number is the fixed "000001", while the details count
// from the size of the list. The fields follow one another without gaps up to column 400, so
// widening one means moving its neighbours.
void TZUZuBancoUnicredES::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    h.literal(1, QStringLiteral("01REMESSA01")).text(12, 15, QStringLiteral("COBRANCA")).number(27, 20, c->CodigoCedente)
        .text(47, 30, c->Nome).number(77, 3, fpNumero).text(80, 15, QStringLiteral("UNICRED"))
        .date(95, 6, Clock::Today(), QStringLiteral("ddMMyy")).blanks(101, 7).literal(108, ComplementoHeader400())
        .number(111, 7, NumeroRemessa).blanks(118, 277).literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

// Adds one line of 400 columns for the title. PrepararDetalhe runs first and may refuse the title,
// in which case the list stays as it was.
void TZUZuBancoUnicredES::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    const DadosDetalhe p = PrepararDetalhe(t);
    const TZUZuSacado& s = t->Sacado;

    // The columns run on without gaps. Three values depend on others: the nosso número and its
    // digit share the eleven columns 193-203, where a "P" is kept; the abatement in 206-218 is
    // sent only with occurrence "04" and is zero otherwise; and the sequence number in 395-400 is
    // the list's size plus one, so the first detail after the header gets 2. That last one holds
    // only while each record is one entry in the list.
    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    d.literal(1, QStringLiteral("1")).number(2, 5, p.agencia)
        .text(7, 1, DigitoUnico(c->AgenciaDigito, QStringLiteral("O dígito da agência"))).number(8, 12, p.conta)
        .text(20, 1, DigitoUnico(c->ContaDigito, QStringLiteral("O dígito da conta"))).literal(21, QStringLiteral("0"))
        .number(22, 3, p.carteira).zeros(25, 13).text(38, 25, t->SeuNumero).number(63, 3, fpNumero)
        .literal(66, QStringLiteral("00")).blanks(68, 25).literal(93, QStringLiteral("0"))
        .literal(94, DefinirCodigoMulta(t)).number(95, 10, MultaPorCodigo(t).numero)
        .literal(105, DefinirCodigoMora(t)).literal(106, QStringLiteral("0")).blanks(107, 2).literal(109, p.ocorrencia)
        .text(111, 10, t->SeuNumero).date(121, 6, t->Vencimento(), QStringLiteral("ddMMyy"))
        .number(127, 13, Centavos(t->ValorDocumento)).zeros(140, 3).zeros(143, 5).zeros(148, 2)
        .literal(150, DefinirCodigoDesconto(t)).date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy"))
        .zeros(157, 4).number(161, 13, Centavos(t->ValorMoraJuros)).date(174, 6, p.dataDesconto, QStringLiteral("ddMMyy"))
        // The discount until the date of 174-179 (the slip's); a title that gives only a
        // discount a day paid early has that amount here.
        .number(180, 13, Centavos(Positivo(t->ValorDesconto) ? t->ValorDesconto : t->ValorDescontoAntDia))
        .text(193, 11, PadLeft(p.nossoNumero + p.digito, 11, QLatin1Char('0'))).zeros(204, 2)
        .number(206, 13, p.ocorrencia == QLatin1String("04") ? Centavos(t->ValorAbatimento) : 0)
        .literal(219, p.tipoSacado).number(221, 14, OnlyNumber(s.CNPJCPF)).text(235, 40, s.NomeSacado)
        .text(275, 40, s.Logradouro + QLatin1Char(' ') + s.Numero).text(315, 12, s.Bairro).text(327, 8, OnlyNumber(s.CEP))
        .text(335, 20, s.Cidade).text(355, 2, s.UF).blanks(357, 38).number(395, 6, int(ARemessa.size()) + 1);
    AdicionarRegistro(ARemessa, d.toString());
}

// Trailler400 receives the list as it stands, so this must be called after the last detail.
void TZUZuBancoUnicredES::GerarRegistroTrailler400(QStringList& ARemessa)
{
    AdicionarRegistro(ARemessa, Trailler400(ARemessa));
}

// ---------------------------------------------------------------------------
// Return file

void TZUZuBancoUnicredES::ConferirCedenteRetorno(const QString& codigoEmpresa, const QString& agencia,
                                                 const QString& conta)
{
    TZUZuCedente* c = Cedente();
    if (codigoEmpresa != ZeroFill(c->CodigoCedente, 20))
        RaiseBoleto(QStringLiteral("Código da Empresa do arquivo inválido"));
    const QString contaCedente = OnlyNumber(c->Conta());
    if (agencia != OnlyNumber(c->Agencia()) || conta.size() > contaCedente.size()
        || contaCedente.right(conta.size()) != conta)
        RaiseBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
}

// Needs the title's carteira to be set already, since it decides the expected length. An
// eleven-character field is first tried as ten digits plus check digit; if LerNossoNumeroComDigito
// does not accept it, the field is read as a plain number.
void TZUZuBancoUnicredES::LerNossoNumeroRetorno400(TZUZuTitulo* t, const QString& campo)
{
    // The ten digits followed by their own check digit, as the remittance sends them: the
    // title holds the ten digits it was registered with. Any other text is the number alone.
    if (campo.size() == 11 && campo.left(10).size() == CalcularTamMaximoNossoNumero(t->Carteira())
        && LerNossoNumeroComDigito(this, t, campo))
        return;
    t->setNossoNumero(NossoNumeroDoRetorno(campo, CalcularTamMaximoNossoNumero(t->Carteira())));
}

// Expects at least the header line in ARetorno. The checks on bank and payee come before the title
// list is cleared, so a file refused by them leaves the titles already in the list untouched.
void TZUZuBancoUnicredES::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    const QString& h = ARetorno.first();
    // The default of -1 makes a blank or non-numeric bank field fail the comparison instead of
    // passing as a number.
    if (Inteiro(h, 77, 3, -1) != fpNumero)
        RaiseBoleto(b->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno da ") + fpNome);

    const QString codigoEmpresa = Campo(h, 27, 20).trimmed();
    const QString nomeCedente = Campo(h, 47, 30).trimmed();
    b->DataArquivo = DataDDMMAA(h, 95);
    b->DataCreditoLanc = DataDDMMAA(h, 380);
    b->NumeroArquivo = 0;

    // The payee's agency and account come with the first detail; a file of a header
    // alone has no titles and only its company code is checked.
    const bool temDetalhe = ARetorno.size() > 1;
    // With a header alone this is an empty text, and the payee fields taken from it below are used
    // only under temDetalhe.
    const QString segunda = temDetalhe ? ARetorno[1] : QString();
    const QString agencia = Campo(segunda, 25, fpTamanhoAgencia).trimmed();
    const QString conta = Campo(segunda, 30, fpTamanhoConta).trimmed();
    const QString digitoConta = Campo(segunda, 42, 1);
    const int tipoInscricao = Inteiro(segunda, 2, 2);
    // A person's CPF comes zero-filled to the width of a CNPJ.
    const QString inscricao = InscricaoDoArquivo(Campo(segunda, 4, 14), PessoaDoArquivo(tipoInscricao));

    // With LeCedenteRetorno off, the file must match the configured payee. With it on, nothing is
    // compared and the payee is overwritten from the file further down.
    if (!b->LeCedenteRetorno) {
        if (temDetalhe)
            ConferirCedenteRetorno(codigoEmpresa, agencia, conta);
        else if (codigoEmpresa != ZeroFill(c->CodigoCedente, 20))
            RaiseBoleto(QStringLiteral("Código da Empresa do arquivo inválido"));
    }
    // Done in both modes, and ahead of setCNPJCPF, so the kind of person is already known when the
    // number is set.
    if (temDetalhe)
        c->setTipoInscricao(PessoaDoArquivo(tipoInscricao));
    if (b->LeCedenteRetorno) {
        // A CNPJ or CPF that the setter refuses does not stop the reading: the exception ends
        // here, and the name, code and account are still taken from the file.
        try {
            c->setCNPJCPF(inscricao);
        } catch (const EZUZuBoletoException&) {
        }
        c->CodigoCedente = codigoEmpresa;
        c->Nome = nomeCedente;
        if (temDetalhe) {
            c->setAgencia(agencia);
            c->setConta(conta);
            // The agency's digit is not read from the detail line, so a fixed "0" replaces
            // whatever the payee had.
            c->AgenciaDigito = QStringLiteral("0");
            c->ContaDigito = digitoConta;
        }
    }

    // The list is rebuilt from the file, so titles loaded earlier do not remain beside the
    // returned ones.
    b->ListadeBoletos().Clear();
    // Skips the header at index 0 and the last line, the trailer: a file of five lines has its
    // details at 1 to 3. Lines in between that do not start with "1" are passed over.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 1, 1) != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->SeuNumero = Campo(l, 38, 25);
        // The return layout differs from the remittance: 111-116 hold the occurrence date here, so
        // the document number sits at 117-126, not at 111-120.
        t->NumeroDocumento = Campo(l, 117, 10);
        t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 109, 2));
        LerMotivosDetalhe400(this, t, l, StrToIntStrict(Campo(l, 109, 2)));
        t->DataOcorrencia = DataDDMMAA(l, 111);
        // A day of "00" means the file gives no due date, and the title's own is then left alone.
        if (Campo(l, 147, 2) != QLatin1String("00"))
            t->setVencimento(DataDDMMAA(l, 147));
        t->ValorDocumento = Valor(l, 153, 13);
        LerValoresDetalhe400(t, l);
        t->ValorDespesaCobranca = Valor(l, 176, 13);
        t->ValorOutrasDespesas = Valor(l, 189, 13);
        // Has to come before the nosso número, whose expected length is looked up by the title's
        // carteira.
        t->setCarteira(Campo(l, 22, 3));
        LerNossoNumeroRetorno400(t, Campo(l, 71, 11));
        // Zeros in 296-301 mean that no credit date was given, so DataCredito is not set.
        if (Inteiro(l, 296, 6) != 0)
            t->DataCredito = DataDDMMAA(l, 296);
    }
}

// ---------------------------------------------------------------------------
// Occurrence and reason tables

TZUZuTipoOcorrencia TZUZuBancoUnicredES::CodOcorrenciaToTipo(int CodOcorrencia)
{
    using namespace ZUZuBancoUnicredESArq;
    return TipoDaOcorrencia(CodOcorrencia, nullptr, Pares());
}

QString TZUZuBancoUnicredES::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    using namespace ZUZuBancoUnicredESArq;
    return CodigoDaOcorrencia(TipoOcorrencia, nullptr, Pares());
}

// Goes from kind to code to text. A code text that is empty or not a number becomes 0 in toInt(),
// and Textos has no row for 0.
QString TZUZuBancoUnicredES::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    using namespace ZUZuBancoUnicredESArq;
    return TextoDaOcorrencia(TipoOCorrenciaToCod(TipoOcorrencia).toInt(), nullptr, Textos());
}

// The occurrence kind chooses the table and CodMotivo the row in it, since one reason number has
// several meanings. The pointer stays valid because the tables are static. For a kind without a
// table it remains null, and MotivoOuOutros supplies the text.
QString TZUZuBancoUnicredES::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    using namespace ZUZuBancoUnicredESArq;
    const Motivos* tabela = nullptr;
    switch (TipoOcorrencia) {
    case toRetornoAlteracaoOutrosDadosRejeitada: tabela = &MotivosAlteracao(); break;
    case toRetornoInstrucaoRejeitada: tabela = &MotivosInstrucao(); break;
    case toRetornoRegistroRecusado: tabela = &MotivosRecusa(); break;
    default: {
        // find() is used rather than operator[], which cannot be used on this const map and would
        // add an empty table for an unknown kind.
        const auto it = MotivosCurtos().find(TipoOcorrencia);
        if (it != MotivosCurtos().end())
            tabela = &it->second;
    }
    }
    return MotivoOuOutros(tabela, CodMotivo);
}

// Reads a remittance code back into its kind. Code 1 has no case of its own: it falls to the
// default, toRemessaRegistrar, matching the default "01" of CodigoMovimento.
TZUZuTipoOcorrencia TZUZuBancoUnicredES::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 8: return toRemessaAlterarNumeroControle;
    case 31: return toRemessaOutrasOcorrencias;
    default: return toRemessaRegistrar;
    }
}
