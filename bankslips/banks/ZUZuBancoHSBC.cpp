/*
 * Builds HSBC slips and exchanges their files with the bank: the printed number, the bar code, the
 * CNAB 400 remittance and the readers of CNAB 400 and CNAB 240 returns. The wallet of each title
 * steers the work, because CSB and CNR differ in number width, check digits and bar code, and only
 * CSB titles go into the remittance. A remittance is a growing list of lines, written as header,
 * details and trailer in that order, since sequence numbers come from the list's size. The readers
 * check the file against the payee, or load the payee from it, and then rebuild the title list.
 * Check digits share the one calculator fpModulo, which is set up anew for each digit.
 */
#include "bankslips/banks/ZUZuBancoHSBC.h"

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuBancoHSBC_ {

const QString CarteiraInvalidaHSBC = QStringLiteral("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\"");

// Return code to occurrence type. Several codes lead to one type, such as 6 and 16 to
// toRetornoLiquidado or 3 and 99 to toRetornoRegistroRecusado, so this table cannot be read
// backwards; the way back uses DescricoesHSBC.
const TabelaOcorrencias& CodigosRetornoHSBC()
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
        {31, toRetornoLiquidadoPorConta}, {32, toRetornoComandoRecusado}, {34, toRetornoRetiradoDeCartorio},
        {35, toRetornoDesagendamentoDebitoAutomatico}, {38, toRetornoLiquidadoSemRegistro}};
    return t;
}

// Occurrence type to code and text, the source for TipoOCorrenciaToCod and
// TipoOcorrenciaToDescricao. Code 2 has no row: both methods answer with entry 02 when the lookup
// comes back empty.
const TabelaRetorno& DescricoesHSBC()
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
        {31, toRetornoLiquidadoPorConta, QStringLiteral("31-Liquidação normal em Cheque/Compensação/Banco Correspondente")},
        {32, toRetornoComandoRecusado, QStringLiteral("32-Instrução Rejeitada")},
        {35, toRetornoDesagendamentoDebitoAutomatico, QStringLiteral("35-Desagendamento do débito automático")},
        {38, toRetornoLiquidadoSemRegistro, QStringLiteral("38-Liquidação de título não registrado - em dinheiro")},
    };
    return t;
}

