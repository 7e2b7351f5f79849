/*
 * Builds the bank slip key, barcode and CNAB 400 remittance records for bank 021, reads CNAB 400
 * return files back into titles, and translates occurrence and motive codes. The key goes from
 * CalcularCampoASBACE through MontarCodigoBarras into fASBACE, which ASBACE then formats for
 * print. A remittance grows line by line in ARemessa, so the header must come first, then the
 * titles, then the trailer. On the way back LerRetorno400 checks the bank and the payee before it
 * rebuilds the title list. The code tables at the top serve both directions and widen when the
 * boleto is set to CNAB 240.
 */
#include "bankslips/banks/ZUZuBancoBanestes.h"

#include <map>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace {

// Compares with ASCII '0' to '9' instead of using QChar::isDigit, which also accepts the digits of
// other scripts.
bool SoDigitos(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // An empty text has passed the loop without a failure, so it is turned down here.
    return !s.isEmpty();
}

// Modulo 11 over the digits with weights 2 upwards from the rightmost one; 0 for the
// remainders 0 and 1.
int DigitoModulo11(const QString& texto)
{
    // For "12" the sum is 2*2 + 1*3 = 7, so the digit is 11 - 7 = 4.
    int soma = 0;
    int peso = 2;
    for (qsizetype i = texto.size() - 1; i >= 0; --i) {
        soma += texto.at(i).digitValue() * peso;
        // Weights run 2 to 13 and start again at 2, so the cycle only shows in texts of more than
        // twelve digits; an eight-digit number uses 2 to 9.
        peso = peso == 13 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    // Remainders 2 to 10 give 9 down to 1, so folding 0 and 1 into 0 keeps the result to a single
    // digit.
    return r < 2 ? 0 : 11 - r;
}

// Occurrences that exist only under CNAB 240. None of these codes is also in ParesComunsBanestes,
// so the two tables never disagree about a code.
const TabelaOcorrencias& Pares240Banestes()
{
    // A function-local static is built on first use, so it does not depend on the initialisation
    // order of other source files, and the reference returned stays valid for later callers.
    static const TabelaOcorrencias v = {{29, toRetornoOcorrenciasDoSacado},
                                       {33, toRetornoAcertoDadosRateioCredito},
                                       {34, toRetornoCancelamentoDadosRateio},
                                       {35, toRetornoDesagendamentoDebitoAutomatico}};
    return v;
}

// Occurrences valid in both layouts. The table is read from code to type and also from type to
// code, so each type must stay listed once or the reverse lookup becomes ambiguous.
const TabelaOcorrencias& ParesComunsBanestes()
{
    static const TabelaOcorrencias v = {
        {2, toRetornoRegistroConfirmado}, {3, toRetornoRegistroRecusado},
        {4, toRetornoTransferenciaCarteiraEntrada}, {5, toRetornoTransferenciaCarteiraBaixa},
        {6, toRetornoLiquidado}, {7, toRetornoRecebimentoInstrucaoConcederDesconto},
        {8, toRetornoRecebimentoInstrucaoCancelarDesconto}, {9, toRetornoBaixado}, {11, toRetornoTituloEmSer},
        {12, toRetornoAbatimentoConcedido}, {13, toRetornoAbatimentoCancelado}, {14, toRetornoVencimentoAlterado},
        {17, toRetornoLiquidadoAposBaixaOuNaoRegistro}, {19, toRetornoRecebimentoInstrucaoProtestar},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto}, {21, toRetornoSegundaViaInstrumentoProtesto},
        {22, toRetornoSegundaViaInstrumentoProtestoCartorio}, {23, toRetornoEncaminhadoACartorio},
        {24, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente}, {25, toRetornoBaixaPorProtesto},
        {26, toRetornoInstrucaoRejeitada}, {27, toRetornoDadosAlterados}, {28, toRetornoDebitoTarifas},
        {30, toRetornoAlteracaoDadosRejeitados}, {40, toRetornoAlteracaoSeuNumero},
        {42, toRetornoRecebimentoInstrucaoAlterarDados}, {43, toRetornoAlterarSacadorAvalista},
        {51, toRetornoTituloDDAReconhecidoPagador}, {52, toRetornoTituloDDANaoReconhecidoPagador},
        {53, toRetornoTituloDDARecusadoCIP}, {98, toRetornoProtestado}, {99, toRetornoRemessaRejeitada}};
    return v;
}

// Holds the same codes as Pares240Banestes. A code added to one table has to be added to the
// other, because a description is found by turning the type into its code first.
const TabelaTextos& Descricoes240Banestes()
{
    static const TabelaTextos m = {
        {29, QStringLiteral("29-Ocorrência do Sacado")},
        {33, QStringLiteral("33-Confirmação da Alteração dos Dados do Rateio de Crédito")},
        {34, QStringLiteral("34-Confirmação do Cancelamento dos Dados do Rateio de Crédito")},
        {35, QStringLiteral("35-Confirmação do Cancelamento do Débito Automático Agendado")}};
    return m;
}

