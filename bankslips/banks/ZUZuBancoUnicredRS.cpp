/*
 * Builds the parts of the CNAB 400 layout for bank 91 that differ from the Unicred ES class, and
 * inherits the rest. For a title, GerarRegistroTransacao400 takes the prepared values from
 * PrepararDetalhe, writes the detail record and puts a message record behind it when the title has
 * text. Both records carry the check digit and take consecutive sequence numbers, so their order
 * matters. For a return, ConferirCedenteRetorno compares the payee in the file with the configured
 * one.
 */
#include "bankslips/banks/ZUZuBancoUnicredRS.h"

#include "bankslips/ZUZuBoleto.h"
#include "bankslips/banks/ZUZuLayoutComum.h"

using namespace ZUZu;
using namespace ZUZuLayout;

TZUZuBancoUnicredRS::TZUZuBancoUnicredRS(TZUZuBanco* AOwner) : TZUZuBancoUnicredES(AOwner)
{
    // The ES constructor has already run here, so these values replace its own, and whatever else
    // it sets stays in force.
    fpNumero = 91;
    fpDigito = 4;
    fpNome = QStringLiteral("Unicred");
    fpTamanhoMaximoNossoNum = 10;
    fpTamanhoAgencia = 4;
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 2;
}

QString TZUZuBancoUnicredRS::CalcularDigitoVerificador(TZUZuTitulo* t)
{
    fpModulo.CalculoPadrao();
    fpModulo.MultiplicadorInicial = 2;
    fpModulo.MultiplicadorFinal = 7;
    fpModulo.MultiplicadorAtual = 0;
    // The digit covers the wallet followed by the number, with weights from 2 to 7. A weighted sum
    // of 24 leaves 2 by 11 and gives 11 - 2 = 9.
    fpModulo.Documento = DigitosOuZero(t->Carteira() + t->NossoNumero());
    fpModulo.Calcular();
    const int r = fpModulo.SomaDigitos % 11;
    // Remainders 1 and 0 would give 10 and 11, which do not fit in one character. So a sum of 23
    // gives "P" and a sum of 22 gives "0".
    if (r == 1)
        return QStringLiteral("P");
    if (r == 0)
        return QStringLiteral("0");
    return QString::number(11 - r);
}

QString TZUZuBancoUnicredRS::MontarCampoNossoNumero(TZUZuTitulo* t)
{
    return t->Carteira() + QLatin1Char('/') + t->NossoNumero() + QLatin1Char('-') + CalcularDigitoVerificador(t);
}

QString TZUZuBancoUnicredRS::ComplementoHeader400() const
{
    return QStringLiteral("113");
}

void TZUZuBancoUnicredRS::GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& ARemessa)
{
    TZUZuCedente* c = Cedente();
    const DadosDetalhe p = PrepararDetalhe(t);
    const TZUZuSacado& s = t->Sacado;
    const QString digitoConta = DigitoUnico(c->ContaDigito, QStringLiteral("O dígito da conta"));
    // The number comes from the size of the list, so the header has to be in it already: with the
    // header alone there, the first detail is number 2.
    const int sequencia = int(ARemessa.size()) + 1;

    FixedRecord d = RegistroCnab(400, QStringLiteral("Detalhe"));
    // Agency, account and account digit go out twice: in their own fields from 2 to 20, and packed
    // into 25-37 as 5 + 7 + 1 = 13 characters.
    d.literal(1, QStringLiteral("1")).number(2, 5, p.agencia)
        .text(7, 1, DigitoUnico(c->AgenciaDigito, QStringLiteral("O dígito da agência"))).number(8, 12, p.conta)
        .text(20, 1, digitoConta).literal(21, QStringLiteral("0")).number(22, 3, p.carteira)
        .text(25, 13, ZeroFill(p.agencia, 5) + ZeroFill(p.conta, 7) + digitoConta).text(38, 25, t->SeuNumero)
        .number(63, 3, fpNumero).literal(66, QStringLiteral("00"))
        .text(68, 15, PadLeft(p.nossoNumero + p.digito, 15, QLatin1Char('0')))
        .number(83, 10, Centavos(t->ValorDescontoAntDia)).literal(93, QStringLiteral("0")).blanks(94, 12)
        .literal(106, QStringLiteral("0")).blanks(107, 2).literal(109, p.ocorrencia).text(111, 10, t->NumeroDocumento)
        .date(121, 6, t->Vencimento(), QStringLiteral("ddMMyy")).number(127, 13, Centavos(t->ValorDocumento))
        .zeros(140, 11).date(151, 6, t->DataDocumento, QStringLiteral("ddMMyy"));
    // The protest instruction: "06" and the days after the due date; a term of 100 days
    // or more does not fit and is refused by the record.
    if (t->DataProtesto().isValid() && t->DataProtesto() > t->Vencimento())
        d.literal(157, QStringLiteral("06")).number(159, 2, int(t->Vencimento().daysTo(t->DataProtesto())));
    else
        d.literal(157, p.ocorrencia == QLatin1String("31") ? QStringLiteral("9999") : QStringLiteral("0000"));
    d.number(161, 13, Centavos(t->ValorMoraJuros)).date(174, 6, p.dataDesconto, QStringLiteral("ddMMyy"))
        .number(180, 13, Centavos(t->ValorDesconto)).text(193, 10, PadLeft(p.nossoNumero, 10, QLatin1Char('0')))
        .text(203, 1, p.digito).zeros(204, 2).number(206, 13, Centavos(t->ValorAbatimento)).literal(219, p.tipoSacado)
        .number(221, 14, OnlyNumber(s.CNPJCPF)).text(235, 40, s.NomeSacado)
        .text(275, 40, s.Logradouro + QLatin1Char(' ') + s.Numero).text(315, 12, s.Bairro).text(327, 8, OnlyNumber(s.CEP))
        .text(335, 20, s.Cidade).text(355, 2, s.UF).blanks(357, 38).number(395, 6, sequencia);

    QString registro = d.toString();
    // The message record takes the number after its detail and travels in the same entry, behind a
    // line break, so the two stay together.
    const QString mensagem = MontarRegistroMensagem(t, p, sequencia + 1);
    if (!mensagem.isEmpty())
        registro += CRLF + mensagem;
    AdicionarRegistro(ARemessa, registro);
}