// The two-digit value for the title's species, written to positions 148-149 of the detail record.
const std::map<QString, QString>& EspeciesHSBC()
{
    static const std::map<QString, QString> m = {
        {QStringLiteral("DP"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("RC"), QStringLiteral("05")},
        {QStringLiteral("DS"), QStringLiteral("10")}, {QStringLiteral("SD"), QStringLiteral("08")},
        {QStringLiteral("CE"), QStringLiteral("09")}, {QStringLiteral("PD"), QStringLiteral("98")}};
    return m;
}

// A two-character field of a return line; "00" when both are blanks.
QString DoisCaracteresHSBC(const QString& linha, int pos)
{
    // The pair is compared untrimmed, so only two blanks become "00". A half-filled pair such as "
    // 5" goes on unchanged to the caller's numeric conversion.
    const QString v = Campo(linha, pos, 2);
    return v == QLatin1String("  ") ? QStringLiteral("00") : v;
}

// The module-11 digit of weights 2 to `pesoFinal`: remainders 0 and 1 give 0.
QString DigitoHSBC(TZUZuCalcDigito& modulo, const QString& texto, int pesoFinal = 9)
{
    // The calculator is shared between calls, so the standard setup comes first and the final
    // weight after it. Setting the weight on each call keeps the 7 of a CSB number from leaking
    // into a CNR digit, which needs 9.
    modulo.CalculoPadrao();
    modulo.MultiplicadorFinal = pesoFinal;
    modulo.Documento = texto;
    modulo.Calcular();
    return QString::number(modulo.DigitoFinal);
}

// The rebate or fine field of the detail record (positions 206-218).
QString AbatimentoOuMultaHSBC(TZUZuTitulo* t, const QString& ocorrencia)
{
    // A small record with its own numbering: position 1 here is position 206 of the detail, which
    // takes the result as one 13-character literal. Its length must therefore stay 13.
    FixedRecord f = RegistroCnab(13, QStringLiteral("Abatimento/multa (206-218)"));
    const QString instrucao = t->Instrucao1.trimmed();
    const bool multa = t->PercentualMulta > 0;
    // Days between the interest date and the due date; only instructions 22, 73 and 74 write them.
    const int dias = DaysBetween(t->DataMoraJuros, t->Vencimento());
    // A rebate counts only with remittance occurrence 04 or 05 and a positive amount. With another
    // occurrence the field stays free for the fine, even if the title holds a rebate.
    const bool abatimento = (ocorrencia == QLatin1String("04") || ocorrencia == QLatin1String("05")) && Positivo(t->ValorAbatimento);
    // Instructions 15, 16, 73 and 74 carry the fine as a percentage of the face value.
    if (!abatimento && multa
        && QStringList{QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("73"), QStringLiteral("74")}.contains(instrucao))
        ExigirMultaPercentual(t, 400, QStringLiteral("HSBC"));
    // Rebate and fine share the same 13 positions, so the order of the tests is the priority and
    // the rebate wins. For the fine, Instrucao1 alone picks the format: instruction 15 with 2%
    // from 10/03/2024 gives "100324", "0200" and three blanks. A fine under an instruction not
    // named here is not written, and the field is zeros.
    if (abatimento)
        f.number(1, 13, Centavos(t->ValorAbatimento));
    else if ((instrucao == QLatin1String("15") || instrucao == QLatin1String("16")) && multa)
        f.date(1, 6, t->DataMoraJuros, QStringLiteral("ddMMyy")).number(7, 4, Centesimos(t->PercentualMulta)).blanks(11, 3);
    else if (instrucao == QLatin1String("22") && multa)
        f.number(1, 10, MultaEmCentavos(t)).number(11, 3, dias);
    else if (instrucao == QLatin1String("24") && multa)
        f.number(1, 10, MultaEmCentavos(t)).zeros(11, 3);
    else if ((instrucao == QLatin1String("73") || instrucao == QLatin1String("74")) && multa)
        f.blanks(1, 6).number(7, 4, Centesimos(t->PercentualMulta)).number(11, 3, dias);
    else
        f.zeros(1, 13);
    return f.toString();
}

// A return's nosso número for the title. A CSB number comes back as the remittance wrote it:
// the convênio's five digits, the title's five and their digit of weights 2 to 7; the title
// holds its own five. Any other text is read as the file gives it.
QString NossoNumeroRetornoHSBC(TZUZuCalcDigito& modulo, const QString& campo, bool csb, int tamanho)
{
    // For CSB, the length and the check digit together prove that the number has the remittance's
    // form before it is cut. "12345000672" has digit 2 over "1234500067" (weighted sum 97,
    // remainder 9, 11 - 9 = 2), so the title gets "00067". If either test fails, the digits are
    // kept whole rather than cut at a guess.
    const QString digitos = NossoNumeroDoRetorno(campo, tamanho);
    if (csb && digitos.size() == 11 && DigitoHSBC(modulo, digitos.left(10), 7) == digitos.right(1))
        return digitos.mid(5, 5);
    return digitos;
}

}  // namespace ZUZuBancoHSBC_

namespace hsbc = ZUZuBancoHSBC_;

// The width of 13 is the general limit for the number; CalcularTamMaximoNossoNumero narrows it to
// 5 for CSB. The records below write "399" as literals of their own, so changing fpNumero alone
// would not change the files.
TZUZuBancoHSBC::TZUZuBancoHSBC(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 399;
    fpDigito = 9;
    fpNome = QStringLiteral("HSBC");
    fpTamanhoMaximoNossoNum = 13;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 5;
    fpTamanhoCarteira = 3;
}

// Accepts the letters, the single digit and the three-digit form. The single digit matters to the
// return readers, which take the wallet from one character of the line. The comparison is
// case-sensitive, and other text gives Invalida, which each caller handles for itself.
TZUZuBancoHSBC::CarteiraHSBC TZUZuBancoHSBC::TipoCarteira(const QString& carteira)
{
    const QString c = carteira.trimmed();
    if (c == QLatin1String("CSB") || c == QLatin1String("1") || c == QLatin1String("001"))
        return CarteiraHSBC::CSB;
    if (c == QLatin1String("CNR") || c == QLatin1String("2") || c == QLatin1String("002"))
        return CarteiraHSBC::CNR;
    return CarteiraHSBC::Invalida;
}

