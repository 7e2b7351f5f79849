/*
 * Builds the slip texts, the bar code and the CNAB 400 remittance records for a payee whose slips
 * carry bank 237 while the remittance names bank 320. Text fields and free field are put together
 * from the payee (Cedente()) and the title, and the records are written by position with
 * FixedRecord and appended to the caller's list. The caller adds the header first, then a pair of
 * records per title, then the trailer, because the sequence numbers come from the size of that
 * list. Two different check digits are in play: one for the slip, one for the remittance, both
 * worked out on the shared fpModulo. Occurrence codes are translated through a single table in
 * both directions.
 */
#include "bankslips/banks/ZUZuBancoBic.h"

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"
#include "platform/Clock.h"

using namespace ZUZu;
using namespace ZUZuLayout;

namespace ZUZuBancoBic_ {

// Goes into the header at 077 and the detail at 140. MontarCodigoBarras keeps its own "237", so
// changing this value leaves the bar code as it is.
const QString BancoArquivo = QStringLiteral("320");

// One table serves code to type, type to code and type to text, so the three lookups cannot drift
// apart. Codes 3 and 99 both lead to toRetornoRegistroRecusado, so two codes give the same type
// while the way back can name just one of them.
const TabelaRetorno& RetornoBic()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid for callers.
    static const TabelaRetorno t = {
        {2, toRetornoRegistroConfirmado, QStringLiteral("02-Entrada Confirmada")},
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
        {22, toRetornoTituloPagamentoCancelado, QStringLiteral("22-Titulo com Pagamento Cancelado")},
        {23, toRetornoEncaminhadoACartorio, QStringLiteral("23-Entrada do Título em Cartório")},
        {24, toRetornoEntradaRejeitaCEPIrregular, QStringLiteral("24-Entrada rejeitada por CEP Irregular")},
        {27, toRetornoBaixaRejeitada, QStringLiteral("27-Baixa Rejeitada")},
        {28, toRetornoDebitoTarifas, QStringLiteral("28-Débito de tarifas/custas")},
        {29, toRetornoOcorrenciasDoSacado, QStringLiteral("29-Ocorrências do Sacado")},
        {30, toRetornoAlteracaoOutrosDadosRejeitada, QStringLiteral("30-Alteração de Outros Dados Rejeitados")},
        {32, toRetornoComandoRecusado, QStringLiteral("32-Instrução Rejeitada")},
        {33, toRetornoRecebimentoInstrucaoAlterarDados, QStringLiteral("33-Confirmação Pedido Alteração Outros Dados")},
        {34, toRetornoRetiradoDeCartorio, QStringLiteral("34-Retirado de Cartório e Manutenção Carteira")},
        {35, toRetornoDesagendamentoDebitoAutomatico, QStringLiteral("35-Desagendamento do débito automático")},
        {99, toRetornoRegistroRecusado, QString(), false},
    };
    return t;
}

// Kinds for positions 148-149 of the detail, for example "DM" gives "01" and "DS" gives "12". A
// kind outside these six is left to EspecieComoCodigo.
const std::map<QString, QString>& EspeciesBic()
{
    static const std::map<QString, QString> m = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")},
        {QStringLiteral("NS"), QStringLiteral("03")}, {QStringLiteral("CS"), QStringLiteral("04")},
        {QStringLiteral("ND"), QStringLiteral("11")}, {QStringLiteral("DS"), QStringLiteral("12")}};
    return m;
}

// Characters 2 and 3 of the payee's modality, as the slip and the bar code carry them.
QString ModalidadeBic(const TZUZuCedente* c)
{
    // With the modality "123" this gives "23". A modality of one character gives an empty text,
    // and MontarCodigoBarras then stops at its check for exactly 2 characters.
    return c->Modalidade.mid(1, 2);
}

}  // namespace ZUZuBancoBic_

namespace bic = ZUZuBancoBic_;

// The sizes have to fit the free field of MontarCodigoBarras: agency 4, wallet 2, modality 2,
// payee code 3, nosso número 6, account 7 and a closing zero make 25 digits.
TZUZuBancoBic::TZUZuBancoBic(TZUZuBanco* AOwner) : TZUZuBancoClass(AOwner)
{
    fpNumero = 237;
    fpDigito = 2;
    fpNome = QStringLiteral("Bradesco");
    fpTamanhoMaximoNossoNum = 6;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 2;
}

