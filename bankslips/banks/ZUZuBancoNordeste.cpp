/*
 * Writes CNAB 400 remittances for bank 4 and reads its return files into the title list of the
 * ZUZuBoleto object. On the way out, header, details and trailer are appended to one list in that
 * order, and a detail is numbered from the size of that list. On the way back, LerRetorno400
 * checks the file before it replaces the payee's data or the titles, then turns the detail records
 * into titles and their flag columns into reason texts. Return occurrences rest on two tables, one
 * from code to type and one from type to code and text, so a new occurrence concerns both.
 */
#include "bankslips/banks/ZUZuBancoNordeste.h"

#include <cmath>

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuBancoNordeste_ {

// Code to type, for reading a return. Several codes may share a type: 3 and 99 are both a refused
// entry, 22 and 33 both a change of data, 6 and 16 both a settlement. The last pair matters to
// LerRetorno400, which tests for the settled type before it reads the credit date. The table is
// built once, on the first call.
const TabelaOcorrencias& CodigosRetornoNordeste()
{
    static const TabelaOcorrencias t = {
        {2, toRetornoRegistroConfirmado}, {3, toRetornoRegistroRecusado}, {99, toRetornoRegistroRecusado},
        {6, toRetornoLiquidado}, {16, toRetornoLiquidado}, {9, toRetornoBaixadoViaArquivo},
        {10, toRetornoBaixadoInstAgencia}, {11, toRetornoTituloEmSer}, {12, toRetornoAbatimentoConcedido},
        {13, toRetornoAbatimentoCancelado}, {14, toRetornoVencimentoAlterado}, {15, toRetornoLiquidadoEmCartorio},
        {17, toRetornoLiquidadoAposBaixaOuNaoRegistro}, {18, toRetornoAcertoDepositaria},
        {19, toRetornoRecebimentoInstrucaoProtestar}, {20, toRetornoRecebimentoInstrucaoSustarProtesto},
        {21, toRetornoAcertoControleParticipante}, {22, toRetornoRecebimentoInstrucaoAlterarDados},
        {33, toRetornoRecebimentoInstrucaoAlterarDados}, {23, toRetornoEncaminhadoACartorio},
        {24, toRetornoEntradaRejeitaCEPIrregular}, {27, toRetornoBaixaRejeitada}, {28, toRetornoDebitoTarifas},
        {29, toRetornoOcorrenciasDoSacado}, {30, toRetornoAlteracaoOutrosDadosRejeitada},
        {32, toRetornoComandoRecusado}, {34, toRetornoRetiradoDeCartorio},
        {35, toRetornoDesagendamentoDebitoAutomatico}, {51, toRetornoEntradaRejeitadaCarne}};
    return t;
}

// Type to code and text, the direction opposite to CodigosRetornoNordeste. A confirmed
// registration has no row here: TipoOCorrenciaToCod and TipoOcorrenciaToDescricao supply code 02
// and its text themselves when the lookup comes back empty.
const TabelaRetorno& DescricoesNordeste()
{
    static const TabelaRetorno t = {
        {3, toRetornoRegistroRecusado, QStringLiteral("03-Entrada Rejeitada")},
        {6, toRetornoLiquidado, QStringLiteral("06-Liquidação normal")},
        {9, toRetornoBaixadoViaArquivo, QStringLiteral("09-Baixado Automaticamente via Arquivo")},
        {10, toRetornoBaixadoInstAgencia, QStringLiteral("10-Baixado conforme instruções da Agência")},
        {11, toRetornoTituloEmSer, QStringLiteral("11-Em Ser - Arquivo de Títulos pendentes")},
        {12, toRetornoAbatimentoConcedido, QStringLiteral("12-Abatimento Concedido")},
        {13, toRetornoAbatimentoCancelado, QStringLiteral("13-Abatimento Cancelado")},
        {14, toRetornoVencimentoAlterado, QStringLiteral("14-Vencimento Alterado")},
        {15, toRetornoLiquidadoEmCartorio, QStringLiteral("15-Liquidação em Cartório")},
        {16, toRetornoTituloPagoEmCheque, QStringLiteral("16-Titulo Pago em Cheque - Vinculado")},
        {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, QStringLiteral("17-Liquidação após baixa ou Título não registrado")},
        {18, toRetornoAcertoDepositaria, QStringLiteral("18-Acerto de Depositária")},
        {19, toRetornoRecebimentoInstrucaoProtestar, QStringLiteral("19-Confirmação Recebimento Instrução de Protesto")},
        {20, toRetornoRecebimentoInstrucaoSustarProtesto,
         QStringLiteral("20-Confirmação Recebimento Instrução Sustação de Protesto")},
        {21, toRetornoAcertoControleParticipante, QStringLiteral("21-Acerto do Controle do Participante")},
        {22, toRetornoRecebimentoInstrucaoAlterarDados, QStringLiteral("22-Titulo com Pagamento Cancelado")},
        {23, toRetornoEncaminhadoACartorio, QStringLiteral("23-Entrada do Título em Cartório")},
        {24, toRetornoEntradaRejeitaCEPIrregular, QStringLiteral("24-Entrada rejeitada por CEP Irregular")},
        {27, toRetornoBaixaRejeitada, QStringLiteral("27-Baixa Rejeitada")},
        {28, toRetornoDebitoTarifas, QStringLiteral("28-Débito de tarifas/custas")},
        {29, toRetornoOcorrenciasDoSacado, QStringLiteral("29-Ocorrências do Sacado")},
        {30, toRetornoAlteracaoOutrosDadosRejeitada, QStringLiteral("30-Alteração de Outros Dados Rejeitados")},
        {32, toRetornoComandoRecusado, QStringLiteral("32-Instrução Rejeitada")},
        {35, toRetornoDesagendamentoDebitoAutomatico, QStringLiteral("35-Desagendamento do débito automático")},
    };
    return t;
}

// The reasons of the return detail, one column each from 280 (reason 01) to 356 (reason 77).
const char* const MotivosColunaNordeste[] = {
    "Falta valor do IOC.",
    "Não permite desconto.",
    "Código do serviço inválido.",
    "Novo vencimento igual ou menor que o da duplicata.",
    "Não permite prorrogação.",
    "Falta valor do abatimento.",
    "Falta data de vencimento.",
    "Tipo Operação Inválida.",
    "Nosso número inválido.",
    "Agência inválida.",
    "Conta inválida.",
    "Dígito da conta inválido.",
    "Cliente não cadastrado.",
    "Falta nome do sacado.",
    "Falta endereço do sacado.",
    "Falta CEP do sacado.",
    "Falta Valor do Título.",
    "Data de vencimento inválida.",
    "Data de emissão inválida.",
    "Espécie do título inválida.",
    "Falta cidade do sacado.",
    "Falta UF do sacado.",
    "CEP inválido.",
    "CPF/CNPJ do sacado inválido.",
    "Falta número do documento.",
    "Valor do desconto inválido.",
    "Data do desconto inválida.",
    "Valor dos juros inválido.",
    "Percentual de multa inválido.",
    "Título já cadastrado.",
    "Título não cadastrado.",
    "Título já liquidado.",
    "Título já baixado.",
    "Instrução não permitida para o título.",
    "Prazo de protesto inválido.",
    "Pedido de protesto não permitido.",
    "Sustação de protesto não permitida.",
    "Valor do abatimento maior que o valor do título.",
    "Abatimento não permitido.",
    "Desconto maior que o valor do título.",
    "Dígito Nosso Número com Erro.",
    "Código de ocorrência inválido.",
    "Data de ocorrência inválida.",
    "Carteira inválida.",
    "Valor Nominal Incorreto.",
    "Nome do sacador/avalista inválido.",
    "CPF/CNPJ do sacador/avalista inválido.",
    "Endereço do sacado incompleto.",
    "Moeda inválida.",
    "Valor do IOC inválido.",
    "Código do cedente inválido.",
    "Cedente não autorizado para a operação.",
    "Seu número inválido.",
    "Tipo de inscrição do sacado inválido.",
    "Tipo de inscrição do cedente inválido.",
    "CPF/CNPJ do cedente inválido.",
    "Data de processamento inválida.",
    "Alteração de vencimento não permitida.",
    "Alteração de valor não permitida.",
    "Baixa não permitida.",
    "Título em cartório.",
    "Título com instrução de protesto.",
    "Título já em situação de protesto.",
    "Título sem instrução de protesto.",
    "Pedido de sustação em duplicidade.",
    "Prorrogação em duplicidade.",
    "Abatimento em duplicidade.",
    "Cancelamento de abatimento não permitido.",
    "Desconto em duplicidade.",
    "Cancelamento de desconto não permitido.",
    "Número de controle do participante inválido.",
    "Data limite para desconto inválida.",
    "Instrução de juros inválida.",
    "Instrução de multa inválida.",
    "Registro em duplicidade no arquivo.",
    "Título com pagamento vinculado.",
    "Dias vencidos superior ao prazo de devolução.",
};
// Columns 280 to 356 are 356 - 280 + 1 = 77 flags, and MotivoRejeicaoColuna indexes the array by
// column. A text added or dropped stops the build here; two texts swapped do not, so the order has
// to be kept by hand.
static_assert(sizeof(MotivosColunaNordeste) / sizeof(MotivosColunaNordeste[0]) == 77);

// Codes for columns 148-149 of the detail, keyed by the short name of the document kind. The
// detail passes this map to EspecieComoCodigo together with the title's own kind.
const std::map<QString, QString>& EspeciesNordeste()
{
    static const std::map<QString, QString> m = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("CS"), QStringLiteral("04")},
        {QStringLiteral("ND"), QStringLiteral("11")}, {QStringLiteral("DS"), QStringLiteral("12")}};
    return m;
}