QString TZUZuBancoUnicredRS::MontarRegistroMensagem(TZUZuTitulo* t, const DadosDetalhe& p, int sequencia)
{
    // The detail has no message field: every line of the message goes in this record, from
    // the first (lines 2 to 5 alone left the first out, and a one-line message went nowhere).
    // A message of more lines than its four fields is refused.
    QStringList linhas = t->Mensagem;
    // Blank lines at the end are dropped from this local copy, so they do not count towards the
    // limit, while a blank line in the middle keeps its place: "A", "", "B", "" leaves three lines
    // and fills the first and third fields.
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty())
        linhas.removeLast();
    if (linhas.isEmpty())
        return QString();
    if (linhas.size() > 4)
        ExigirLinhasMensagem(t, 4);
    auto linha = [&linhas](int n) { return n < linhas.size() ? linhas[n] : QString(); };
    TZUZuCedente* c = Cedente();
    FixedRecord m = RegistroCnab(400, QStringLiteral("Mensagem"));
    m.literal(1, QStringLiteral("2")).text(2, 80, linha(0)).text(82, 80, linha(1)).text(162, 80, linha(2))
        .text(242, 80, linha(3)).blanks(322, 45).number(367, 3, p.carteira).number(370, 5, p.agencia)
        .number(375, 7, p.conta).text(382, 1, c->ContaDigito).text(383, 11, ZeroFill(t->NossoNumero(), 11))
        .text(394, 1, p.digito).number(395, 6, sequencia);
    return m.toString();
}

void TZUZuBancoUnicredRS::ConferirCedenteRetorno(const QString& codigoEmpresa, const QString& agencia,
                                                 const QString& conta)
{
    ValidarDadosRetorno(agencia, conta);
    // The comparison is between texts, so the configured code is zero filled first: 12345 matches
    // fifteen zeros followed by 12345.
    if (codigoEmpresa != ZeroFill(Cedente()->CodigoCedente, 20))
        RaiseBoleto(QStringLiteral("Código da Empresa do arquivo inválido"));
}

TZUZuTipoOcorrencia TZUZuBancoUnicredRS::CodOcorrenciaToTipoRemessa(int CodOcorrencia)
{
    // A code without a case here, 1 included, is read as a registration.
    switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 3: return toRemessaProtestoFinsFalimentares;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 7: return toRemessaAlterarControleParticipante;
    case 8: return toRemessaAlterarNumeroControle;
    case 9: return toRemessaProtestar;
    case 18: return toRemessaCancelarInstrucaoProtestoBaixa;
    case 19: return toRemessaCancelarInstrucaoProtesto;
    case 22: return toRemessaTransfCessaoCreditoIDProd10;
    case 23: return toRemessaTransferenciaCarteira;
    case 24: return toRemessaDevTransferenciaCarteira;
    case 31: return toRemessaOutrasOcorrencias;
    case 68: return toRemessaAcertarRateioCredito;
    case 69: return toRemessaCancelarRateioCredito;
    default: return toRemessaRegistrar;
    }
}