// Digit printed on the slip, over wallet, two characters of modality, payee code and nosso número.
// It differs from CalcularDigitoVerificadorArquivo in both the text and the weights, so the two
// cannot be swapped.
QString TZUZuBancoBic::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    // fpModulo is shared with the file digit, so each calculation starts from the defaults. The
    // limit 7 has to be set after this call, and without the call it could carry over into the
    // other method, which works with weights up to 9.
    fpModulo.CalculoPadrao();
    fpModulo.MultiplicadorFinal = 7;
    fpModulo.Documento = t->Carteira() + bic::ModalidadeBic(c) + c->CodigoCedente + t->NossoNumero();
    fpModulo.Calcular();
    // A remainder of 1 would give 11 - 1 = 10, which does not fit one position, so the letter P
    // stands for it.
    if (fpModulo.ModuloFinal == 1)
        return QStringLiteral("P");
    return QString::number(fpModulo.DigitoFinal);
}

// Takes the whole modality, not the two characters used on the slip. The result becomes the
// seventh character of the nosso número field at 064 in both records of a title.
QString TZUZuBancoBic::CalcularDigitoVerificadorArquivo(TZUZuTitulo* t)
{
    fpModulo.CalculoPadrao();
    fpModulo.Documento = Cedente()->Modalidade + t->NossoNumero();
    fpModulo.Calcular();
    const int r = fpModulo.ModuloFinal;
    // The digit is 11 less the remainder, with the two-digit results replaced: remainder 0 (11)
    // gives "1" and remainder 1 (10) gives "0". Remainder 10 gives 1 by the plain rule too, and
    // remainder 4 gives "7".
    if (r == 0 || r == 10)
        return QStringLiteral("1");
    if (r == 1)
        return QStringLiteral("0");
    return QString::number(11 - r);
}

// With wallet "09", modality "123", payee code "456" and nosso número "000001" the text is
// "09/23456000001-" followed by the slip's check digit.
QString TZUZuBancoBic::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    TZUZuCedente* c = Cedente();
    return t->Carteira() + QLatin1Char('/') + bic::ModalidadeBic(c) + c->CodigoCedente + t->NossoNumero()
        + QLatin1Char('-') + CalcularDigitoVerificador(t);
}

// Needs nothing from the title, hence the unnamed parameter. Agency 1234 with digit 5 and account
// 0001234 with digit 6 read "1234-5/0001234-6".
QString TZUZuBancoBic::MontarCampoCodigoCedente(TZUZuTitulo*)
{
    TZUZuCedente* c = Cedente();
    return c->Agencia() + QLatin1Char('-') + c->AgenciaDigito + QLatin1Char('/') + c->Conta() + QLatin1Char('-')
        + c->ContaDigito;
}

QString TZUZuBancoBic::MontarCodigoBarras(TZUZuTitulo* t)
{
    // Agency and account are padded with zeros, and an account longer than 7 loses its leading
    // characters. The nosso número goes in as the title holds it, so it must already have its 6
    // digits for the field to reach 25.
    TZUZuCedente* c = Cedente();
    // The free field holds each part at its own positions: a part of another size would
    // move the ones after it, so it is refused by name.
    const QString livre = ZeroFill(OnlyNumber(c->Agencia()), 4)
        + ExatoComoGuardado(t->Carteira(), 2, QStringLiteral("Carteira"), QStringLiteral("BicBanco"))
        + ExatoComoGuardado(bic::ModalidadeBic(c), 2, QStringLiteral("Modalidade (2ª e 3ª posições)"),
                            QStringLiteral("BicBanco"))
        + ExatoComoGuardado(c->CodigoCedente, 3, QStringLiteral("Código do cedente"), QStringLiteral("BicBanco"))
        + t->NossoNumero() + ZeroFill(c->Conta().right(7), 7) + QLatin1Char('0');
    return CodigoBarrasComDigito(this, QStringLiteral("237"), t, livre, QStringLiteral("BicBanco"));
}

// A code without a row, such as 25, becomes toRetornoOutrasOcorrencias, so callers never receive
// toTipoOcorrenciaNenhum from here.
TZUZuTipoOcorrencia TZUZuBancoBic::CodOcorrenciaToTipo(int CodOcorrencia)
{
    const TZUZuTipoOcorrencia t = TipoDoCodigo(bic::RetornoBic(), CodOcorrencia);
    return t == toTipoOcorrenciaNenhum ? toRetornoOutrasOcorrencias : t;
}

// A type without a code gives "01". That code has no row in the table, so feeding it back to
// CodOcorrenciaToTipo gives toRetornoOutrasOcorrencias and not the type that went in.
QString TZUZuBancoBic::TipoOCorrenciaToCod(TZUZuTipoOcorrencia TipoOcorrencia)
{
    const QString c = CodigoDoTipo(bic::RetornoBic(), TipoOcorrencia);
    return c.isEmpty() ? QStringLiteral("01") : c;
}