// Leaves out punctuation before converting, and gives 0 for a text without digits. Leading zeros
// are lost in the number, so the caller has to write it to a field of fixed width: agency 0012
// becomes 12 and goes into four columns.
int64_t NumeroNordeste(const QString& texto)
{
    return StrToIntDef(OnlyNumber(texto), 0);
}

QString EspeciesCobrancaNordeste(const TZUZuCedente* c)
{
    const bool banco = c->ResponEmissao == tbBancoEmite;
    switch (c->CaracTitulo) {
    case tcSimples: return banco ? QStringLiteral("1") : QStringLiteral("4");
    case tcVinculada: return banco ? QStringLiteral("2") : QStringLiteral("5");
    default: return QStringLiteral("I");
    }
}

}  // namespace ZUZuBancoNordeste_

namespace bnb = ZUZuBancoNordeste_;

TZUZuBancoNordeste::TZUZuBancoNordeste(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 4;
    fpDigito = 3;
    fpNome = QStringLiteral("Banco do Nordeste");
    // LerRetorno400 also uses the agency and account sizes below as the widths of the fields it
    // cuts from the return header, so changing them changes what is read from a file.
    fpTamanhoMaximoNossoNum = 7;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 2;
}

QString TZUZuBancoNordeste::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    // The calculator is a member reused from call to call, so it is set up afresh each time. The
    // final multiplier is assigned after the standard setup, which could otherwise replace it, and
    // before Calcular, which needs it.
    fpModulo.CalculoPadrao();
    fpModulo.MultiplicadorFinal = 8;
    fpModulo.Documento = t->NossoNumero();
    fpModulo.Calcular();
    return QString::number(fpModulo.DigitoFinal);
}