// Must keep the same codes as ParesComunsBanestes, for the same reason as the CNAB 240 pair. The
// texts carry their own two-digit code as a prefix, so callers need not add it.
const TabelaTextos& DescricoesComunsBanestes()
{
    static const TabelaTextos m = {
        {2, QStringLiteral("02-Entrada Confirmada")},
        {3, QStringLiteral("03-Entrada Rejeitada")},
        {4, QStringLiteral("04-Transferência de Carteira - Entrada")},
        {5, QStringLiteral("05-Transferencia Carteira - Baixa")},
        {6, QStringLiteral("06-Liquidação")},
        {7, QStringLiteral("07-Confirmação do Recebimento da Instrução de Desconto")},
        {8, QStringLiteral("08-Confirmação do Recebimento do Cancelamento do Desconto")},
        {9, QStringLiteral("09-Baixa")},
        {11, QStringLiteral("11-Título em Carteira(Em Ser)")},
        {12, QStringLiteral("12-Confirmação do Recebimento de Instruções de Abatimento")},
        {13, QStringLiteral("13-Confirmação do Recebimento de Instrução de Cancelamento de Abatimento")},
        {14, QStringLiteral("14-Confirmação do Recebimento de Instrução de Alteração de Vencimento")},
        {17, QStringLiteral("17-Liquidação após Baixa ou Liquidação de Título não Registrado")},
        {19, QStringLiteral("19-Confirmação de Recebimento de Instrução de Protesto")},
        {20, QStringLiteral("20-Confirmação de Recebimento de Instrução de Sustação/Cancelamento de Protesto")},
        {21, QStringLiteral("21-Solicitação de Segunda Via de Instrumento de Protesto")},
        {22, QStringLiteral("22-Segunda Via de Instrumento de Protesto Emitida pelo Cartório")},
        {23, QStringLiteral("23-Remessa a Cartório")},
        {24, QStringLiteral("24-Retirada de Cartório e Manutenção em Carteira")},
        {25, QStringLiteral("25-Protestado e Baixado")},
        {26, QStringLiteral("26-Instrução Rejeitada")},
        {27, QStringLiteral("27-Confirmação do Pedido de Alteração Outros Dados")},
        {28, QStringLiteral("28-Débito de Tarifas/Custas")},
        {30, QStringLiteral("30-Alteração de Outros Dados Rejeitada")},
        {40, QStringLiteral("40-Confirmação da Alteração do Número do Título Dado pelo Cedente")},
        {42, QStringLiteral("42-Confirmação da Alteração dos Dados do Sacado")},
        {43, QStringLiteral("43-Confirmação da Alteração dos Dados do Sacador Avalista")},
        {51, QStringLiteral("51-Título DDA Reconhecido pelo Sacado")},
        {52, QStringLiteral("52-Título DDA Não Reconhecido pelo Sacado")},
        {53, QStringLiteral("53-Título DDA Recusado pela CIP")},
        {98, QStringLiteral("98-Instrução de Protesto Processada")},
        {99, QStringLiteral("99-Remessa Rejeitada")}};
    return m;
}