// The number's width depends on the wallet, so a blank wallet is an error here instead of a silent
// default. An unrecognised wallet is not refused at this point; it gets the base class's width.
int TZUZuBancoHSBC::CalcularTamMaximoNossoNumero(const QString& Carteira, const QString&, const QString&)
{
    if (Carteira.trimmed().isEmpty())
        RaiseBoleto(QStringLiteral("Banco HSBC requer que a carteira seja informada antes do Nosso Número."));
    // Each title's own wallet decides its width; the bank's setting stays as it is.
    if (TipoCarteira(Carteira) == CarteiraHSBC::CSB)
        return 5;
    return TZUZuBancoClass::CalcularTamMaximoNossoNumero(Carteira);
}

// The three-character CNR suffix: a digit over the number, a fixed 4, and a digit over a sum that
// ties in the payee code and the due date. For number 12345, payee 1234567 and due date
// 10/03/2024, the first digit is 5; 1234554 + 1234567 + 100324 = 2569445, whose digit is 6, so the
// result is "546". A later change of due date or payee code changes the suffix.
QString TZUZuBancoHSBC::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    const QString n = ZeroFill(t->NossoNumero().right(13), 13);
    const QString d1 = hsbc::DigitoHSBC(fpModulo, n);
    bool ok = false;
    // An empty or non-numeric code fails the conversion and is raised as an error, because
    // counting it as 0 would yield a plausible but wrong digit.
    const qlonglong cedente = Cedente()->CodigoCedente.trimmed().toLongLong(&ok);
    if (!ok)
        RaiseBoleto(QStringLiteral("Código do cedente \"%1\" não é numérico: o dígito do nosso número CNR do HSBC "
                                   "não pode ser calculado.").arg(Cedente()->CodigoCedente));
    // The date enters the sum as the number DDMMYY, so the leading zero of a day such as 05 drops
    // out without harm. A title without a valid due date adds 0, which matches the "0000" that the
    // bar code uses for it.
    const qlonglong vencimento = t->Vencimento().isValid() ? t->Vencimento().toString(QStringLiteral("ddMMyy")).toLongLong() : 0;
    // Thirteen digits of the number plus two more make at most fifteen, which fits the 64-bit
    // integer.
    const qlonglong soma = (n + d1 + QLatin1Char('4')).toLongLong() + cedente + vencimento;
    return d1 + QLatin1Char('4') + hsbc::DigitoHSBC(fpModulo, QString::number(soma));
}

// The CSB form is the convênio's five digits, the title's five and a check digit with weights 2 to
// 7: convênio 12345 and number 00067 give "12345000672". A number longer than five digits is taken
// to contain the convênio already, so its last ten digits are used. NossoNumeroRetornoHSBC undoes
// this form, so the two must change together. Other wallets get the number, a hyphen and the
// three-character suffix.
QString TZUZuBancoHSBC::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    if (TipoCarteira(t->Carteira()) == CarteiraHSBC::CSB) {
        const QString& nn = t->NossoNumero();
        const QString w = nn.size() > 5 ? nn.right(10) : ZeroFill(Cedente()->Convenio.trimmed(), 5) + nn.right(5);
        return w.right(10) + hsbc::DigitoHSBC(fpModulo, w, 7);
    }
    return t->NossoNumero() + QLatin1Char('-') + CalcularDigitoVerificador(t);
}

// A null title is accepted and gives the plain payee code, as do titles outside CSB.
QString TZUZuBancoHSBC::MontarCampoCodigoCedente(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    if (t && TipoCarteira(t->Carteira()) == CarteiraHSBC::CSB)
        return c->Agencia() + QLatin1Char('-') + c->CodigoCedente;
    return c->CodigoCedente;
}

// Day of the year in three digits, then the last digit of the year: 10/03/2024 is day 70 and gives
// "0704". An invalid date gives "0000", so the bar code keeps its width.
QString TZUZuBancoHSBC::MontarDataJuliana(const QDate& Data) const
{
    if (!Data.isValid())
        return QStringLiteral("0000");
    return ZeroFill(Data.dayOfYear(), 3) + QString::number(Data.year()).right(1);
}