QString TZUZuBancoNordeste::CarteiraToTipoOperacao(const QString& Carteira) const
{
    return Carteira == QLatin1String("I") ? QStringLiteral("51") : Carteira;
}

QString TZUZuBancoNordeste::MontarCampoCarteira(TZUZuTitulo* t)
{
    return CarteiraToTipoOperacao(t->Carteira());
}

QString TZUZuBancoNordeste::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    return t->NossoNumero() + QLatin1Char('-') + CalcularDigitoVerificador(t);
}

QString TZUZuBancoNordeste::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    return c->Agencia() + QStringLiteral(" / ") + c->Conta() + QLatin1Char('-') + c->ContaDigito;
}

QString TZUZuBancoNordeste::MontarCodigoBarras(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    const QString livre = ZeroFill(OnlyNumber(c->Agencia()), 4) + ZeroFill(OnlyNumber(c->Conta()), 7)
        + ZeroFill(c->ContaDigito, 1) + t->NossoNumero() + CalcularDigitoVerificador(t)
        + CarteiraToTipoOperacao(t->Carteira()) + QStringLiteral("000");
    // The bank number is filled to three digits, since 4 on its own would be two characters short:
    // the barcode starts with 004.
    return CodigoBarrasComDigito(this, ZeroFill(fpNumero, 3), t, livre, fpNome);
}

TZUZuTipoOcorrencia TZUZuBancoNordeste::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return TipoDaOcorrencia(CodOcorrencia, nullptr, bnb::CodigosRetornoNordeste());
}