QString TZUZuBancoBic::TipoOcorrenciaToDescricao(TZUZuTipoOcorrencia TipoOcorrencia)
{
    return DescricaoDoTipo(bic::RetornoBic(), TipoOcorrencia);
}

QString TZUZuBancoBic::CodMotivoRejeicaoToDescricao(TZUZuTipoOcorrencia TipoOcorrencia, int CodMotivo)
{
    return MotivoBicNordesteHSBC(TipoOcorrencia, CodMotivo);
}

// Reads remittance codes, a separate set from the return codes of CodOcorrenciaToTipo; the detail
// record writes them with CodigoRemessaBicNordesteHSBC.
TZUZuTipoOcorrencia TZUZuBancoBic::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    return TipoRemessaBicNordesteHSBC(CodOcorrencia);
}

void TZUZuBancoBic::GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    // The positions run on without a gap: every field starts where the one before it ended, and
    // 395 closes the 400 characters. Changing a width means moving what follows. The modality goes
    // in whole at 044, unlike in the bar code.
    FixedRecord h = RegistroCnab(400, QStringLiteral("Header"));
    h.literal(1, QStringLiteral("01REMESSA02")).text(12, 15, QStringLiteral("COBRANCA"))
        .number(27, 10, c->CodigoTransmissao.trimmed()).blanks(37, 7).number(44, 3, c->Modalidade.trimmed())
        .text(47, 30, c->Nome).literal(77, bic::BancoArquivo).text(80, 15, QStringLiteral("BICBANCO"))
        .date(95, 6, Clock::Today(), QStringLiteral("ddMMyy")).literal(101, QStringLiteral("01600"))
        .literal(106, QStringLiteral("BPI")).number(109, 7, NumeroRemessa).blanks(116, 279)
        .literal(395, QStringLiteral("000001"));
    AdicionarRegistro(ARemessa, h.toString());
}