// Both wallets must fill exactly 25 digits of free field. CSB uses 11 for the number with its
// digit, 4 for the agency, 5 for the account, 2 for the account digit, "00" and a closing 1. CNR
// uses 7 for the payee code, 13 for the number, 4 for the date and a closing 2. A change to one
// width has to be balanced by another.
QString TZUZuBancoHSBC::MontarCodigoBarras(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    const CarteiraHSBC carteira = TipoCarteira(t->Carteira());
    QString livre;
    if (carteira == CarteiraHSBC::CSB) {
        livre = ZeroFill(MontarCampoNossoNumero(t), 13).right(11) + ZeroFill(OnlyNumber(c->Agencia()), 4)
            + ZeroFill(OnlyNumber(c->Conta()), 5) + ZeroFill(OnlyNumber(c->ContaDigito), 2) + QStringLiteral("00")
            + QLatin1Char('1');
    } else if (carteira == CarteiraHSBC::CNR) {
        // The payee code has only seven places here, so it passes through a check for that width,
        // which names the field and the bank, before it is zero-filled.
        const int64_t cedente = NumeroSemPerda(c->CodigoCedente, 7, QStringLiteral("Código do cedente"), fpNome);
        livre = ZeroFill(cedente, 7) + ZeroFill(t->NossoNumero().right(13), 13) + MontarDataJuliana(t->Vencimento())
            + QLatin1Char('2');
    } else {
        // There is no free field for another wallet, so building stops here; going on would pass
        // an empty one to CodigoBarrasComDigito.
        RaiseBoleto(hsbc::CarteiraInvalidaHSBC);
    }
    return CodigoBarrasComDigito(this, QString::number(fpAOwner->Numero()), t, livre, fpNome);
}

TZUZuTipoOcorrencia TZUZuBancoHSBC::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return TipoDaOcorrencia(CodOcorrencia, nullptr, hsbc::CodigosRetornoHSBC());
}

QString TZUZuBancoHSBC::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    const QString c = CodigoDoTipo(hsbc::DescricoesHSBC(), TipoOcorrencia);
    return c.isEmpty() ? QStringLiteral("02") : c;
}

QString TZUZuBancoHSBC::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    const QString d = DescricaoDoTipo(hsbc::DescricoesHSBC(), TipoOcorrencia);
    return d.isEmpty() ? QStringLiteral("02-Entrada Confirmada") : d;
}

QString TZUZuBancoHSBC::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return MotivoBicNordesteHSBC(TipoOcorrencia, CodMotivo);
}

TZUZuTipoOcorrencia TZUZuBancoHSBC::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    return TipoRemessaBicNordesteHSBC(CodOcorrencia);
}