QString TZUZuBancoNordeste::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    const QString c = CodigoDoTipo(bnb::DescricoesNordeste(), TipoOcorrencia);
    // The 02 stands for a confirmed registration, which has no row in the table.
    // TipoOcorrenciaToDescricao falls back to the same code, so the two answers stay in step.
    return c.isEmpty() ? QStringLiteral("02") : c;
}

QString TZUZuBancoNordeste::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    const QString d = DescricaoDoTipo(bnb::DescricoesNordeste(), TipoOcorrencia);
    return d.isEmpty() ? QStringLiteral("02-Entrada Confirmada") : d;
}

QString TZUZuBancoNordeste::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return MotivoBicNordesteHSBC(TipoOcorrencia, CodMotivo);
}

// Counterpart of CodigoRemessaBicNordesteHSBC, which gives the detail its code on the way out.
// Neither direction has a table in this class.
TZUZuTipoOcorrencia TZUZuBancoNordeste::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    return TipoRemessaBicNordesteHSBC(CodOcorrencia);
}

QString TZUZuBancoNordeste::MotivoRejeicaoColuna(int Coluna) const
{
    // The guard keeps the index inside the array of 77 texts.
    if (Coluna < 280 || Coluna > 356)
        return QString();
    // Column 280 is reason 1 and column 356 is reason 77. For column 295 the sum is 295 - 280 + 1
    // = 16, and the text at index 15 gives "16-Falta CEP do sacado.".
    const int motivo = Coluna - 280 + 1;
    return ZeroFill(motivo, 2) + QLatin1Char('-') + QString::fromUtf8(bnb::MotivosColunaNordeste[motivo - 1]);
}