void TZUZuBancoBic::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    // The fine field at 360 is filled from PercentualMulta as a rate, and the record has no code
    // for a fixed amount, so this check comes before anything is built.
    ExigirMultaPercentual(t, 400, fpNome);
    TZUZuCedente* c = Cedente();
    const TZUZuSacado& s = t->Sacado;
    const QDate venc = t->Vencimento();

    // Record 108 holds one character: the file registers wallet 09 only.
    const QString carteira = ZeroFill(t->Carteira().trimmed(), 2);
    // The wallet was trimmed and zero-filled first, so "9" passes as "09".
    if (carteira != QLatin1String("09"))
        RaiseBoleto(QStringLiteral("Carteira \"%1\" não é aceita na remessa do BicBanco: o arquivo registra apenas a "
                                   "carteira 09.").arg(t->Carteira()));

    const QString transmissao =
        ExatoComoGuardado(c->CodigoTransmissao, 10, QStringLiteral("Código de transmissão do cedente"), QStringLiteral("BicBanco"));
    const QString tipoCedente = c->TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02");
    const QString inscricaoCedente = OnlyNumber(c->CNPJCPF());
    // When someone other than the client issues the slip and the title has no number yet, the
    // digit is "0" and no calculation runs. In the other cases it is worked out even over an empty
    // number.
    const QString digito = c->ResponEmissao != tbCliEmite && t->NossoNumero().isEmpty()
        ? QStringLiteral("0")
        : CalcularDigitoVerificadorArquivo(t);
    const QString nossoNumero = t->NossoNumero() + digito;
    const QString ocorrencia = CodigoRemessaBicNordesteHSBC(t->OcorrenciaOriginal.Tipo);
    RecusarOcorrenciaSemCodigo(ocorrencia, t, 400, fpNome);

    // Needs both dates and a protest strictly after the due date. The same flag picks the
    // instructions at 157 and decides whether 392 carries days or blanks, so the two places agree.
    const bool protesto = t->DataProtesto().isValid() && venc.isValid() && t->DataProtesto() > venc;
    QString instrucoes = QStringLiteral("9999");
    // A protest wins over the title's own instructions. Those are used for occurrence 31 alone;
    // the remaining cases keep "9999".
    if (protesto)
        instrucoes = QStringLiteral("0700");
    else if (ocorrencia == QLatin1String("31"))
        instrucoes = ZeroFill(t->Instrucao1.trimmed(), 2) + ZeroFill(t->Instrucao2.trimmed(), 2);
    // A discount date before 2000 counts as no date, and a null QDate goes to the record in its
    // place.
    const QDate desconto = t->DataDesconto.isValid() && t->DataDesconto >= QDate(2000, 1, 1) ? t->DataDesconto : QDate();

    FixedRecord r1 = RegistroCnab(400, QStringLiteral("Detalhe"));
    r1.literal(1, QStringLiteral("1")).literal(2, tipoCedente).number(4, 15, inscricaoCedente).literal(19, transmissao)
        .blanks(29, 9).blanks(38, 25).literal(63, QStringLiteral("0")).text(64, 7, nossoNumero).blanks(71, 37)
        .literal(108, QStringLiteral("4")).literal(109, ocorrencia).text(111, 10, t->SeuNumero)
        .date(121, 6, venc, QStringLiteral("ddMMyy")).number(127, 13, Centavos(t->ValorDocumento))
        .literal(140, bic::BancoArquivo).literal(143, QStringLiteral("00900"))
        .text(148, 2, EspecieComoCodigo(t->EspecieDoc, bic::EspeciesBic())).literal(150, QStringLiteral("N"))
        .date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy")).text(157, 4, instrucoes)
        .number(161, 13, Centavos(t->ValorMoraJuros)).date(174, 6, desconto, QStringLiteral("ddMMyy"))
        .number(180, 13, Centavos(t->ValorDesconto)).number(193, 13, Centavos(t->ValorIOF))
        .number(206, 13, Centavos(t->ValorAbatimento)).literal(219, TipoPessoa(s.Pessoa, "01", "02", "99"))
        .number(221, 15, OnlyNumber(s.CNPJCPF)).text(236, 40, s.NomeSacado).text(276, 40, s.Logradouro + s.Numero)
        .text(316, 12, s.Bairro)
        // The postal code as digits: a hyphen would push its last digit out of the field.
        .text(328, 8, OnlyNumber(s.CEP)).text(336, 15, s.Cidade).text(351, 2, s.UF)
        .literal(353, t->PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("3"))
        .date(354, 6, venc.isValid() ? venc.addDays(1) : QDate(), QStringLiteral("ddMMyy"))
        .number(360, 13, Centesimos(t->PercentualMulta)).blanks(373, 19);
    // Days from the due date to the protest: due on the 10th with protest on the 15th writes 05.
    // The field has room for two digits.
    if (protesto)
        r1.number(392, 2, int64_t(DaysBetween(venc, t->DataProtesto())));
    else
        r1.blanks(392, 2);
    // Numbered from the list as it stands before this title. With one entry in the list, the title
    // gets 000002 and its guarantor record 000003, so both must be built before AdicionarRegistro
    // changes the size.
    r1.literal(394, QStringLiteral("9")).number(395, 6, int(ARemessa.size()) + 1);

    // The guarantor: kind and document from the guarantor's own CPF or CNPJ.
    const QString avalista = OnlyNumber(s.SacadoAvalista.CNPJCPF);
    // No document leaves the kind blank. Otherwise 14 digits mean a CNPJ ("02") and another length
    // counts as a CPF ("01"); the length is taken after punctuation is removed.
    QString tipoAvalista = QStringLiteral("  ");
    if (!s.SacadoAvalista.CNPJCPF.trimmed().isEmpty())
        tipoAvalista = avalista.size() == 14 ? QStringLiteral("02") : QStringLiteral("01");
    // Positions 002 to 107 repeat those of the title's record, which ties the guarantor to it.
    // Change both records together.
    FixedRecord r2 = RegistroCnab(400, QStringLiteral("Detalhe (avalista)"));
    r2.literal(1, QStringLiteral("2")).literal(2, tipoCedente).number(4, 15, inscricaoCedente).literal(19, transmissao)
        .blanks(29, 9).blanks(38, 25).literal(63, QStringLiteral("0")).text(64, 7, nossoNumero).blanks(71, 37)
        .text(108, 40, s.NomeSacado).text(148, 2, tipoAvalista).number(150, 15, avalista).blanks(165, 40)
        .blanks(205, 190).number(395, 6, int(ARemessa.size()) + 2);

    // The pair goes in with one call at the very end, so a title refused earlier leaves no
    // half-written record in the list.
    AdicionarRegistro(ARemessa, r1.toString() + CRLF + r2.toString());
}

void TZUZuBancoBic::GerarRegistroTrailler400(QStringList& ARemessa)
{
    // Built from the list before being added to it, so it has to come after the last title.
    AdicionarRegistro(ARemessa, Trailler400(ARemessa));
}