// The sequence number is the fixed literal 000001, so this must be the first record in the list.
// The remittance number given as the first argument is not used. The agency appears twice, with
// "55" after its first copy, and the account with its digit fills seven positions.
void TZUZuBancoHSBC::GerarRegistroHeader400(int, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    const QString agencia = OnlyNumber(c->Agencia());
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    h.literal(1, QStringLiteral("01REMESSA01")).text(12, 15, QStringLiteral("COBRANCA")).literal(27, QStringLiteral("0"))
        .number(28, 4, agencia).literal(32, QStringLiteral("55")).number(34, 4, agencia)
        .number(38, 7, OnlyNumber(c->Conta()) + OnlyNumber(c->ContaDigito)).blanks(45, 2).text(47, 30, c->Nome)
        .literal(77, QStringLiteral("399")).text(80, 15, QStringLiteral("HSBC"))
        .date(95, 6, Clock::Today(), QStringLiteral("ddMMyy")).literal(101, QStringLiteral("01600"))
        .literal(106, QStringLiteral("BPI")).blanks(109, 2).literal(111, QStringLiteral("LANCV08")).blanks(118, 277)
        .literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

// Writes one CSB title as one 400-character record. The wallet and the occurrence code are checked
// before the record is built, so a refused title adds no line to ARemessa.
void TZUZuBancoHSBC::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    const TZUZuSacado& s = t->Sacado;
    const QDate venc = t->Vencimento();

    // The record holds the eleven digits of a CSB number; a CNR number has sixteen.
    switch (TipoCarteira(t->Carteira())) {
    case CarteiraHSBC::CSB: break;
    // The CNR and Invalida branches have no break: they rely on RaiseBoleto not returning.
    case CarteiraHSBC::CNR:
        RaiseBoleto(QStringLiteral("Títulos da carteira CNR não são registrados na remessa CNAB 400 do HSBC: o nosso "
                                   "número de 16 dígitos não cabe nas posições 63 a 73 do registro.\r\n"
                                   "Nosso Número: %1").arg(t->NossoNumero()));
    case CarteiraHSBC::Invalida: RaiseBoleto(hsbc::CarteiraInvalidaHSBC);
    }

    const QString agencia = OnlyNumber(c->Agencia());
    const QString ocorrencia = CodigoRemessaBicNordesteHSBC(t->OcorrenciaOriginal.Tipo);
    RecusarOcorrenciaSemCodigo(ocorrencia, t, 400, fpNome);
    // An unset discount date, or one before 2000, is replaced by an invalid QDate, so the date
    // fields at 74, 91 and 174 agree that there is no discount date.
    const QDate desconto = t->DataDesconto.isValid() && t->DataDesconto >= QDate(2000, 1, 1) ? t->DataDesconto : QDate();
    const QString cep = OnlyNumber(s.CEP);

    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    // The payee's kind of inscription follows its document: a CPF (11 digits) is a person.
    const QString documentoCedente = OnlyNumber(c->CNPJCPF());
    // Positions 1 to 391 are written in one chain; 392 onwards follow separately because the
    // protest days depend on a condition. The number at 63 goes through MontarCampoNossoNumero, so
    // the file carries the same eleven digits as the slip. The discount is written three times, at
    // 74, 91 and 174, from the same date and amount.
    d.literal(1, QStringLiteral("1"))
        .literal(2, documentoCedente.size() == 11 ? QStringLiteral("01") : QStringLiteral("02"))
        .number(4, 14, documentoCedente).literal(18, QStringLiteral("0"))
        .number(19, 4, agencia).literal(23, QStringLiteral("55")).number(25, 4, agencia)
        .number(29, 7, OnlyNumber(c->Conta()) + OnlyNumber(c->ContaDigito)).blanks(36, 2).text(38, 25, t->SeuNumero)
        .number(63, 11, OnlyNumber(MontarCampoNossoNumero(t))).date(74, 6, desconto, QStringLiteral("ddMMyy"))
        .number(80, 11, Centavos(t->ValorDesconto)).date(91, 6, desconto, QStringLiteral("ddMMyy"))
        .number(97, 11, Centavos(t->ValorDesconto)).literal(108, QStringLiteral("1")).literal(109, ocorrencia)
        .text(111, 10, t->NumeroDocumento).date(121, 6, venc, QStringLiteral("ddMMyy"))
        .number(127, 13, Centavos(t->ValorDocumento)).literal(140, QStringLiteral("399")).literal(143, QStringLiteral("00000"))
        .text(148, 2, EspecieComoCodigo(t->EspecieDoc, hsbc::EspeciesHSBC())).literal(150, QStringLiteral("N"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy")).text(157, 2, ZeroFill(t->Instrucao1, 2))
        .text(159, 2, ZeroFill(t->Instrucao2, 2)).number(161, 13, Centavos(t->ValorMoraJuros))
        .date(174, 6, desconto, QStringLiteral("ddMMyy")).number(180, 13, Centavos(t->ValorDesconto))
        .number(193, 13, Centavos(t->ValorIOF)).literal(206, hsbc::AbatimentoOuMultaHSBC(t, ocorrencia))
        .literal(219, TipoPessoa(s.Pessoa, "01", "02", "99")).number(221, 14, OnlyNumber(s.CNPJCPF))
        .text(235, 40, s.NomeSacado).text(275, 38, s.Logradouro + s.Numero + s.Complemento).blanks(313, 2)
        .text(315, 12, s.Bairro)
        // The postal code by its digits: a hyphen would take the place of the sixth one.
        .text(327, 5, ZeroFill(cep.left(5), 5)).text(332, 3, ZeroFill(cep.mid(5, 3), 3)).text(335, 15, s.Cidade)
        .text(350, 2, s.UF).text(352, 39, s.Avalista())
        .literal(391, c->ResponEmissao != tbCliEmite ? QStringLiteral("S") : QStringLiteral(" "));
    // The field holds days after the due date, not a date: due 10/03 and protest 15/03 give 05. It
    // has two digits, so 99 days is the most it can hold. Without a protest date it is blank, not
    // 00.
    if (t->DataProtesto().isValid())
        d.number(392, 2, int64_t(DaysBetween(venc, t->DataProtesto())));
    else
        d.blanks(392, 2);
    // The list does not yet hold this record, so its size plus one is this record's position:
    // after the header alone the first detail gets 000002. The number has to be taken before the
    // record is appended.
    d.literal(394, QStringLiteral("9")).number(395, 6, int(ARemessa.size()) + 1);
    AdicionarRegistro(ARemessa, d.toString());
}

// The trailer is built from the list as it stands, so it must be added after the last detail.
void TZUZuBancoHSBC::GerarRegistroTrailler400(QStringList& ARemessa)
{
    AdicionarRegistro(ARemessa, Trailler400(ARemessa));
}

// Reads a CNAB 400 return in three steps: bank check and header, payee check or payee load, then
// the titles. ARetorno must hold at least the header line, since first() is called without a test
// for an empty list.
void TZUZuBancoHSBC::LerRetorno400(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    const QString& h = ARetorno.first();
    ConferirBancoRetorno400(h, fpNumero, b->NomeArqRetorno, fpNome);

    // The header text tells a CNR file from the others, and the flag changes where the title
    // number, SeuNumero and credit dates are read.
    const bool cnr = Campo(h, 12, 15).trimmed() == QLatin1String("COBRANCA CNR");
    const QString agencia = Campo(h, 28, 4).trimmed();
    const QString conta = Campo(h, 38, 5).trimmed();
    const QString contaDigito = Campo(h, 43, 2);
    const QString nome = Campo(h, 47, 30).trimmed();
    const QString codigoCedente = Campo(h, 109, 11);
    b->DataArquivo = DataDDMMAA(h, 95);
    if (!cnr)
        b->DataCreditoLanc = DataDDMMAA(h, 120);
    b->NumeroArquivo = Inteiro(h, 389, 5, 0);

    // The payee's inscription is taken from the second line, not from the header. Type 11 means
    // eleven digits at the right end of the field (7-17), type 14 the full fourteen (4-17);
    // another type leaves it empty, and the comparison below is then skipped.
    const QString segunda = ARetorno.size() > 1 ? ARetorno[1] : QString();
    const int tipoInscricao = Inteiro(segunda, 2, 2);
    QString inscricao;
    if (tipoInscricao == 11)
        inscricao = Campo(segunda, 7, 11);
    else if (tipoInscricao == 14)
        inscricao = Campo(segunda, 4, 14);

    if (!b->LeCedenteRetorno) {
        if (!inscricao.isEmpty() && inscricao != OnlyNumber(c->CNPJCPF()))
            RaiseBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        const QString codigo = OnlyNumber(c->CodigoCedente);
        // The two defaults differ on purpose of the comparison: an unreadable code in the file
        // becomes -1 and an unreadable one in the payee 0, so two unreadable values do not count
        // as equal. Comparing numbers also ignores leading zeros; the account check below works
        // the same way, while the agency is compared as text.
        if (StrToIntDef(codigoCedente, -1) != StrToIntDef(codigo, 0))
            RaiseBoleto(QStringLiteral("Cedente do arquivo inválido\r\rInformado = %1\rEsperado = %2").arg(codigo, codigoCedente));
        if (agencia != OnlyNumber(c->Agencia()))
            RaiseBoleto(QStringLiteral("Agencia do arquivo inválido\r\rInformado = %1\rEsperado = %2")
                            .arg(OnlyNumber(c->Agencia()), agencia));
        const int contaArquivo = StrToIntDef(conta, -1);
        const int contaCedente = StrToIntDef(c->Conta(), 0);
        if (contaArquivo != contaCedente)
            RaiseBoleto(QStringLiteral("Conta do arquivo inválido\r\rInformado = %1\rEsperado = %2").arg(contaCedente).arg(contaArquivo));
    } else {
        // The payee is taken from the file only when asked to.
        c->Nome = nome;
        c->setTipoInscricao(tipoInscricao == 11 ? pFisica : pJuridica);
        if (!cnr)
            c->setCNPJCPF(inscricao);
        c->setAgencia(agencia);
        c->AgenciaDigito.clear();
        c->setConta(conta);
        c->ContaDigito = contaDigito;
    }

    // The old titles are dropped only after the checks, so a file refused above leaves the list as
    // it was. The file's date and number, though, have already been stored by then.
    b->ListadeBoletos().Clear();
    // Runs from the second line to the last but one, leaving out header and trailer; lines that do
    // not start with 1 are skipped.
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        if (Campo(l, 1, 1) != QLatin1String("1"))
            continue;
        TZUZuTitulo* t = b->CriarTituloNaLista();
        // The wallet has to be set before the number: it decides the width on the next line and
        // whether the CSB form is undone.
        t->setCarteira(Campo(l, 108, 1));
        const int tamanho = CalcularTamMaximoNossoNumero(t->Carteira());
        if (cnr) {
            t->SeuNumero = Campo(l, 117, 6);
            t->setNossoNumero(NossoNumeroDoRetorno(Campo(l, 63, 13), tamanho));
            if (Inteiro(l, 83, 6) != 0)
                t->DataCredito = DataDDMMAA(l, 83);
        } else {
            t->SeuNumero = Campo(l, 38, 25);
            t->setNossoNumero(hsbc::NossoNumeroRetornoHSBC(fpModulo, Campo(l, 127, 11),
                                                           TipoCarteira(t->Carteira()) == CarteiraHSBC::CSB, tamanho));
        }
        const int cod = StrToIntStrict(hsbc::DoisCaracteresHSBC(l, 109));
        // The occurrence must be decoded before the motives, because their descriptions are looked
        // up with its type.
        t->OcorrenciaOriginal.LerCodigo(cod);
        t->DataOcorrencia = DataDDMMAA(l, 111);
        t->NumeroDocumento = Campo(l, 117, 10);
        t->setVencimento(DataDDMMAA(l, 147));
        t->ValorDocumento = Valor(l, 153, 13);
        t->ValorDespesaCobranca = Valor(l, 176, 13);
        t->ValorAbatimento = Valor(l, 228, 13);
        t->ValorDesconto = Valor(l, 241, 13);
        t->ValorRecebido = Valor(l, 254, 13);
        t->ValorMoraJuros = Valor(l, 267, 13);
        t->ValorIOF = Money();
        t->ValorOutrasDespesas = Money();
        t->ValorOutrosCreditos = Money();

        // Adds the motive and its description together, so that the same index in both lists
        // belongs to the same motive.
        auto adicionar = [this, t](const QString& motivo, int codigo) {
            t->MotivoRejeicaoComando.append(motivo);
            t->DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, codigo));
        };
        // Code 19 carries a one-character answer at 295 instead of the motive pairs, so the line
        // ends here. Only "A" is described as accepted; another character, a blank included, gets
        // the "D" text.
        if (cod == 19) {
            const QString resposta = Campo(l, 295, 1);
            t->MotivoRejeicaoComando.append(resposta);
            t->DescricaoMotivoRejeicaoComando.append(resposta == QLatin1String("A") ? QStringLiteral("A - Aceito")
                                                                                    : QStringLiteral("D - Desprezado"));
            continue;
        }
        // Up to five two-digit motives, at 319, 321, 323, 325 and 327. In the first pair, 00 is a
        // motive of its own for codes 2, 6, 9, 10, 15 and 17 and is looked up; for others, such as
        // 12, it becomes "Sem Motivo". In the later pairs 00 means an empty slot and is dropped.
        for (int k = 0; k < 5; ++k) {
            const QString motivo = hsbc::DoisCaracteresHSBC(l, 319 + 2 * k);
            const int m = StrToIntStrict(motivo);
            if (k > 0) {
                if (m != 0)
                    adicionar(motivo, m);
            } else if (cod == 2 || cod == 6 || cod == 9 || cod == 10 || cod == 15 || cod == 17 || m != 0) {
                adicionar(motivo, m);
            } else {
                t->MotivoRejeicaoComando.append(QStringLiteral("00"));
                t->DescricaoMotivoRejeicaoComando.append(QStringLiteral("Sem Motivo"));
            }
        }
    }
}