// Motives for refused entries, numbered 1 to 68 without gaps. The same numbers mean other things
// for write-offs, settlements and fees, so this table is only chosen by occurrence type in
// CodMotivoRejeicaoToDescricao.
const Motivos& MotivosRecusa()
{
    static const Motivos m = {
        {1, QStringLiteral("CODIGO DO BANCO INVALIDO")},
        {2, QStringLiteral("CODIGO DO REGISTRO DETALHE INVALIDO")},
        {3, QStringLiteral("CODIGO DO SEGMENTO INVALIDO")},
        {4, QStringLiteral("CODIGO DO MOVIMENTO NAO PERMITIDO PARA CARTEIRA")},
        {5, QStringLiteral("CODIGO DE MOVIMENTO INVALIDO")},
        {6, QStringLiteral("TIPO/NUMERO DE INCRIÇÃO DO CEDENTE INVALIDO")},
        {7, QStringLiteral("AGENCIA/CONTA/DV INVALIDO")},
        {8, QStringLiteral("NOSSO NUMERO INVALIDO")},
        {9, QStringLiteral("NOSSO NUMERO DUPLICADO")},
        {10, QStringLiteral("CARTEIRA INVALIDA")},
        {11, QStringLiteral("FORMA DE CADASTRAMENTO DO TITULO INVALIDO")},
        {12, QStringLiteral("TIPO DE DOCUMENTO INVALIDO")},
        {13, QStringLiteral("IDENTIFICACAO DA EMISSAO DO BOLETO INVALIDA")},
        {14, QStringLiteral("IDENTIFICACAO DA DISTRIBUICAO DO BOLETO INVALIDA")},
        {15, QStringLiteral("CARACTERISTICAS DA COBRANCA INCOMPATIVEIS")},
        {16, QStringLiteral("DATA DE VENCIMENTO INVALIDA")},
        {17, QStringLiteral("DATA DE VENCIMENTO ANTERIOR A DATA DE EMISSAO")},
        {18, QStringLiteral("VENCIMENTO FORA DO PRAZO DE OPERACAO")},
        {19, QStringLiteral("TITULOS A CARGO DE BANCOS CORRESPODENTES COM VENCIMENTO INFERIOR A XX DIAS")},
        {20, QStringLiteral("VALOR DO TITULO INVALIDO")},
        {21, QStringLiteral("ESPECIE DO TITULO INVALIDA")},
        {22, QStringLiteral("ESPECIE NAO PERMITIDA PARA A CARTEIRA")},
        {23, QStringLiteral("ACEITE INVALIDO")},
        {24, QStringLiteral("DATA DA EMISSAO INVALIDA")},
        {25, QStringLiteral("DATA DA EMISSAO POSTERIOR A DATA")},
        {26, QStringLiteral("CODIGO DE JUROS DE MORA INVALIDO")},
        {27, QStringLiteral("VALOR/TAXA DE JUROS DE MORA INVALIDO")},
        {28, QStringLiteral("CODIGO DO DESCONTO INVALIDO")},
        {29, QStringLiteral("VALOR DO DESCONTO MAIOR OU IGUAL AO VALOR DO TITULO")},
        {30, QStringLiteral("DESCONTO A CONCEDER NAO CONFERE")},
        {31, QStringLiteral("CONCESSAO DE DESCONTO - JA EXISTE DESCONTO ANTERIOR")},
        {32, QStringLiteral("VALOR DO IOF INVALIDO")},
        {33, QStringLiteral("VALOR DO ABATIMENTO INVALIDO")},
        {34, QStringLiteral("VALOR DO ABATIMENTO MAIOR OU IGUAL AO VALOR DO TITULO")},
        {35, QStringLiteral("ABATIMENTO A CONCEDER NAO CONFERE")},
        {36, QStringLiteral("CONCESSAO DE ABATIMENTO - JA EXISTE ABATIMENTO ANTERIOR")},
        {37, QStringLiteral("CODIGO PARA PROTESTO INVALIDO")},
        {38, QStringLiteral("PRAZO PARA PROTESTO INVALIDO")},
        {39, QStringLiteral("PEDIDO DE PROTESTO NAO PERMITIDO PARA O TITULO")},
        {40, QStringLiteral("TITULO COM ORDEM DE PROTESTO EMITIDA")},
        {41, QStringLiteral("PEDIDO DE CANCELAMENTO/SUSTACAO PARA TITULOS SEM INSTRUCAO DE PROTESTO")},
        {42, QStringLiteral("CODIGO PARA BAIXA/DEVOLUCAO INVALIDO")},
        {43, QStringLiteral("PRAZO PARA BAIXA/DEVOLUCAO INVALIDO")},
        {44, QStringLiteral("CODIGO DA MOEDA INVALIDO")},
        {45, QStringLiteral("NOME DO SACADO NAO INFORMADO")},
        {46, QStringLiteral("TIPO/NUMERO DE INSCRICAO DO SACADO INVALIDOS")},
        {47, QStringLiteral("ENDERECO DO SACADO NAO INFORMADO")},
        {48, QStringLiteral("CEP INVALIDO")},
        {49, QStringLiteral("CEP SEM PRACA DE COBRANCA (NAO LOCALIZADO)")},
        {50, QStringLiteral("CEP REFERENTE A UM BANCO CORRESPONDENTE")},
        {51, QStringLiteral("CEP INCOMPATIVEL COM A UNIDADE DA FEDERACAO")},
        {52, QStringLiteral("UNIDADE DA FEDERACAO INVALIDA")},
        {53, QStringLiteral("TIPO/NUMERO DE INSCRICAO DO SACADOR/AVALISTA INVALIDOS")},
        {54, QStringLiteral("SACADOR/AVALISTA NAO INFORMADO")},
        {55, QStringLiteral("NOSSO NUMERO NO BANCO CORRESPONDENTE NAO INFORMADO")},
        {56, QStringLiteral("CODIGO DO BANCO CORRESPONDENTE NAO INFORMADO")},
        {57, QStringLiteral("CODIGO DA MULTA INVALIDO")},
        {58, QStringLiteral("DATA DA MULTA INVALIDA")},
        {59, QStringLiteral("VALOR/PERCENTUAL DA MULTA INVALIDO")},
        {60, QStringLiteral("MOVIMENTO PARA TITULO NAO CADASTRADO")},
        {61, QStringLiteral("ALTERAÇÃO DA AGÊNCIA COBRADORA DV INVALIDO")},
        {62, QStringLiteral("TIPO DE IMPRESSAO INVALIDO")},
        {63, QStringLiteral("ENTRADA TITULO JA CADASTRADO")},
        {64, QStringLiteral("NUMERO DA LINHA INVALIDO")},
        {65, QStringLiteral("CODIGO DO BANCO PARA DEBITO INVALIDO")},
        {66, QStringLiteral("AGENCIA / CC /DV PARA DEBITO INVALIDO")},
        {67, QStringLiteral("DADOS PARA DEBITO INCOMPATIVEL COM A IDENTIFICACAO DA EMISSAO DO BOLETO")},
        {68, QStringLiteral("DEBITO AUTOMATICO AGENDADO")}};
    return m;
}

}  // namespace