// The remittance number is left unnamed because this header has no field for it. The fields run
// from column 1 to 400 without gaps. The bank's short name has 14 characters and is written as
// text of 15, which keeps the date at column 95.
void TZUZuBancoNordeste::GerarRegistroHeader400(int, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    h.literal(1, QStringLiteral("01REMESSA01")).text(12, 15, QStringLiteral("COBRANCA"))
        .number(27, 4, OnlyNumber(c->Agencia())).literal(31, QStringLiteral("00")).number(33, 7, OnlyNumber(c->Conta()))
        .text(40, 1, ZeroFill(c->ContaDigito, 1)).blanks(41, 6).text(47, 30, c->Nome)
        .literal(77, ZeroFill(fpNumero, 3)).text(80, 15, QStringLiteral("B. DO NORDESTE"))
        .date(95, 6, Clock::Today(), QStringLiteral("ddMMyy")).blanks(101, 294).literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

void TZUZuBancoNordeste::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    ExigirMultaPercentual(t, 400, fpNome);
    TZUZuCedente* c = Cedente();
    const TZUZuSacado& s = t->Sacado;
    const QDate venc = t->Vencimento();
    // The code is needed before the record is built, both for the refusal on the next line and for
    // the choice of instructions further down.
    const QString ocorrencia = CodigoRemessaBicNordesteHSBC(t->OcorrenciaOriginal.Tipo);
    RecusarOcorrenciaSemCodigo(ocorrencia, t, 400, fpNome);

    // Protest counts when both dates are valid and the protest date is later than the due date. A
    // protest on the due date itself is treated as none.
    const bool protesto = t->DataProtesto().isValid() && venc.isValid() && t->DataProtesto() > venc;
    // Columns 157 to 160 hold two instructions of two digits, and 9999 remains when neither branch
    // below applies. Protest goes first: a title with occurrence 31 and a valid protest date
    // carries the protest, and its own instructions are left out.
    QString instrucoes = QStringLiteral("9999");
    if (protesto) {
        const int dias = DaysBetween(venc, t->DataProtesto());
        // The days share the four columns with the code 06, so two digits are all there is room
        // for. Protest 5 days after the due date gives 0605; 100 days raises an error before the
        // record exists.
        if (dias > 99)
            RaiseBoleto(QStringLiteral("Protesto após %1 dias não cabe na remessa do Banco do Nordeste (até 99 dias).").arg(dias));
        instrucoes = QStringLiteral("06") + ZeroFill(dias, 2);
    } else if (ocorrencia == QLatin1String("31")) {
        // The title's own instructions, two digits for each: 1 and 12 become 0112.
        instrucoes = ZeroFill(t->Instrucao1.trimmed(), 2) + ZeroFill(t->Instrucao2.trimmed(), 2);
    }
    // A discount date that is invalid or earlier than the year 2000 counts as no date, and a null
    // date goes to the field instead.
    const QDate desconto = t->DataDesconto.isValid() && t->DataDesconto >= QDate(2000, 1, 1) ? t->DataDesconto : QDate();
    // The fine field holds a whole percentage of two digits: a fraction is refused, never rounded.
    const double multa = t->PercentualMulta;
    // The tolerance of 1e-9 lets through a whole percentage that floating point has left slightly
    // off. A fine of 2 passes and is written as 02, while 2.5 differs from its rounded value by
    // 0.5 and raises the error. The rounding at column 32 relies on this check.
    if (multa < 0 || multa > 99 || std::abs(multa - std::round(multa)) > 1e-9)
        RaiseBoleto(QStringLiteral("Multa de %1 % do título %2 não cabe na remessa do Banco do Nordeste: o layout recebe "
                                   "a multa em percentual inteiro, de 0 a 99.")
                        .arg(QString::number(multa, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')), t->NossoNumero()));

    // All refusals made in this method itself lie above this line, so a title stopped by them
    // leaves the list as it was. From here on the fields follow one another up to column 400. The
    // first message is read only from a list that has one, and the sequence number counts the
    // records already written, header included.
    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    d.literal(1, QStringLiteral("1")).blanks(2, 16).number(18, 4, bnb::NumeroNordeste(c->Agencia()))
        .literal(22, QStringLiteral("00")).number(24, 7, bnb::NumeroNordeste(c->Conta()))
        .text(31, 1, ZeroFill(c->ContaDigito, 1)).number(32, 2, int64_t(std::llround(multa))).blanks(34, 4)
        .text(38, 25, t->SeuNumero).number(63, 7, t->NossoNumero()).literal(70, CalcularDigitoVerificador(t))
        .zeros(71, 10).zeros(81, 6).number(87, 13, Centavos(t->ValorDesconto)).blanks(100, 8)
        .literal(108, bnb::EspeciesCobrancaNordeste(c)).literal(109, ocorrencia).text(111, 10, t->NumeroDocumento)
        .date(121, 6, venc, QStringLiteral("ddMMyy")).number(127, 13, Centavos(t->ValorDocumento)).zeros(140, 7)
        .blanks(147, 1).text(148, 2, EspecieComoCodigo(t->EspecieDoc, bnb::EspeciesNordeste()))
        .literal(150, QStringLiteral("N")).date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy"))
        .text(157, 4, instrucoes).number(161, 13, Centavos(t->ValorMoraJuros))
        .date(174, 6, desconto, QStringLiteral("ddMMyy")).number(180, 13, Centavos(t->ValorDesconto))
        .number(193, 13, Centavos(t->ValorIOF)).number(206, 13, Centavos(t->ValorAbatimento))
        .literal(219, TipoPessoa(s.Pessoa, "01", "02", "99")).number(221, 14, OnlyNumber(s.CNPJCPF))
        .text(235, 40, s.NomeSacado).text(275, 40, s.Logradouro + QLatin1Char(' ') + s.Numero)
        .text(315, 12, s.Complemento)
        // The postal code as digits: a hyphen would push its last digit out of the field.
        .text(327, 8, OnlyNumber(s.CEP)).text(335, 15, s.Cidade).text(350, 2, s.UF)
        .text(352, 40, t->Mensagem.isEmpty() ? QString() : t->Mensagem.first()).literal(392, QStringLiteral("990"))
        .number(395, 6, int(ARemessa.size()) + 1);
    AdicionarRegistro(ARemessa, d.toString());
}

void TZUZuBancoNordeste::GerarRegistroTrailler400(QStringList& ARemessa)
{
    // Called after the last detail, because the trailer is worked out from the finished list.
    AdicionarRegistro(ARemessa, Trailler400(ARemessa));
}

void TZUZuBancoNordeste::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    // The list must hold at least the header, as the first line is taken without a test.
    const QString& h = ARetorno.first();
    // Checked first, before a field of the file is stored, so that a return of another bank is met
    // while the titles and the payee are still untouched.
    ConferirBancoRetorno400(h, fpNumero, b->NomeArqRetorno, fpNome);

    const QString nome = Campo(h, 47, 30).trimmed();
    const QString agencia = Campo(h, 27, fpTamanhoAgencia).trimmed();
    const QString conta = Campo(h, 33, fpTamanhoConta).trimmed();
    const QString contaDigito = Campo(h, 40, 1);
    b->NumeroArquivo = Inteiro(h, 109, 5, 0);
    // A day of 00 means that the header brings no date, and the date already held then stays. The
    // credit date at 120 and the dates of the details follow the same rule.
    if (Campo(h, 95, 2) != QLatin1String("00"))
        b->DataArquivo = DataDDMMAA(h, 95);
    if (Campo(h, 120, 2) != QLatin1String("00"))
        b->DataCreditoLanc = DataDDMMAA(h, 120);

    // The payee's taxpayer number is not taken from the header but from the line after it. With a
    // header alone the text is empty, which keeps the index inside the list.
    const QString segunda = ARetorno.size() > 1 ? ARetorno[1] : QString();
    const int tipoInscricao = Inteiro(segunda, 2, 2);
    // A person's CPF comes zero-filled to the width of a CNPJ.
    const QString inscricao = InscricaoDoArquivo(Campo(segunda, 4, 14), PessoaDoArquivo(tipoInscricao));

    // Has to run before the block below: once the payee has been overwritten, the file would be
    // compared with its own data.
    ValidarDadosRetorno(agencia, conta, inscricao, false);

    // The payee is taken from the file only when asked to.
    if (b->LeCedenteRetorno) {
        c->Nome = nome;
        // Two numberings of the person type are accepted, 1 or 11 for a natural person and 2 or 14
        // for a legal one. Another value leaves the payee's type as it is.
        if (tipoInscricao == 1 || tipoInscricao == 11)
            c->setTipoInscricao(pFisica);
        else if (tipoInscricao == 2 || tipoInscricao == 14)
            c->setTipoInscricao(pJuridica);
        c->setCNPJCPF(inscricao);
        c->setAgencia(agencia);
        // No agency digit is read from the file, so a fixed 0 replaces the one the payee had.
        c->AgenciaDigito = QStringLiteral("0");
        c->setConta(conta);
        c->ContaDigito = contaDigito;
    }

    // Titles of an earlier reading go only now, after the checks, so a file refused by an
    // exception leaves the former list in place.
    b->ListadeBoletos().Clear();
    // The first and last lines are header and trailer, so the loop runs from 1 to size - 2 and
    // does nothing for a list of one or two lines. Lines in between that do not start with 1 are
    // passed over.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 1, 1) != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        t->SeuNumero = Campo(l, 38, 25);
        t->setCarteira(Campo(l, 108, 1));
        t->setNossoNumero(Campo(l, 63, 7));
        // The occurrence has to be read before the credit date and the flags below, whose meaning
        // depends on its type.
        t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 109, 2));
        if (Campo(l, 111, 2) != QLatin1String("00"))
            t->DataOcorrencia = DataDDMMAA(l, 111);
        t->NumeroDocumento = Campo(l, 117, 10);
        if (Campo(l, 147, 2) != QLatin1String("00"))
            t->setVencimento(DataDDMMAA(l, 147));
        t->ValorDocumento = Valor(l, 153, 13);
        t->ValorDespesaCobranca = Valor(l, 176, 13);
        t->ValorOutrasDespesas = Valor(l, 189, 13);
        t->ValorIOF = Valor(l, 215, 13);
        t->ValorAbatimento = Valor(l, 228, 13);
        t->ValorDesconto = Valor(l, 241, 13);
        t->ValorRecebido = Valor(l, 254, 13);
        t->ValorMoraJuros = Valor(l, 267, 13);

        const bool liquidado = t->OcorrenciaOriginal.Tipo == toRetornoLiquidado;
        // A settlement holds its credit date in 296-301, over the flags of those columns.
        if (liquidado && Inteiro(l, 296, 6) != 0)
            t->DataCredito = DataDDMMAA(l, 296);
        for (int coluna = 280; coluna <= 356; ++coluna) {
            // Without this skip the digits of the credit date would count as flags. A credit on 10
            // January starts with 1001, and its ones at columns 296 and 299 would add reasons 17
            // and 20. The skip depends on the type alone, so it also holds when the date is zero.
            if (liquidado && coluna >= 296 && coluna <= 301)
                continue;
            // A detail may have several flags set, and each adds its text to the list in column
            // order.
            if (Campo(l, coluna, 1) == QLatin1String("1"))
                t->DescricaoMotivoRejeicaoComando.append(MotivoRejeicaoColuna(coluna));
        }
    }
}