// Reads a CNAB 240 return, where a title is spread over two lines: segment T creates it and
// segment U completes it. As in the 400 reader, the list must not be empty, and the payee is
// checked before the titles are replaced.
void TZUZuBancoHSBC::LerRetorno240(QStringList& ARetorno)
{
    TZUZuBoleto* b = ZUZuBoleto();
    TZUZuCedente* c = Cedente();
    const QString& h = ARetorno.first();
    if (Campo(h, 1, 3) != QLatin1String("399"))
        RaiseBoleto(b->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + fpNome);

    // The header writes the agency in five positions, zero-filled: the payee's four digits
    // name the same agency when both read as the same five-digit number.
    const QString agenciaArquivo = Campo(h, 53, 5).trimmed();
    const QString agenciaCedente = OnlyNumber(c->Agencia());
    // File "01234" and payee "1234" both pad to "01234", so the payee's own spelling is used and
    // the later check sees equal text. For different agencies the file's value is kept, so the
    // mismatch stays visible.
    const QString agencia = ZeroFill(agenciaArquivo, 5) == ZeroFill(agenciaCedente, 5) ? agenciaCedente : agenciaArquivo;
    const QString conta = Campo(h, 59, 12).trimmed();
    const QString contaDigito = Campo(h, 71, 1);
    const QString nome = Campo(h, 73, 30).trimmed();
    b->DataArquivo = DataDDMMAAAA(h, 144);
    b->NumeroArquivo = Inteiro(h, 158, 6, 0);
    const QString lote = ARetorno.size() > 1 ? ARetorno[1] : QString();
    if (Inteiro(lote, 200, 6) != 0)
        b->DataCreditoLanc = DataDDMMAAAA(lote, 200);

    // The document comes from the batch header on the second line. The payee's present type
    // decides the slice: fourteen digits for a company, eleven for a person.
    const QString documento = c->TipoInscricao() == pJuridica ? Campo(lote, 19, 15).trimmed().right(14)
                                                               : Campo(lote, 23, 11).trimmed().right(11);
    // Has to run before the block below, which overwrites the very payee data that the file is
    // compared with.
    ValidarDadosRetorno(agencia, conta + contaDigito, documento, true);

    if (b->LeCedenteRetorno) {
        c->Nome = nome;
        c->setTipoInscricao(Campo(lote, 18, 1) == QLatin1String("1") ? pFisica : pJuridica);
        c->setCNPJCPF(documento);
        c->setAgencia(agencia);
        c->AgenciaDigito = QStringLiteral("0");
        c->setConta(conta);
        c->ContaDigito = contaDigito;
        // The payee code is composed from the account and its digit here; the 400 reader leaves
        // CodigoCedente untouched.
        c->CodigoCedente = conta + contaDigito;
    }

    b->ListadeBoletos().Clear();
    // Carries the title from its T line to the U line that follows, so the order of the lines in
    // the file matters.
    TZUZuTitulo* t = nullptr;
    for (int i = 1; i < int(ARetorno.size()) - 1; ++i) {
        const QString& l = ARetorno[i];
        const QString segmento = Campo(l, 14, 1);
        if (segmento == QLatin1String("T")) {
            t = b->CriarTituloNaLista();
            t->OcorrenciaOriginal.LerCodigo(Inteiro(l, 16, 2));
            // As in the 400 reader, the wallet comes first because the number's width and form
            // depend on it.
            t->setCarteira(Campo(l, 58, 1));
            t->setNossoNumero(hsbc::NossoNumeroRetornoHSBC(fpModulo, Campo(l, 38, 13),
                                                           TipoCarteira(t->Carteira()) == CarteiraHSBC::CSB,
                                                           CalcularTamMaximoNossoNumero(t->Carteira())));
            t->NumeroDocumento = Campo(l, 59, 15);
            t->SeuNumero = t->NumeroDocumento.trimmed();
            t->setVencimento(DataDDMMAAAA(l, 74));
            t->ValorDocumento = Valor(l, 82, 15);
            // The default -1 keeps an unreadable bank apart from a zero one. Zero is taken as HSBC
            // itself and stored as 399.
            const int banco = Inteiro(l, 97, 3, -1);
            t->Liquidacao.Banco = banco == 0 ? 399 : banco;
            t->Liquidacao.Agencia = Campo(l, 100, 5);
            t->Liquidacao.Origem.clear();
            t->Liquidacao.FormaPagto.clear();
            t->ValorDespesaCobranca = Valor(l, 199, 15);
            t->CodigoLiquidacao = Campo(l, 214, 10);
            LerMotivosSegmentoT(this, t, l, 222, false);
        } else if (segmento == QLatin1String("U") && t) {
            t->ValorMoraJuros = Valor(l, 18, 15);
            t->ValorDesconto = Valor(l, 33, 15);
            t->ValorAbatimento = Valor(l, 48, 15);
            t->ValorIOF = Valor(l, 63, 15);
            t->ValorPago = Valor(l, 78, 15);
            t->ValorRecebido = Valor(l, 93, 15);
            t->ValorOutrasDespesas = Valor(l, 108, 15);
            t->ValorOutrosCreditos = Valor(l, 123, 15);
            // A zero date means that the file gives none, so the title's field is left alone; the
            // credit date below follows the same rule.
            if (Inteiro(l, 138, 6) != 0)
                t->DataOcorrencia = DataDDMMAAAA(l, 138);
            if (Inteiro(l, 146, 6) != 0)
                t->DataCredito = DataDDMMAAAA(l, 146);
        }
    }
}