TZUZuBancoBanestes::TZUZuBancoBanestes(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    // The shared methods below read the number and the name from these fields instead of from
    // literals, so a derived bank that sets its own values after this constructor changes the key,
    // the records and the bank check of the return file together.
    fpNumero = 21;
    fpDigito = 3;
    fpNome = QStringLiteral("Banestes");
    // The key and the CNAB 400 field both take eight digits of nosso número, and the key takes
    // eleven of the account, so these sizes must agree with the cuts made there.
    fpTamanhoMaximoNossoNum = 8;
    fpTamanhoAgencia = 3;
    fpTamanhoConta = 11;
    fpTamanhoCarteira = 2;
}

// The second digit is computed over the number with the first digit already appended, so the order
// of the two steps matters. For 00000001 the first sum is 1*2 = 2, giving 9; then 00000001
// followed by 9 sums 9*2 + 1*3 = 21, remainder 10, giving 1. The result is "91".
QString TZUZuBancoBanestes::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    const QString nn = OnlyNumber(t->NossoNumero());
    const int d1 = DigitoModulo11(nn);
    const int d2 = DigitoModulo11(nn + QString::number(d1));
    return QString::number(d1) + QString::number(d2);
}

QString TZUZuBancoBanestes::CalcularCampoASBACE(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    // A payee with no modality set uses "4"; the modality must be one digit long for the key to
    // reach its length.
    const QString modalidade = c->Modalidade.isEmpty() ? QStringLiteral("4") : c->Modalidade;
    // The parts are 8 + 11 + 1 + 3 = 23 characters, the last three being the bank number, "021".
    // left() cuts a long value but does not pad a short one, so a short number or account, or one
    // with punctuation inside, is caught by the check that follows instead of shifting the other
    // parts unnoticed.
    const QString k = t->NossoNumero().left(8) + c->Conta().trimmed().left(11) + modalidade + ZeroFill(fpNumero, 3);
    // The key is weighted position by position, so it must be exactly 23 digits.
    if (k.size() != 23 || !SoDigitos(k))
        RaiseBoleto(QStringLiteral("Chave ASBACE inválida: \"%1\" (são exigidos 23 dígitos: nosso número com 8, "
                                   "conta com 11, modalidade com 1 e o número do banco).").arg(k));

    // The check digits depend on the whole key, so they are computed last and appended to it.
    return k + CalculaDigitosChaveASBACE(k);
}

// Formats the key stored by the latest MontarCodigoBarras, so that method must have run for the
// same title. The 25 characters come out as six groups of four and a final single one, separated
// by spaces.
QString TZUZuBancoBanestes::ASBACE() const
{
    QStringList grupos;
    for (int i = 0; i < 24; i += 4)
        grupos << fASBACE.mid(i, 4);
    grupos << fASBACE.mid(24, 1);
    return grupos.join(QLatin1Char(' '));
}

// The number is shown as stored while its check digits use only its numeric characters: 00000001
// is printed as "00000001-91".
QString TZUZuBancoBanestes::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    return t->NossoNumero() + QLatin1Char('-') + CalcularDigitoVerificador(t);
}

QString TZUZuBancoBanestes::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    return Cedente()->Agencia() + QLatin1Char('/') + Cedente()->Conta();
}

QString TZUZuBancoBanestes::MontarCodigoBarras(TZUZuTitulo* t)
{
    // The call is virtual, so a derived bank gets its own key into the barcode without overriding
    // this method. The key is kept in the field because ASBACE prints it later and must show the
    // same value as the barcode.
    fASBACE = CalcularCampoASBACE(t);
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, fASBACE, fpNome);
}

// The remittance number in the first parameter is not used by this layout.
void TZUZuBancoBanestes::GerarRegistroHeader400(int, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    // Each field gives its start column and width, and together they cover columns 1 to 400
    // without a gap: the last blanks start at 101 and run 294 columns, up to 394. Changing a width
    // means moving each later start. The sequence number is fixed at 000001, so this record has to
    // be the first line of ARemessa.
    h.literal(1, QStringLiteral("01REMESSA01")).text(12, 15, QStringLiteral("COBRANCA"))
        .number(27, 11, OnlyNumber(c->Conta().trimmed().left(11))).blanks(38, 9).text(47, 30, c->Nome)
        .number(77, 3, fpNumero).text(80, 8, fpNome).blanks(88, 7)
        .date(95, 6, Clock::Today(), QStringLiteral("ddMMyy")).blanks(101, 294).literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

// Types not listed come out as "01", the same code as a plain entry. The default therefore cannot
// tell an entry from a type this layout has no code for; the caller hands code and type to
// RecusarOcorrenciaSemCodigo before it writes the record.
static QString Ocorrencia400Banestes(TZUZuTipoOcorrencia t)
{
    switch (t) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("18");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("20");
    case toRemessaOutrasOcorrencias: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

// Eight digits of the number and two check digits fill the ten columns, as in "0000000191". A
// shorter number is padded with zeros on the right, after its check digits. The method is virtual
// so that a bank with another count of check digits can lay out the same ten columns in its own
// way.
QString TZUZuBancoBanestes::CampoNossoNumero400(TZUZuTitulo* t)
{
    return (t->NossoNumero().left(8) + CalcularDigitoVerificador(t)).leftJustified(10, QLatin1Char('0'));
}

void TZUZuBancoBanestes::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    // Both checks come before the record is built, so nothing of the title has reached ARemessa
    // yet when they run.
    ExigirMultaPercentual(t, 400, fpNome);
    RecusarOcorrenciaSemCodigo(Ocorrencia400Banestes(t->OcorrenciaOriginal.Tipo), t, 400, fpNome);
    TZUZuCedente* c = Cedente();
    const TZUZuSacado& s = t->Sacado;
    const TZUZuSacadoAvalista& av = s.SacadoAvalista;

    // "0" stands for no guarantor and depends on the document alone: a guarantor with a name but
    // no CNPJ or CPF is still written as "0". Otherwise the type is "1" for a person, "2" for a
    // company and "9" for the rest.
    QString tipoAval = QStringLiteral("0");
    if (!av.CNPJCPF.isEmpty())
        tipoAval = av.Pessoa == pFisica ? QStringLiteral("1") : av.Pessoa == pJuridica ? QStringLiteral("2")
                                                                                        : QStringLiteral("9");
    // Drives two separate fields of the record, at columns 143 and 148, which must change
    // together.
    const bool clienteEmite = c->ResponEmissao == tbCliEmite || c->ResponEmissao == tbBancoNaoReemite;

    QString instrucoes;
    // A protest date takes the place of both free instructions, since they share the four columns
    // at 157. It counts only when later than the due date: due on the 10th with protest on the
    // 15th gives 5 days and "P605".
    if (t->DataProtesto().isValid() && t->DataProtesto() > t->Vencimento()) {
        // Two digits: a longer term is refused, never cut to its first two digits.
        const int dias = int(t->Vencimento().daysTo(t->DataProtesto()));
        // rightJustified pads but does not cut, so a term of 100 days would make five characters
        // for a field of four; the limit has to be enforced before the text is built.
        TZUZuTitulo::ExigirPrazoProtesto(dias, fpDiasMaximosProtesto);
        instrucoes = QStringLiteral("P6") + QString::number(dias).rightJustified(2, QLatin1Char('0'));
    }
    else
        instrucoes = ZeroFill(t->Instrucao1.trimmed(), 2) + ZeroFill(t->Instrucao2.trimmed(), 2);

    const QString tipoSacado = TipoPessoa(s.Pessoa, "01", "02", "99");

    // The flag at column 161 and the amount at 162 have to agree: "0" goes with a positive
    // interest amount and "9" with none.
    const bool juros = t->ValorMoraJuros.sign() > 0;
    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    // The fields follow one another without a gap from column 1 to 400, so a changed width moves
    // all later starts. The wallet is passed through an integer to drop leading zeros before one
    // character is taken, so "04" is written as "4". A discount date that is invalid or earlier
    // than 2000 is sent as no date. The sequence number is the count of lines already in ARemessa
    // plus one: with only the header present, the first title gets 2.
    d.literal(1, QStringLiteral("1")).text(2, 2, c->TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .number(4, 14, OnlyNumber(c->CNPJCPF())).number(18, 11, OnlyNumber(c->Conta().trimmed().left(11)))
        .blanks(29, 9).text(38, 25, t->SeuNumero)
        .text(63, 10, CampoNossoNumero400(t))
        .text(73, 1, t->PercentualMulta > 0 ? QStringLiteral("1") : QStringLiteral("0"))
        .number(74, 9, Centesimos(t->PercentualMulta)).blanks(83, 6).literal(89, QStringLiteral("00"))
        .literal(91, QStringLiteral("00")).text(93, 1, tipoAval).number(94, 14, OnlyNumber(av.CNPJCPF))
        .text(108, 1, QString::number(StrToIntDef(t->Carteira().trimmed(), 0)).left(1))
        .literal(109, Ocorrencia400Banestes(t->OcorrenciaOriginal.Tipo)).text(111, 10, t->NumeroDocumento)
        .date(121, 6, t->Vencimento(), QStringLiteral("ddMMyy")).zeros(127, 3)
        .number(130, 10, Centavos(t->ValorDocumento)).number(140, 3, fpNumero)
        .literal(143, clienteEmite ? QStringLiteral("00501") : QStringLiteral("00000"))
        .literal(148, clienteEmite ? QStringLiteral("01") : QStringLiteral("21"))
        .text(150, 1, t->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy")).text(157, 4, instrucoes)
        .text(161, 1, juros ? QStringLiteral("0") : QStringLiteral("9")).number(162, 12, Centavos(t->ValorMoraJuros))
        .date(174, 6, t->DataDesconto.isValid() && t->DataDesconto >= QDate(2000, 1, 1) ? t->DataDesconto : QDate(),
              QStringLiteral("ddMMyy"))
        .number(180, 13, Centavos(t->ValorDesconto)).number(193, 13, Centavos(t->ValorIOF))
        .number(206, 13, Centavos(t->ValorAbatimento)).text(219, 2, tipoSacado).number(221, 14, OnlyNumber(s.CNPJCPF))
        .text(235, 40, s.NomeSacado).text(275, 40, s.Logradouro + s.Numero).text(315, 12, s.Bairro)
        .text(327, 8, OnlyNumber(s.CEP)).text(335, 15, s.Cidade).text(350, 2, s.UF)
        .text(352, 40, t->Mensagem.isEmpty() ? QString() : t->Mensagem.first()).literal(392, QStringLiteral("00"))
        .literal(394, QStringLiteral("0")).number(395, 6, int(ARemessa.size()) + 1);
    AdicionarRegistro(ARemessa, d.toString());
}

void TZUZuBancoBanestes::GerarRegistroTrailler400(QStringList& ARemessa)
{
    // The trailer is derived from the lines gathered so far, so it can only be added after the
    // last title.
    AdicionarRegistro(ARemessa, Trailler400(ARemessa));
}

// Reads header data first, then checks or updates the payee, and only then replaces the titles.
// LeCedenteRetorno selects between the two: off, the file must belong to the current payee; on,
// the payee is filled from the file.
void TZUZuBancoBanestes::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    // The list must hold at least one line, because first() has no valid result on an empty one.
    const QString& h = ARetorno.first();
    ConferirBancoRetorno400(h, fpNumero, b->NomeArqRetorno, fpNome);

    // The name and the account sit in the same columns where GerarRegistroHeader400 writes them.
    const QString nome = Campo(h, 47, 30).trimmed();
    const QString conta = Campo(h, 27, 11).trimmed();
    b->DataArquivo = DataDDMMAA(h, 95);

    // The payee's CNPJ or CPF is taken from the line after the header; a file of one line yields
    // an empty record here.
    const QString segunda = ARetorno.size() > 1 ? ARetorno[1] : QString();
    const int tipoInscricao = Inteiro(segunda, 2, 2);
    // The field spans columns 4 to 17. A CNPJ fills its 14 columns, while an 11-digit CPF sits at
    // the right end, so reading it from column 7 skips the three filling positions.
    const QString inscricao = tipoInscricao == 1 ? Campo(segunda, 7, 11) : Campo(segunda, 4, 14);

    if (!b->LeCedenteRetorno) {
        if (inscricao != OnlyNumber(c->CNPJCPF()))
            RaiseBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        // The accounts are compared from the right, since the file may carry fewer digits than the
        // payee holds: "12345" in the file matches a stored "0012345". A blank account in the file
        // is accepted, but one longer than the stored account is refused.
        const QString contaCedente = OnlyNumber(c->Conta());
        if (!conta.isEmpty()
            && (conta.size() > contaCedente.size() || contaCedente.right(conta.size()) != conta))
            RaiseBoleto(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    }
    // The payee is taken from the file only when asked to, and a blank field of the file never
    // blanks what the payee holds.
    if (b->LeCedenteRetorno) {
        if (!nome.isEmpty())
            c->Nome = nome;
        // The document and its type are updated together or not at all, so a blank field cannot
        // leave a new type beside an old number. Types other than 1 are taken as a company.
        if (!OnlyNumber(inscricao).isEmpty()) {
            c->setCNPJCPF(inscricao);
            c->setTipoInscricao(tipoInscricao == 1 ? pFisica : pJuridica);
        }
        if (!conta.isEmpty())
            c->setConta(conta);
    }

    // Clearing waits until the bank and payee checks are behind, as it discards the titles held so
    // far.
    b->ListadeBoletos().Clear();
    // The first and last lines are left out as header and trailer, so a file of five lines is read
    // at indexes 1 to 3; lines in between that do not start with "1" are skipped.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 1, 1) != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->SeuNumero = Campo(l, 38, 25);
        t->NumeroDocumento = Campo(l, 117, 10);
        // The occurrence has to be read before the motives, because the text of a motive depends
        // on the occurrence type.
        t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 109, 2));
        // Four motives of two columns each, at 378, 380, 382 and 384. A blank one is stored as
        // "00", so four codes are added for each title, but only those other than "00" get a
        // description. The two lists can differ in length and must not be paired by index.
        for (int p = 378; p <= 384; p += 2) {
            QString motivo = Campo(l, p, 2);
            if (motivo.trimmed().isEmpty())
                motivo = QStringLiteral("00");
            t->MotivoRejeicaoComando.append(motivo);
            if (motivo != QLatin1String("00"))
                t->DescricaoMotivoRejeicaoComando.append(
                    CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, StrToIntDef(motivo, 0)));
        }
        t->DataOcorrencia = DataDDMMAA(l, 111);
        const QString especie = Campo(l, 174, 2);
        if (especie.trimmed().isEmpty()) {
            t->EspecieDoc = QStringLiteral("99");
        } else {
            // Each kind has two codes twenty apart, such as 1 and 21 for "DM". An unlisted or
            // non-numeric code becomes "DV", whereas a blank field was already given "99" above.
            switch (StrToIntDef(especie, 0)) {
            case 1: case 21: t->EspecieDoc = QStringLiteral("DM"); break;
            case 2: case 22: t->EspecieDoc = QStringLiteral("NP"); break;
            case 3: case 23: t->EspecieDoc = QStringLiteral("NS"); break;
            case 4: case 24: t->EspecieDoc = QStringLiteral("CS"); break;
            case 5: case 25: t->EspecieDoc = QStringLiteral("RC"); break;
            case 10: case 30: t->EspecieDoc = QStringLiteral("LC"); break;
            case 11: case 31: t->EspecieDoc = QStringLiteral("DS"); break;
            default: t->EspecieDoc = QStringLiteral("DV"); break;
            }
        }
        t->setVencimento(DataDDMMAA(l, 147));
        t->ValorDocumento = Valor(l, 156, 10);
        LerValoresDetalhe400(t, l);
        // The number starts at column 63, as in the remittance, but its width comes from a virtual
        // method because it varies by bank; the Banese class reads 9 columns.
        t->setNossoNumero(Campo(l, 63, TamanhoNossoNumeroRetorno400()));
        t->setCarteira(Campo(l, 108, 1));
        t->ValorDespesaCobranca = Valor(l, 176, 13);
        // The occurrence date is a credit date only for a settlement, and a write-off date only
        // for an occurrence that writes the title off (a refused entry has neither).
        if (Inteiro(l, 111, 6) != 0) {
            // Reached only when the six date columns are not zero, so an absent date leaves the
            // credit and write-off dates untouched. The two tests are independent: an occurrence
            // that counts as both sets both dates.
            const QDate data = DataDDMMAA(l, 111);
            if (OcorrenciaDeLiquidacao(t->OcorrenciaOriginal.Tipo))
                t->DataCredito = data;
            if (OcorrenciaDeBaixa(t->OcorrenciaOriginal.Tipo))
                t->setDataBaixaRetorno(data);
        }
        // Kept as the two characters of the file, without conversion to a number.
        t->CodigoLiquidacao = Campo(l, 83, 2);
    }
}

// The extra table is chosen by the layout set on the boleto, not by the file being read, so
// LayoutRemessa must be right before codes are translated. Code 29, for example, is in a table
// consulted only under c240.
TZUZuTipoOcorrencia TZUZuBancoBanestes::CodOcorrenciaToTipo(int CodOcorrencia)
{
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    return TipoDaOcorrencia(CodOcorrencia, cnab240 ? &Pares240Banestes() : nullptr, ParesComunsBanestes());
}

// Uses the same choice of tables as CodOcorrenciaToTipo, which keeps the two conversions inverse
// to each other for the listed codes.
QString TZUZuBancoBanestes::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    return CodigoDaOcorrencia(TipoOcorrencia, cnab240 ? &Pares240Banestes() : nullptr, ParesComunsBanestes());
}

// Goes through the code instead of keeping a table by type: toRetornoLiquidado gives 6, and 6
// gives "06-Liquidação". Both steps read the same layout setting, so a code found in the CNAB 240
// table has its text looked up there too.
QString TZUZuBancoBanestes::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    const int cod = TipoOCorrenciaToCod(TipoOcorrencia).toInt();
    const bool cnab240 = ZUZuBoleto()->LayoutRemessa == c240;
    return TextoDaOcorrencia(cod, cnab240 ? &Descricoes240Banestes() : nullptr, DescricoesComunsBanestes());
}

// The same motive number has a different meaning for each kind of occurrence, so the type picks
// the table first. Motive 9 is "COMANDADA BANCO" for a write-off but "NOSSO NUMERO DUPLICADO" for
// a refused entry.
QString TZUZuBancoBanestes::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia t, int CodMotivo)
{
    static const Motivos baixado = {
        {9, QStringLiteral("COMANDADA BANCO")}, {10, QStringLiteral("COMANDADA CLIENTE ARQUIVO")},
        {11, QStringLiteral("COMANDADA CLIENTE ONLINE")}, {12, QStringLiteral("DECURSO PRAZO CLIENTE")},
        {13, QStringLiteral("DECURSO PRAZO BANCO")}, {14, QStringLiteral("PROTESTADO")},
        {15, QStringLiteral("TITULO EXCLUIDO")}};
    static const Motivos liquidado = {
        {1, QStringLiteral("POR SALDO")}, {2, QStringLiteral("POR CONTA")}, {3, QStringLiteral("NO PROPRIO BANCO")},
        {4, QStringLiteral("COMPENSAÇÃO ELETRONICA")}, {5, QStringLiteral("COMPENSAÇÃO CONVENCIONAL")},
        {6, QStringLiteral("POR MEIO ELETRÔNICO")}, {7, QStringLiteral("DEPOIS DE FERIADO LOCAL")},
        {8, QStringLiteral("EM CARTÓRIO")}};
    static const Motivos tarifas = {
        {1, QStringLiteral("TARIFAS DE EXTRATO DE POSIÇÃO")},
        {2, QStringLiteral("TAFIFA DE MANUTENÇÃO DE TITULO VENCIDA")},
        {3, QStringLiteral("TARIFA DE SUSTAÇÃO")}, {4, QStringLiteral("TARIFA DE PROTESTO")},
        {5, QStringLiteral("TARIFA DE OUTRAS INSTRUÇOES")}, {6, QStringLiteral("TARIFA DE OUTRAS OCORRENCIAS")},
        {7, QStringLiteral("TARIFA DE ENVIO DE DUPLICATA AO SACADO")}, {8, QStringLiteral("CUSTAS DE PROTESTO")},
        {9, QStringLiteral("CUSTAS DE SUSTAÇÃO DE PROTESTO")}, {10, QStringLiteral("CUSTAS DE CARTÓRIO DISTRIBUIDOR")},
        {11, QStringLiteral("CUSTAS DE EDITAL")}, {12, QStringLiteral("TARIFA SOBRE DEVOLUCAO E TITULO VENCIDO")},
        {13, QStringLiteral("TARIFA SOBRE REGISTRO COBRADO NA BAIXA")},
        {14, QStringLiteral("TARIFA SOBRE REAPRESENTAÇÃO AUTOMATICA")},
        {15, QStringLiteral("TARIFA SOBRE RATEIO DE CRÉDITO")}, {16, QStringLiteral("TARIFA SOBRE INFORMAÇÃO VIA FAX")},
        {17, QStringLiteral("TARIFA SOBRE PRORROGAÇÃO DE VENCIMENTO")},
        {18, QStringLiteral("TARIFA SOBRE ALTERAÇÃO DE ABATIMENTO/DESCONTO")},
        {19, QStringLiteral("TARIFA SOBRE ARQUIVO MENSAL")},
        {20, QStringLiteral("TARIFA EMISSÃO BOLETO EMITIDO PELO BANCO")}};
    // Only points at tables with static lifetime, so nothing is copied or owned here.
    const Motivos* tabela = nullptr;
    switch (t) {
    case toRetornoBaixado: tabela = &baixado; break;
    case toRetornoLiquidado: tabela = &liquidado; break;
    case toRetornoTarifaOcorrencias: tabela = &tarifas; break;
    case toRetornoRegistroRecusado:
    case toRetornoEntradaRejeitadaCarne: tabela = &MotivosRecusa(); break;
    // Occurrences without a motive table give an empty text and leave at once, so the lookup below
    // always receives a real table.
    default: return QString();
    }
    return MotivoOuOutros(tabela, CodMotivo);
}
